#!/usr/bin/env bash
# Installs what is missing, builds, and starts the configurator. Without a
# display it runs the reference project's road through braidor-cli instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/src/braidor
fi
echo "No display available: running the reference project's road headless through braidor-cli."
home=$(mktemp -d)
cli=(build/cli/braidor-cli --home "$home")
set -x
"${cli[@]}" info
"${cli[@]}" new Plant1
"${cli[@]}" list
"${cli[@]}" check Plant1
"${cli[@]}" compile Plant1
"${cli[@]}" job Plant1 --ip 192.168.0.10
echo "68 23 23 68 08 05 72 78 56 34 12 2d 2c 01 07 55 00 00 00 04 13 39 30 00 00 c2 12 13 39 30 02 7c 03 68 57 6b 2a 00 1f 0d 16" \
  | "${cli[@]}" decode -
set +x
echo "Program folder of this run: $home"
