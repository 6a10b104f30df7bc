#!/bin/sh
# The validation program end to end on the display DISPLAY names: llvmpipe
# draws right; the no-op stack, which draws nothing, draws wrong in every
# view, with a picture of each view that differs; and without a reference
# image, or without a display, it could not check: status 4, never the 1 of
# "wrong". Each verdict it reaches ends with its own line, and a mode mixed
# with the check's options is a usage error.
set -u
program=$1
references=$(dirname "$program")/../share/rotavex/references # as the program finds them
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed() {
    echo "validate check: $1" >&2
    cat "$scratch/out" >&2
    exit 1
}

GALLIUM_DRIVER=llvmpipe "$program" >"$scratch/out" || failed "llvmpipe: status $?, not 0"
tail -n 2 "$scratch/out" | tr '\n' '|' | grep -qx 'rotavex draws right on llvmpipe .* (8 views)|verdict right|' ||
    failed "llvmpipe: no right verdict"

GALLIUM_NOOP=true "$program" --out "$scratch/views" >"$scratch/out"
status=$?
set -- "$scratch"/views/*.png
[ "$status" -eq 1 ] || failed "the no-op stack: status $status, not 1"
[ $# -eq 8 ] || failed "the no-op stack: $# pictures of views that differ, not 8"
tail -n 2 "$scratch/out" | tr '\n' '|' | grep -qx 'rotavex draws wrong on .*: 8 of 8 views differ|verdict wrong|' ||
    failed "the no-op stack: no wrong verdict"

mkdir "$scratch/references"
cp "$references"/*.png "$scratch/references"
rm "$scratch/references/tooth-12.0.png"
"$program" --references "$scratch/references" >"$scratch/out" 2>&1
status=$?
[ "$status" -eq 4 ] || failed "a missing reference: status $status, not 4"
grep -q "couldn't read the reference image '.*/tooth-12.0.png'" "$scratch/out" || failed "a missing reference unsaid"
# The check's options, in either order, with a mode is a usage error.
for line in "--describe --out $scratch/views" "--references $scratch --renew $scratch/new" \
    "--renew $scratch/new --references $scratch"; do
    # shellcheck disable=SC2086 # the words of each line, split
    "$program" $line >"$scratch/out" 2>&1
    status=$?
    [ "$status" -eq 2 ] || failed "$line: status $status, not 2"
    [ ! -e "$scratch/new" ] || failed "$line: renewed references"
done
DISPLAY=:87 "$program" >"$scratch/out" 2>&1
status=$?
[ "$status" -eq 4 ] || failed "no display: status $status, not 4"
! grep -q '^verdict' "$scratch/out" || failed "no display: a verdict line"
exit 0
