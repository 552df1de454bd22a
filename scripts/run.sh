#!/usr/bin/env bash
# Builds what starting needs (the configurator and braidor-cli; scripts/test.sh
# builds the tests and benchmarks), copies both into the program folder and
# starts the configurator from there. The program folder holds the
# configurations (PROJECTS), the settings file and the language files; it is
# $BRAIDOR_HOME, by default ~/Braidor, outside the build tree, so that
# rebuilding or deleting build/ never touches the user's configurations.
# Without a display it runs the reference project's road headless through
# braidor-cli instead, in a fresh temporary program folder.
#   scripts/run.sh [--product N]
# --product N starts the configurator for product code N (and the headless
# road for it); without it the configurator takes the model last used in the
# program folder, or asks for one on the first start.
set -euo pipefail
cd "$(dirname "$0")/.."
product=()
while [ $# -gt 0 ]; do
  case "$1" in
    --product) [ $# -ge 2 ] || { echo "run.sh: --product needs a product code" >&2; exit 2; }
               product=(--product "$2"); shift 2 ;;
    --product=*) product=(--product "${1#--product=}"); shift ;;
    *) echo "usage: scripts/run.sh [--product N]" >&2; exit 2 ;;
  esac
done
BRAIDOR_TARGETS="braidor braidor-cli" bash scripts/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  home="${BRAIDOR_HOME:-$HOME/Braidor}"
  mkdir -p "$home"
  home=$(cd "$home" && pwd)
  for program in build/src/braidor build/cli/braidor-cli; do
    name=$(basename "$program")
    # Through a temporary copy and a rename: a running copy is never overwritten.
    cp "$program" "$home/.$name.new"
    mv -f "$home/.$name.new" "$home/$name"
  done
  echo "Program folder (configurations, settings, language files): $home"
  exec "$home/braidor" "${product[@]}"
fi
echo "No display available: running the reference project's road headless through braidor-cli."
home=$(mktemp -d)
cli=(build/cli/braidor-cli --home "$home" "${product[@]}")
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
