#!/usr/bin/env bash
# script/run as harnesses use it: without a display, runs in a row end with
# rotavex's status and leave no X server or rotavex behind, even when stopped;
# given a display, it draws there alone; a first run in a new build folder
# leaves all that cmake --install needs. And script/bootstrap on FreeBSD.
#   run_script_check.sh SOURCE_DIR BUILD_DIR
set -u
# In a process group of its own, where whatever a run left behind is found:
# with job control on, bash starts a background job in a new group, terminal
# or not (and its input is not the terminal, which would stop it). Stopped
# from outside, the group is asked to stop, and given ten seconds to clear
# up: until every process of it has closed the pipe it was started with.
if [ -z "${ROTAVEX_CHECK_GROUP:-}" ]; then
    check=
    trap '[ -z "$check" ] || kill -s TERM -- "-$check" 2>/dev/null' HUP INT TERM
    group_pipe=$(mktemp -d)
    mkfifo "$group_pipe/open"
    set -m
    ROTAVEX_CHECK_GROUP=1 "$0" "$@" </dev/null 9>"$group_pipe/open" &
    check=$!
    exec 8<"$group_pipe/open"
    wait "$check"
    status=$?
    read -r -t 10 -u 8 _
    kill -s KILL -- "-$check" 2>/dev/null
    rm -rf "$group_pipe"
    exit "$status"
fi
source_dir=$1
run=$source_dir/script/run
export ROTAVEX_BUILD_DIR="$2"
unset DISPLAY

fail() {
    echo "$*" >&2
    pkill -g 0 -x 'Xvfb|rotavex'
    exit 1
}
left_behind() { pgrep -g 0 -l -x 'Xvfb|rotavex'; }

# script/bootstrap on FreeBSD, through stand-ins: uname answers the system
# given, id says root, pkg writes down what it is asked, and there is no apt
# or dpkg. pkg finds each package missing, or with PKG_FINDS=0, present.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
stand_in=$scratch/stand-in
mkdir "$stand_in"
ln -s "$(command -v bash)" "$stand_in/bash"
printf '#!/bin/sh\necho 0\n' >"$stand_in/id"
# shellcheck disable=SC2016 # the stand-in's own expansions
printf '#!/bin/sh\n[ "$1" = info ] && exit "${PKG_FINDS:-1}"\necho "$*" >>"%s/asked"\n' "$stand_in" >"$stand_in/pkg"
chmod +x "$stand_in/id" "$stand_in/pkg"
bootstrap_on() { # SYSTEM PURPOSE EXPECTED: "status | what pkg did | other lines"
    printf '#!/bin/sh\necho %s\n' "$1" >"$stand_in/uname"
    chmod +x "$stand_in/uname"
    rm -f "$stand_in/asked"
    PATH=$stand_in "$source_dir/script/bootstrap" "$2" 2>"$stand_in/err"
    local status=$?
    local got
    got="$status | $(cat "$stand_in/asked" 2>/dev/null) | $(grep -vc '^bootstrap: installing ' "$stand_in/err")"
    [ "$got" = "$3" ] || fail "script/bootstrap $2 on $1 gave '$got', not '$3'"
}
base="cmake libX11 libglvnd mesa-libs mesa-dri xorg-vfbserver"
bootstrap_on FreeBSD run "0 | install -y $base | 0"
bootstrap_on FreeBSD test "0 | install -y $base googletest png nlohmann-json gnuplot python3 hs-ShellCheck | 0"
PKG_FINDS=0 bootstrap_on FreeBSD test "0 |  | 0"
bootstrap_on SunOS run "2 |  | 1"
bootstrap_on Linux run "2 |  | 1" # a Linux without apt

# script/compare refuses a bad argument with its usage and status 2, before it measures.
compare_refuses() {
    if ! "$source_dir/script/compare" "$@" 2>&1 >/dev/null | grep '^usage: rotavex-compare \[--rounds N\] ' >/dev/null ||
        [ "${PIPESTATUS[0]}" -ne 2 ]; then
        fail "script/compare $*: not status 2 with the usage"
    fi
}
compare_refuses ''
compare_refuses --rounds 1 '' ''
compare_refuses --seconds 2148 '' ''
compare_refuses --fast '' ''
compare_refuses --precision 0 '' ''
compare_refuses --precision 2 --max-rounds 2 '' ''
compare_refuses --max-minutes 1e3 '' ''
compare_refuses --fail-if-slower 100 '' ''
compare_refuses '' 'A=1 /nonexistent'
compare_refuses '' "$stand_in/id $stand_in/pkg"

