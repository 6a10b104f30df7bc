#!/usr/bin/env bash
# The measuring program end to end, on the display DISPLAY names, with
# stand-ins for rotavex that print a timed run's result lines at once (or
# fail, hang, or wait to be interrupted), without frame times: a failure
# keeps the finished rounds, a hang ends in bounded time, an interrupt of the
# measuring program alone reaches its child, --json fails before any run or
# after all of them as it should, each picture verdict has its status, and
# two measurements never measure at once. Then with frame times, on a loop
# of swaps on a GLX that does nothing: the record keeps them, and --plot
# draws them.
#   measure_check.sh ROTAVEX_COMPARE WITH_XVFB SWAP_LOOP SWAP_COUNTER
set -uo pipefail
measure=$1
with_xvfb=$2
swap_loop=$3
swap_counter=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ROTAVEX_LOCK_DIR=$scratch # a lock of its own, apart from any other measurement
failures=0
fail() {
    echo "measure check: $*" >&2
    failures=$((failures + 1))
}

# A stand-in for rotavex -time S: BODY runs first, with $n its call number
# among all the stand-ins of one measurement.
stand_in() { # NAME BODY
    # shellcheck disable=SC2016 # the stand-in's own expansions
    printf '#!/bin/sh\nn=$(( $(cat "%s/calls" 2>/dev/null || echo 0) + 1 ))\necho "$n" >"%s/calls"\n%s\n%s\n' \
        "$scratch" "$scratch" "$2" "echo 'COUNT|1000|1|fps' >&2; echo 'TIME|1.0' >&2" >"$scratch/$1"
    chmod +x "$scratch/$1"
}
stand_in fine ''
# record FILE PYTHON: PYTHON's assertions on the record r.
record() {
    python3 - "$1" "$2" <<'PY' || fail "the record $1 lacks what it should hold: $2"
import json, sys
r = json.load(open(sys.argv[1]))
exec(sys.argv[2])
PY
}
# compare ARGUMENTS...: the measuring program, its status in $status.
compare() {
    rm -f "$scratch/calls"
    "$measure" --no-frame-times "$@" >"$scratch/out" 2>"$scratch/err"
    status=$?
}
expect() { # STATUS WHAT
    [ "$status" -eq "$1" ] || fail "$2: status $status, not $1; its output: $(cat "$scratch/out" "$scratch/err")"
}

# Runs the measuring program with ARGS, sends it SIGINT once a stand-in has
# written to $scratch/started, and expects the status of an interrupt.
interrupt_once_started() { # WHAT ARGS...
    local what=$1 measuring
    shift
    "$measure" "$@" >"$scratch/out" 2>"$scratch/err" &
    measuring=$!
    read -r -t 60 _ <"$scratch/started" || fail "$what: the run to interrupt never started"
    kill -s INT "$measuring"
    wait "$measuring"
    status=$?
    expect 130 "$what"
}

# A side that fails in round 3 leaves rounds 1 and 2, and the record says which side and why.
# shellcheck disable=SC2016 # the stand-in's own expansions
stand_in fails-third 'if [ "$n" -ge 5 ]; then echo "the driver gave up" >&2; exit 5; fi'
compare --rounds 4 --seconds 1 --no-validate --json "$scratch/failed.json" "$scratch/fine" "$scratch/fails-third"
expect 1 "a side that fails in round 3"
grep -q 'over 2 runs$' "$scratch/out" || fail "a failure in round 3 printed no two finished rounds"
record "$scratch/failed.json" '
assert len(r["rounds_measured"]) == 2 and r["exit_status"] == 1 and r["stopped_by"] == "ending"
assert r["status_reason"].startswith("side B: ") and r["status_reason"].endswith("ended with status 5")
assert r["failed_run"] == {"run": "B", "side": "B", "status": 5, "output": "the driver gave up\n"}'

# A side that hangs, ignoring SIGTERM, in round 2: ended past its deadline,
# 5 + 1 + 30 s, and SIGKILL 5 s after SIGTERM, with nothing left.
stand_in hangs-second "if [ \"\$n\" -eq 3 ]; then trap '' TERM; echo \$\$ >'$scratch/hung'; while :; do sleep 1; done; fi"
started=$(date +%s)
compare --rounds 3 --seconds 1 --no-validate --json "$scratch/hung.json" "$scratch/fine" "$scratch/hangs-second"
expect 1 "a side that hangs"
# 41 s, and room for a loaded machine.
[ $(($(date +%s) - started)) -lt 100 ] || fail "a hung side took $(($(date +%s) - started)) s to end"
grep -q 'over 1 runs$' "$scratch/out" || fail "a hang in round 2 printed no finished round"
! kill -0 "$(cat "$scratch/hung")" 2>/dev/null || fail "the hung side's process outlived the measurement"
record "$scratch/hung.json" '
assert len(r["rounds_measured"]) == 1 and r["exit_status"] == 1
assert r["status_reason"].endswith("ran past its deadline of 36 s and was ended"), r["status_reason"]'

