#!/usr/bin/env bash
# What the scripts share, sourced: the build folder (ROTAVEX_BUILD_DIR, default
# build, below the checkout unless absolute), the build, and a display.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir=${ROTAVEX_BUILD_DIR:-build}
[[ $build_dir == /* ]] || build_dir=$root/$build_dir

# Installs what PURPOSE needs, then builds the targets, quietly; bench and
# compare say so first, since a first build takes a while.
build() { # PURPOSE TARGET...
  "$root/script/bootstrap" "$1"
  [ "$1" != bench ] || echo "${0##*/}: building rotavex and the measuring tools in $build_dir" >&2
  for target in "${@:2}"; do
    ROTAVEX_BUILD_NOTES=0 "$root/script/build" --target "$target"
  done
}

# Becomes the command, on DISPLAY, or without one on a private virtual 24-bit screen.
on_display() {
  [ -n "${DISPLAY:-}" ] || set -- "$root/script/with-xvfb" "$@"
  exec "$@"
}
