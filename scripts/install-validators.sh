#!/usr/bin/env bash
# Installs the independent validators that the description-file tests run:
# node with the npm packages below (into DEST/node_modules) and smilint.
# Never fails the build: a validator that cannot be installed makes its tests
# skip with a message that says so.
#   scripts/install-validators.sh DEST
dest=${1:?usage: scripts/install-validators.sh DEST}
npm_packages=(canopen@6.2.1 net-snmp@3.29.2)
apt_packages=(nodejs npm smitools)

missing=()
for p in "${apt_packages[@]}"; do
  case $p in
    nodejs) command -v node >/dev/null 2>&1 && continue ;;
    npm) command -v npm >/dev/null 2>&1 && continue ;;
    smitools) command -v smilint >/dev/null 2>&1 && continue ;;
  esac
  missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing validators: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo -n)
  { "${sudo_cmd[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; } \
    || echo "warning: could not install ${missing[*]}; the tests that need them will skip"
fi

mkdir -p "$dest"
stamp="$dest/.installed"
if [ "$(cat "$stamp" 2>/dev/null)" != "${npm_packages[*]}" ] && command -v npm >/dev/null 2>&1; then
  if (cd "$dest" && npm install --ignore-scripts --no-audit --no-fund --silent --prefix . "${npm_packages[@]}" >/dev/null); then
    echo "${npm_packages[*]}" > "$stamp"
  else
    echo "warning: npm could not install ${npm_packages[*]}; the tests that need them will skip"
  fi
fi
exit 0
