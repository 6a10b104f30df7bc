#!/bin/sh
# The frame-time recorder on a GLX that does nothing, with no display: it
# keeps every swap, in memory that does not grow with the run's length; put
# before a side's own preloaded library, it lets that library see every swap
# too; and it answers glXGetProcAddress for the swap with its own.
#   recorder_check.sh RECORDER SWAP_LOOP SWAP_COUNTER PROC_ADDRESS_PROBE
set -u
recorder=$1 swap_loop=$2 counter=$3 probe=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed() {
    echo "recorder check: $1" >&2
    exit 1
}
size_of() { wc -c <"$1" | tr -d ' '; }
peak_kib() { # FRAMES: the loop's peak memory with the recorder, having checked that every swap was kept
    LD_PRELOAD=$recorder ROTAVEX_FRAME_TIMES=$scratch/swaps "$swap_loop" -frames "$1" >"$scratch/out" ||
        failed "$1 swaps: status $?"
    [ "$(size_of "$scratch/swaps")" -eq $(($1 * 8)) ] || failed "$1 swaps: $(size_of "$scratch/swaps") bytes kept"
    sed -n 's/^peak_kib //p' "$scratch/out"
}

# 3 million swaps, 24 MB of times, in the memory that 100 000 took: the
# recorder's buffer is fixed, and each one that fills goes to the file.
few=$(peak_kib 100000)
many=$(peak_kib 3000000)
[ "$many" -le $((few + 512)) ] || failed "3 million swaps took $many KiB, 100 000 took $few"
od -An -v -t u8 "$scratch/swaps" |
    awk '{ for (i = 1; i <= NF; i++) { if (n++ && $i < last) exit 1; last = $i } }' ||
    failed "the swap times go backwards"

# The recorder first, a side's own library after it: both see every swap.
LD_PRELOAD=$recorder:$counter ROTAVEX_FRAME_TIMES=$scratch/swaps SWAP_COUNTER_FILE=$scratch/count \
    "$swap_loop" -frames 100000 >/dev/null || failed "with a second library: status $?"
[ "$(cat "$scratch/count")" = 100000 ] || failed "the side's own library saw $(cat "$scratch/count") swaps"
[ "$(size_of "$scratch/swaps")" -eq 800000 ] || failed "with a second library the recorder kept too few"

# Looked up by name, the swap is the recorder's; every other name passes on.
LD_PRELOAD=$recorder "$probe" >"$scratch/lookup" || failed "the lookup probe: status $?"
if ! grep -q "^glXSwapBuffers .*rotavex-frame-times" "$scratch/lookup" ||
    ! grep -q "^glXSwapBuffers (ARB) .*rotavex-frame-times" "$scratch/lookup" ||
    grep -q "^glXQueryVersion .*rotavex-frame-times" "$scratch/lookup"; then
    failed "glXGetProcAddress answered: $(cat "$scratch/lookup")"
fi

# Without a file named, a program runs as it would.
LD_PRELOAD=$recorder "$swap_loop" -frames 10 >/dev/null || failed "without ROTAVEX_FRAME_TIMES: status $?"
echo "recorder check passed: 3 million swaps kept in $many KiB"
