#!/usr/bin/env bash
# Installs, on Debian 12, the packages that building and testing need.
# Does nothing when they are all present.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libpugixml-dev
          nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libxcb1-dev
          libxml2-utils libcurl4-openssl-dev zlib1g-dev libssl-dev dpkg-dev file)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
