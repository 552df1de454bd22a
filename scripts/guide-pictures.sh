#!/usr/bin/env bash
# Renders the pictures of the user guide (docs/guide/*.png) with the project's
# own window renderer, offscreen at 100 % scale, so that they are made again
# whenever a window changes:
#   bash scripts/guide-pictures.sh
# BRAIDOR_BUILD_DIR names another build folder than build/.
set -euo pipefail
cd "$(dirname "$0")/.."
BRAIDOR_TARGETS="braidor_render braidor-cli" bash scripts/build.sh
render=${BRAIDOR_BUILD_DIR:-build}/tests/ui/braidor_render
cli=${BRAIDOR_BUILD_DIR:-build}/cli/braidor-cli
out=docs/guide
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
unset QT_SCALE_FACTOR

# The program folders of the pictures; a fixed place, because Site Variants
# shows the path of its sites table.
scratch=${TMPDIR:-/tmp}/braidor-guide
rm -rf "$scratch"
trap 'rm -rf "$scratch"' EXIT
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# picture name, product code, window of the renderer (braidor_render --window
# lists them), and how its program folder is prepared: "open" opens the
# configuration Plant1 as after New Configuration, "changed" compiles the
# configuration Base and then changes it; the other windows make their own
# sample files.
pictures=(
  "model 9 model"
  "main 9 main open"
  "comm 9 comm open"
  "profinet_file_name 9 profinet_file_name open"
  "update 9 update open"
  "update-options 9 update-options open"
  "set-access 4 set-access"
  "main-mbus 10 main open"
  "meter_bus 10 meter_bus"
  "meter_bus-variable 10 meter_bus-variable"
  "scan-result 10 scan-result"
  "sites 4 sites"
  "compare-bank 4 compare-bank changed"
  "history 4 history"
  "history_devices 4 history_devices"
)
for picture in "${pictures[@]}"; do
  read -r name code window prepare <<< "$picture"
  home=$scratch/$name/Braidor
  mkdir -p "$home"
  case "$prepare" in
    open)
      mkdir -p "$home/PROJECTS/Plant1/bin"
      printf '<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj></Conf_Settings>\n' \
        > "$home/Braidor.xml"
      ;;
    changed)
      run() { "$cli" --home "$home" --product "$code" "$@" > /dev/null; }
      run new Base
      run set Base PROFINET_IP4=11 PROFINET_NAME_STA=pumps-north
      run compile Base
      run set Base PROFINET_IP4=21 PROFINET_NAME_STA=pumps-north-2
      ;;
  esac
  "$render" --product "$code" --window "$window" --home "$home" --out "$out/$name.png" > /dev/null
done
du -ch "$out"/*.png | tail -n 1 | sed 's|total$|in docs/guide|'