for ((i = 1; i <= 30; i++)); do
    "$run" -h 2>/dev/null
    status=$?
    [ "$status" -eq 1 ] || fail "run $i of script/run -h: status $status, not rotavex's 1"
    [ -z "$(left_behind)" ] || fail "run $i of script/run -h left behind: $(left_behind)"
done

# An untimed run, stopped from outside once rotavex has opened its display:
# its first line, with -v, says so.
mkfifo "$scratch/lines"
signals=TERM
# A signal ignored on entry stays ignored in every shell below (under nohup,
# SIGHUP), and the run rightly goes on: that one is left out, with a line.
if bash -c 'kill -s HUP $$; exit 0' 2>/dev/null; then
    echo "run script check: script/run stopped by SIGHUP left out: SIGHUP is ignored here"
else
    signals+=" HUP"
fi
for signal in $signals; do
    "$run" -v >"$scratch/lines" 2>/dev/null &
    runner=$!
    exec 3<"$scratch/lines"
    read -r -t 30 -u 3 _ || fail "rotavex did not start within 30 s under script/run"
    kill -s "$signal" "$runner"
    wait "$runner"
    exec 3<&-
    [ -z "$(left_behind)" ] || fail "script/run stopped by SIG$signal left behind: $(left_behind)"
done

# Given a DISPLAY, rotavex runs to status 0 with no server but that one: a
# script/run that ignored it would have started its own before rotavex.
# shellcheck disable=SC2016 # expanded by the inner shell
"$source_dir/script/with-xvfb" bash -c 'set -o pipefail; "$0" -v -time 1 2>/dev/null | {
    read -r _ && [ "$(pgrep -g 0 -x Xvfb | awk "END { print NR }")" -eq 1 ] && cat >/dev/null; }' "$run" ||
    fail "script/run with a DISPLAY did not run rotavex there alone, to status 0"

# A first script/run on a machine without nlohmann-json, mimicked without
# uninstalling it: configure is told not to look for it.
fresh=$scratch/fresh
cmake -S "$source_dir" -B "$fresh/build" -DCMAKE_BUILD_TYPE=Release -DROTAVEX_WERROR=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON >/dev/null || fail "configure of a new build folder failed"
ROTAVEX_BUILD_DIR=$fresh/build "$run" -h 2>/dev/null
cmake --install "$fresh/build" --prefix "$fresh/prefix" >/dev/null ||
    fail "cmake --install failed after script/run in a new build folder"
# script/compare then configures the folder again; while the package is not
# found, it says which to install, with status 1 ...
ROTAVEX_BUILD_DIR=$fresh/build "$source_dir/script/compare" '' '' 2>"$scratch/err"
status=$?
if [ "$status" -ne 1 ] || ! grep -q '^build: rotavex-compare cannot be built .*nlohmann-json3-dev' "$scratch/err"; then
    fail "script/compare without its package: status $status, not 1 with the package named: $(cat "$scratch/err")"
fi
# ... and once it is there, as CMake's cache has it after it was installed,
# builds the measuring program, which refuses --rounds 1 with its usage.
# (Its help line goes too: CMake reads a help line without its entry as an error.)
sed -i.old -e '/^CMAKE_DISABLE_FIND_PACKAGE_nlohmann_json/d' \
    -e '/^\/\/No help, variable specified on the command line\.$/d' "$fresh/build/CMakeCache.txt"
ROTAVEX_BUILD_DIR=$fresh/build compare_refuses --rounds 1 '' ''
echo "bootstrap asked FreeBSD's pkg for its lists; script/compare refused bad arguments;" \
    "30 runs of script/run -h ended with status 1; stopped runs left nothing behind;" \
    "with a DISPLAY it drew there alone; an install after it worked;" \
    "script/compare configured a build folder again for its package"
