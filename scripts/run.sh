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
set +x
echo "Program folder of this run: $home"
