#!/bin/sh
# Installs rotavex into a scratch prefix, builds its Debian package, checks it
# with lintian, runs the packaged binary for a one-second timed run on a
# private Xvfb, then builds the package again, some seconds later than the
# first, and compares.
set -eu
build_dir=$1
# The package's file times then come from the last commit.
unset SOURCE_DATE_EPOCH
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build_dir" --prefix "$scratch/prefix" >/dev/null
test -x "$scratch/prefix/bin/rotavex"
man "$scratch/prefix/share/man/man1/rotavex.1.gz" 2>/dev/null | grep -q "rotavex"
test -f "$scratch/prefix/share/doc/rotavex/LICENSE"

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$scratch/package" >/dev/null
deb=$(ls "$scratch"/package/rotavex_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libx11-6 libglx0 libopengl0 libc6; do
    case "$depends" in *"$library"*) ;; *) echo "no $library in the package's Depends: $depends" >&2; exit 1 ;; esac
done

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

# Lintian has seen to the manual page, the copyright file and the changelog.
dpkg-deb -x "$deb" "$scratch/root"
"$(dirname "$0")/../script/with-xvfb" "$scratch/root/usr/bin/rotavex" -time 1 \
    >"$scratch/out" 2>"$scratch/err"
grep -q '^Start timing!$' "$scratch/out"
grep -Eq '^COUNT\|[1-9][0-9]*\|1\|fps$' "$scratch/err"
grep -Eq '^TIME\|[1-9][0-9]*\.[0-9]$' "$scratch/err" # 1.0 or more: a loaded machine can stall a frame

# The timed run took over six seconds, so a package that kept the time it
# was built at would differ.
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$scratch/again" >/dev/null
cmp "$deb" "$scratch/again/$(basename "$deb")"
echo "package check passed: $(basename "$deb"), built twice alike, Depends: $depends, lintian clean"