# The measuring program alone interrupted while its child runs: the child is
# ended too, the finished round printed and kept, the status 128 + SIGINT.
mkfifo "$scratch/started"
stand_in waits-third "if [ \"\$n\" -eq 3 ]; then echo \$\$ >'$scratch/waiting'; echo >'$scratch/started'; exec sleep 60; fi"
rm -f "$scratch/calls"
interrupt_once_started "an interrupted compare" --no-frame-times --rounds 3 --seconds 1 --no-validate \
    --json "$scratch/interrupted.json" "$scratch/fine" "$scratch/waits-third"
grep -q 'over 1 runs$' "$scratch/out" || fail "an interrupted compare printed no finished round"
! kill -0 "$(cat "$scratch/waiting")" 2>/dev/null || fail "the interrupt did not reach the running child"
record "$scratch/interrupted.json" '
assert r["interrupted"] and r["exit_status"] == 130 and r["status_reason"] == "interrupted by SIGINT"
assert len(r["rounds_measured"]) == 1'

# --json: a folder that cannot take it is known before any run; /dev/null
# stays a device; a full disk shows after the runs, with the table printed.
compare --rounds 2 --seconds 1 --json "$scratch/missing/r.json" "$scratch/fine" "$scratch/fine"
expect 1 "--json into a missing folder"
! grep -q 'picture\|round' "$scratch/err" || fail "--json into a missing folder ran first: $(cat "$scratch/err")"
compare --rounds 2 --seconds 1 --no-validate --json /dev/null "$scratch/fine" "$scratch/fine"
expect 0 "--json /dev/null"
[ -c /dev/null ] || fail "--json /dev/null left /dev/null no device"
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && unshare --mount true 2>/dev/null; then
    mkdir "$scratch/full"
    # shellcheck disable=SC2016 # expanded by the inner shell
    unshare --mount sh -c 'mount -t tmpfs -o size=4k tmpfs "$1" && { cat /dev/zero >"$1/filler"; } 2>/dev/null
        "$2" --no-frame-times --rounds 2 --seconds 1 --no-validate --json "$1/r.json" "$3" "$3"' \
        full "$scratch/full" "$measure" "$scratch/fine" >"$scratch/out" 2>"$scratch/err"
    status=$?
    expect 1 "--json onto a full disk"
    grep -q '^  B / A ' "$scratch/out" || fail "--json onto a full disk printed no table"
    grep -q 'could not write .*/r.json: No space left on device' "$scratch/err" || fail "a full disk went unsaid"
else
    echo "measure check: --json onto a full disk left out: it mounts a tmpfs, as root on Linux"
fi

# Standard output's reader gone: the measurement ends there, as a failure,
# and keeps its record, rather than dying of SIGPIPE.
rm -f "$scratch/calls"
"$measure" --no-frame-times --rounds 3 --seconds 1 --no-validate --json "$scratch/gone.json" "$scratch/fine" \
    "$scratch/fine" 2>"$scratch/err" | true
status=${PIPESTATUS[0]}
expect 1 "standard output's reader gone"
record "$scratch/gone.json" 'assert r["status_reason"] == "standard output closed" and r["exit_status"] == 1'

# The pictures: wrong, could not check, not checked, cannot judge. The first
# two keep compare from a verdict, with status 1.
compare --rounds 2 --seconds 1 --json "$scratch/wrong.json" "$scratch/fine" "GALLIUM_NOOP=true $scratch/fine"
expect 1 "a side that draws wrong"
grep -q "^B  .* rotavex draws wrong on .*: 8 of 8 views differ" "$scratch/out" || fail "no wrong picture said"
grep -q 'side B draws wrong, so no speed verdict' "$scratch/err" || fail "no 'no speed verdict' said"
record "$scratch/wrong.json" '
assert [s["picture"]["status"] for s in r["sides"]] == ["right", "wrong"]
assert r["rounds_measured"] == [] and r["statistics"] == [] and r["exit_status"] == 1'
compare --rounds 2 --seconds 1 --json "$scratch/unchecked.json" "$scratch/fine" "DISPLAY=:87 $scratch/fine"
expect 1 "a side that could not be checked"
grep -q "^B  .* could not check: the validation program ended with status 4: " "$scratch/out" ||
    fail "no 'could not check' said: $(cat "$scratch/out")"
