#!/bin/sh
# Installs rotavex into a scratch prefix, moves the prefix, and runs the
# installed commands from there with the build and source folders out of
# reach: rotavex-validate right on llvmpipe and wrong on a stack that draws
# nothing, rotavex-bench and rotavex-compare for 2 rounds of 1 s, each on a
# private Xvfb that it starts itself. Builds the Debian package, checks it
# with lintian, runs the packaged rotavex and rotavex-validate, then builds
# the package again, some seconds later than the first, and compares.
#   package_check.sh BUILD_DIR SOURCE_DIR
set -eu
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
# The package's file times then come from the last commit.
unset SOURCE_DATE_EPOCH
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A lock of its own, apart from any other measurement; and no display but the commands' own.
export ROTAVEX_LOCK_DIR="$scratch"
unset DISPLAY
failed() {
    echo "package check: $1" >&2
    exit 1
}

cmake --install "$build_dir" --prefix "$scratch/prefix" >/dev/null
for installed in bin/rotavex bin/rotavex-validate bin/rotavex-bench bin/rotavex-compare \
    libexec/rotavex/rotavex-frames libexec/rotavex/with-xvfb; do
    test -x "$scratch/prefix/$installed" || failed "no $installed"
done
for page in rotavex rotavex-validate rotavex-bench rotavex-compare; do
    man "$scratch/prefix/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "$page" || failed "no manual page $page"
done
test -f "$scratch/prefix/lib/rotavex/preload/librotavex-frame-times.so" || failed "no frame-time recorder"
set -- "$scratch"/prefix/share/rotavex/references/*.png
[ $# -eq 8 ] || failed "$# reference images, not 8"
test -f "$scratch/prefix/share/doc/rotavex/LICENSE"
test -f "$scratch/prefix/share/doc/rotavex/results-format.md"
# Nothing installed names the build or source folder: the commands find one another where they are.
if grep -rlF -e "$build_dir" -e "$source_dir" "$scratch/prefix" >"$scratch/named"; then
    failed "installed files name the build or source folder: $(cat "$scratch/named")"
fi

# From the moved prefix, with the build and source folders hidden where a
# mount namespace can hide them (as root on Linux).
mv "$scratch/prefix" "$scratch/moved"
hide=
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && unshare --mount true 2>/dev/null; then
    hide="mount -t tmpfs tmpfs '$build_dir' && mount -t tmpfs tmpfs '$source_dir' &&"
else
    echo "package check: the build and source folders stay in reach: hiding them takes root on Linux"
fi
run_installed() { # COMMAND...: in a folder of its own, with the folders hidden
    if [ -n "$hide" ]; then
        # shellcheck disable=SC2016 # expanded by the inner shell
        unshare --mount sh -c "$hide"' cd "$0" && exec "$@"' "$scratch" "$@"
    else
        (cd "$scratch" && "$@")
    fi
}
bin=$scratch/moved/bin
run_installed env GALLIUM_DRIVER=llvmpipe "$bin/rotavex-validate" >"$scratch/out" 2>&1 ||
    failed "rotavex-validate on llvmpipe: status $?: $(cat "$scratch/out")"
tail -n 2 "$scratch/out" | grep -q '^rotavex draws right on llvmpipe' || failed "no right picture: $(cat "$scratch/out")"
status=0
run_installed env GALLIUM_NOOP=true "$bin/rotavex-validate" --out "$scratch/views" >"$scratch/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || failed "rotavex-validate on a stack that draws nothing: status $status, not 1"
run_installed "$bin/rotavex-bench" --rounds 2 --seconds 1 --json "$scratch/bench.json" >"$scratch/out" 2>&1 ||
    failed "rotavex-bench: status $?: $(cat "$scratch/out")"
run_installed "$bin/rotavex-compare" --rounds 2 --seconds 1 '' GALLIUM_DRIVER=llvmpipe >"$scratch/out" 2>&1 ||
    failed "rotavex-compare: status $?: $(cat "$scratch/out")"
grep -q '^  B / A as a speed  [0-9.]*, 95 % interval' "$scratch/out" || failed "no verdict: $(cat "$scratch/out")"

# Where Xvfb is not installed (here: not on PATH), the commands say so in one
# line that names the package, and end as a failure does: 1, and 4 (could
# not check) for rotavex-validate.
mkdir "$scratch/no-xvfb"
for tool in env bash mktemp rm; do
    ln -s "$(command -v "$tool")" "$scratch/no-xvfb/$tool"
done
without_xvfb() { # STATUS COMMAND...
    expected=$1
    shift
    status=0
    PATH=$scratch/no-xvfb "$@" >"$scratch/out" 2>&1 || status=$?
    if [ "$status" -ne "$expected" ] ||
        ! grep -q 'Xvfb is not installed (Debian: xvfb, FreeBSD: xorg-vfbserver)' "$scratch/out"; then
        failed "$1 without Xvfb: status $status, not $expected: $(cat "$scratch/out")"
    fi
}
without_xvfb 4 "$bin/rotavex-validate"
without_xvfb 1 "$bin/rotavex-compare" '' ''

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$scratch/package" >/dev/null
deb=$(ls "$scratch"/package/rotavex_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libx11-6 libglx0 libopengl0 libc6 libpng16-16; do
    case "$depends" in *"$library"*) ;; *) failed "no $library in the package's Depends: $depends" ;; esac
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "xvfb, gnuplot-nox" ] || failed "Recommends: $(dpkg-deb -f "$deb" Recommends)"

# Any tag fails, down to pedantic and experimental ones, and no override
# counts. Lintian's note about running as root goes with its other messages,
# and its scratch files go with ours.
if ! TMPDIR=$scratch lintian --display-info --pedantic --display-experimental --no-override \
    --fail-on error,warning,info,pedantic,experimental "$deb" >"$scratch/lintian" 2>&1; then
    echo "lintian found tags:" >&2
    cat "$scratch/lintian" >&2
    exit 1
fi
grep -v 'running with root privileges' "$scratch/lintian" || true

# Lintian has seen to the manual pages, the copyright file and the changelog.
# The package's files, unpacked anywhere, run as installed.
dpkg-deb -x "$deb" "$scratch/root"
"$scratch/root/usr/libexec/rotavex/with-xvfb" "$scratch/root/usr/bin/rotavex" -time 1 \
    >"$scratch/out" 2>"$scratch/err"
grep -q '^Start timing!$' "$scratch/out"
grep -Eq '^COUNT\|[1-9][0-9]*\|1\|fps$' "$scratch/err"
grep -Eq '^TIME\|[1-9][0-9]*\.[0-9]$' "$scratch/err" # 1.0 or more: a loaded machine can stall a frame
"$scratch/root/usr/bin/rotavex-validate" >"$scratch/out" 2>&1 ||
    failed "the packaged rotavex-validate: status $?: $(cat "$scratch/out")"

# The timed run took over six seconds, so a package that kept the time it
# was built at would differ.
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$scratch/again" >/dev/null
cmp "$deb" "$scratch/again/$(basename "$deb")"
echo "package check passed: $(basename "$deb"), built twice alike, Depends: $depends, lintian clean;" \
    "the installed commands ran from a moved prefix${hide:+ with the build and source folders hidden}"
