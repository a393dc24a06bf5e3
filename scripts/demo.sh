#!/usr/bin/env bash
# Sets the machine up, builds the demo host and runs it: it shows the
# sample skin on a stage, renders the stage to a PNG file, clicks one item
# and prints the commands that reach the host.
#   ./scripts/demo.sh            headless (no display needed)
#   ./scripts/demo.sh --window   then also in a real window, when $DISPLAY
#                                opens, until the window is closed
# BUILD_DIR (default build) and CMAKE_ARGS choose the build.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--headless)
case "${1:-}" in
  "") ;;
  --window) mode=() ;;
  *) echo "usage: $0 [--window]" >&2; exit 2 ;;
esac
./scripts/setup.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$(nproc)" --target zu_demo >/dev/null
"$build/samples/zu_demo" "${mode[@]}" --png "$PWD/$build/zu-demo.png"