record "$scratch/unchecked.json" '
assert [s["picture"]["status"] for s in r["sides"]] == ["right", "could not check"] and r["exit_status"] == 1'
compare --rounds 2 --seconds 1 --no-validate --json "$scratch/not.json" "$scratch/fine" "$scratch/fine"
expect 0 "--no-validate"
grep -q '^  B / A  1.000, 95 % interval ' "$scratch/out" || fail "--no-validate gave no verdict"
record "$scratch/not.json" 'assert [s["picture"]["status"] for s in r["sides"]] == ["not checked"] * 2'
# On a 16-bit screen dithering moves every lit pixel: no picture verdict, but a speed verdict.
rm -f "$scratch/calls"
ROTAVEX_XVFB_SCREEN=640x480x16 "$with_xvfb" "$measure" --no-frame-times --rounds 2 --seconds 1 \
    --json "$scratch/judge.json" "$scratch/fine" "$scratch/fine" >"$scratch/out" 2>"$scratch/err"
status=$?
expect 0 "a display that cannot be judged"
record "$scratch/judge.json" '
assert [s["picture"]["status"] for s in r["sides"]] == ["cannot judge"] * 2
assert r["statistics"][2]["verdict"] == "no difference resolved"'

# A side's environment value with spaces, as the shell would quote it.
stand_in says-greeting "echo \"\$GREETING\" >$scratch/greeting"
compare --rounds 2 --seconds 1 --no-validate "$scratch/fine" "GREETING='a  \"b\"' $scratch/says-greeting"
expect 0 "a side with a quoted value"
[ "$(cat "$scratch/greeting")" = 'a  "b"' ] || fail "the quoted value arrived as '$(cat "$scratch/greeting")'"

# Two compares started together take turns: a run of each at once would
# find the other's folder there.
stand_in alone "mkdir $scratch/running || exit 9; sleep 0.2; rmdir $scratch/running"
rm -f "$scratch/calls"
for turn in 1 2; do
    "$measure" --no-frame-times --rounds 3 --seconds 1 --no-validate "$scratch/alone" "$scratch/alone" \
        >"$scratch/out$turn" 2>"$scratch/err$turn" &
    pids[turn]=$!
done
if ! wait "${pids[1]}" || ! wait "${pids[2]}"; then
    fail "two compares at once failed: $(cat "$scratch"/err[12])"
fi
grep -q 'waiting for the measurement of process [0-9]* to end' "$scratch"/err[12] ||
    fail "neither compare said that it waited for the other"

# Every frame timed: both sides the swap loop, a frame a millisecond, so both
# are timed runs; side B with a preloaded library of its own, which the
# recorder goes before and keeps.
plot=$scratch/frames.png
command -v gnuplot >/dev/null || plot= # then left out, with a line
"$measure" --rounds 2 --seconds 1 --no-validate --json "$scratch/frames.json" ${plot:+--plot "$plot"} \
    --keep-frame-times "$scratch/frames" "$swap_loop" \
    "LD_PRELOAD=$swap_counter SWAP_COUNTER_FILE=$scratch/count $swap_loop" >"$scratch/out" 2>"$scratch/err"
status=$?
expect 0 "a compare of every frame"
grep -q '^typical frame: A 1\.[0-9]* ms' "$scratch/out" || fail "no typical frame of about 1 ms: $(cat "$scratch/out")"
[ $(($(wc -c <"$scratch/frames/round-2-B.swaps") / 8)) -eq "$(cat "$scratch/count")" ] ||
    fail "side B's own library saw $(cat "$scratch/count") swaps, the recorder another number"
record "$scratch/frames.json" '
assert r["format"] == 3 and r["judged_by"] == "typical frame" and len(r["resolution"]) == 3
for round in r["rounds_measured"]:
    for run in round.values():
        f = run["frame_times"]
        assert run["program"].endswith("swap_loop") and 1.0 <= f["typical_ms"] < 1.5, run
        assert sum(count for _, count in f["histogram"]["bins"]) == f["frames_counted"] > 500
        assert abs(run["span"]["recorded_s"] - run["span"]["time_s"]) < 0.06 and len(f["first_frames_ms"]) > 1000
assert [row["figure"] for row in r["statistics"]][2::3] == ["B / A, typical frame as a speed", "B / A, frame rate", "B / A, 99th percentile as a speed"]
assert len(r["pacing"]) == 16'
if [ -n "$plot" ]; then
    [ "$(head -c 4 "$plot" | od -An -c | tr -d ' ')" = '211PNG' ] || fail "--plot drew no PNG"
    # Interrupted in round 2, the picture still shows round 1.
    rm -f "$scratch/calls" "$scratch/started" "$plot"
    mkfifo "$scratch/started"
    stand_in loops-then-waits "if [ \"\$n\" -eq 2 ]; then echo >'$scratch/started'; exec sleep 60; fi
exec '$swap_loop' \"\$@\""
    interrupt_once_started "a compare with --plot interrupted" --rounds 3 --seconds 1 --no-validate \
        --plot "$plot" "$swap_loop" "$scratch/loops-then-waits"
    [ "$(head -c 4 "$plot" | od -An -c | tr -d ' ')" = '211PNG' ] || fail "an interrupted --plot drew no PNG"
else
    echo "measure check: --plot left out: it needs gnuplot"
fi

[ "$failures" -eq 0 ] && echo "measure check passed"
