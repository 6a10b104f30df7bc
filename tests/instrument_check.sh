#!/usr/bin/env bash
# script/bench and script/compare end to end, 2 rounds of 1 s, on a private
# Xvfb: every row of the tables, the record --json keeps with the frame
# times, the picture --plot draws, and a compare
# interrupted as a terminal does it, which prints what its finished round
# measured and leaves no process. (tests/measure_check.sh signals the
# measuring program alone, and tries its failures with stand-ins.)
#   instrument_check.sh SOURCE_DIR
set -uo pipefail
cd "$1" && unset DISPLAY || exit 1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ROTAVEX_LOCK_DIR=$scratch # a lock of its own, apart from any other measurement
fail() { echo "instrument check: $*" >&2; cat "$scratch"/out* >&2; exit 1; }

script/bench --rounds 2 --seconds 1 --json "$scratch/bench.json" >"$scratch/out" || fail "bench failed"
[ "$(grep -cE '^(timed|full|loop|scene|empty|peak|start-up).* [0-9.]+ to [0-9.]+' "$scratch/out")" -eq 11 ] ||
  fail "bench's table lacks rows"
[ "$(grep -cE '^(timed|full|floor|scene|empty) +([0-9.]+ ms +){5}[0-9.]+ fps +[0-9]+ \([0-9.]+ %\)$' "$scratch/out")" -eq 5 ] ||
  fail "bench's pacing lacks rows"
script/compare --rounds 2 --seconds 1 --json "$scratch/compare.json" --plot "$scratch/compare.png" '' \
  GALLIUM_DRIVER=llvmpipe >"$scratch/out2" || fail "compare failed"
for figure in 'typical frame' 'frame rate' '99th percentile \(the slowest 1 %\)'; do
  grep -A2 -E "^$figure: A [0-9.]+ (ms|fps) \(.*\), B .* over 2 runs$" "$scratch/out2" | tail -n 2 | tr '\n' '|' |
    grep -qE '^  B / A( as a speed)?  [0-9.]+, 95 % interval .*: (B is|no difference).*\|  resolution: 2 rounds resolve [0-9.]+ % .*; 5 % takes [0-9]+\|$' ||
    fail "no verdict and resolution for the $figure"
done
[ -s "$scratch/compare.png" ] || fail "compare --plot drew nothing"
python3 - "$scratch" <<'PY' || fail "the records lack fields"
import json, sys
for tool, sides, keys in (("bench", 1, {"timed", "full", "floor", "scene", "empty"}), ("compare", 2, {"A", "B"})):
    r = json.load(open(f"{sys.argv[1]}/{tool}.json"))
    assert (r["format"], r["tool"], r["rounds"], r["seconds"], r["interrupted"]) == (3, tool, 2, 1, False)
    assert (r["exit_status"], r["status_reason"], r["stopped_by"], r["failed_run"]) == (0, "measured", "rounds", None)
    assert set(r["machine"]) == {"kernel", "cpu_model", "cpu_count", "display", "cpu_governor", "private_xvfb", "rotavex_version", "rotavex_commit"}
    assert r["machine"]["private_xvfb"] and r["machine"]["rotavex_commit"] and len(r["sides"]) == sides
    assert isinstance(r["warnings"], list) and (sides == 1 or [x["rounds"] for x in r["resolution"]] == [2] * 3)
    for side in r["sides"]:
        assert set(side["gl"]) == {"renderer", "version", "vendor", "visual"} and side["picture"]["status"] == "right"
    assert len(r["rounds_measured"]) == 2 and all(set(round) == keys for round in r["rounds_measured"])
    for run in (run for round in r["rounds_measured"] for run in round.values()):
        f = run["frame_times"]
        assert run["fps"] > 0 and 0 < f["typical_ms"] <= f["p50_ms"] <= f["p99_ms"] and f["frames_counted"] > 0
        assert sum(count for _, count in f["histogram"]["bins"]) == f["frames_counted"]
    assert len(r["statistics"]) == (11 if sides == 1 else 9) and len(r["pacing"]) == 8 * len(keys)
PY

# Interrupted as a terminal does it, the whole process group at once, in the second round.
mkfifo "$scratch/progress"
set -m
script/compare --rounds 3 --seconds 1 '' '' >"$scratch/out3" 2>"$scratch/progress" &
compare=$!
exec 3<"$scratch/progress"
while read -r -u 3 line && [[ $line != *"round 2 of 3"* ]]; do :; done
kill -INT -- "-$compare"
cat <&3 >/dev/null
wait "$compare"
grep -q 'over 1 runs$' "$scratch/out3" || fail "an interrupted compare printed no finished round"
! pgrep -g "$compare" >/dev/null || fail "an interrupted compare left processes: $(pgrep -l -g "$compare")"
# Its runs each lead a process group of their own.
! pgrep -f "$PWD/build/(libexec|bin)/" >/dev/null ||
    fail "an interrupted compare left runs: $(pgrep -l -f "$PWD/build/(libexec|bin)/")"
