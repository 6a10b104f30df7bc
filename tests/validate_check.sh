#!/bin/sh
# The validation program end to end on the display DISPLAY names: llvmpipe
# draws right, and the no-op stack, which draws nothing, draws wrong in every
# view, with a picture of each view that differs.
set -u
program=$1
references=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

GALLIUM_DRIVER=llvmpipe "$program" "$references" >"$scratch/right" || { cat "$scratch/right"; exit 1; }
tail -n 1 "$scratch/right" | grep -qx 'rotavex draws right on llvmpipe .* (8 views)' || { cat "$scratch/right"; exit 1; }

GALLIUM_NOOP=true "$program" --out "$scratch/views" "$references" >"$scratch/wrong"
status=$?
set -- "$scratch"/views/*.png
if [ "$status" -ne 1 ] || [ $# -ne 8 ] ||
  ! tail -n 1 "$scratch/wrong" | grep -qx 'rotavex draws wrong on .*: 8 of 8 views differ'; then
  cat "$scratch/wrong"
  exit 1
fi
