#!/usr/bin/env bash
# Renders the pictures of the user guide (docs/guide/*.png) with the project's
# own window renderer, offscreen at 100 % scale, so that they are made again
# whenever a window changes:
#   bash scripts/guide-pictures.sh
# BRAIDOR_BUILD_DIR names another build folder than build/.
set -euo pipefail
cd "$(dirname "$0")/.."
BRAIDOR_TARGETS="braidor_render" bash scripts/build.sh
render=${BRAIDOR_BUILD_DIR:-build}/tests/ui/braidor_render
out=docs/guide
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
unset QT_SCALE_FACTOR

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# picture name, product code, window of the renderer (braidor_render --window
# lists them), and "open" where the picture shows the configuration Plant1 open
# as after New Configuration (the other windows make their own sample files)
pictures=(
  "main 9 main open"
  "comm 9 comm open"
  "profinet_file_name 9 profinet_file_name open"
  "update 9 update open"
  "update-options 9 update-options open"
  "set-access 4 set-access"
  "meter_bus 10 meter_bus"
  "meter_bus-variable 10 meter_bus-variable"
  "scan-result 10 scan-result"
  "sites 4 sites"
  "compare-bank 4 compare-bank"
)
for picture in "${pictures[@]}"; do
  read -r name code window open <<< "$picture"
  home=$scratch/$name
  mkdir -p "$home"
  if [ "${open:-}" = open ]; then
    mkdir -p "$home/PROJECTS/Plant1/bin"
    printf '<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj></Conf_Settings>\n' \
      > "$home/Braidor.xml"
  fi
  "$render" --product "$code" --window "$window" --home "$home" --out "$out/$name.png" > /dev/null
done
du -ch "$out"/*.png | tail -n 1 | sed 's|total$|in docs/guide|'
