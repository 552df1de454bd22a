#!/usr/bin/env bash
# Installs the build into a scratch root (DESTDIR) as an installed program
# lies, then runs the installed braidor-cli: with a read-only program folder
# it keeps its folders in the user's data folder and says so in "info"; with a
# writable one it keeps them beside itself. Where dpkg-deb is installed, the
# Debian package is built too and its contents are checked.
set -euo pipefail
build_dir=$1
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$scratch/root" cmake --install "$build_dir" --prefix /usr >/dev/null
bin="$scratch/root/usr/bin"
[ -x "$bin/braidor-cli" ] || fail "braidor-cli is not installed"
if [ -e "$build_dir/src/braidor" ]; then
  for file in bin/braidor share/applications/braidor.desktop share/icons/hicolor/scalable/apps/braidor.svg; do
    [ -f "$scratch/root/usr/$file" ] || fail "$file is not installed"
  done
fi

chmod a-w "$bin"
mkdir -p "$scratch/home"
info=$(cd / && env -u XDG_DATA_HOME HOME="$scratch/home" "$bin/braidor-cli" info)
data="$scratch/home/.local/share/Braidor"
grep -qxF "program folder: $data (the user's data folder: the program's folder is not writable)" <<<"$info" \
  || fail "info does not name the user's data folder: $info"
(cd / && XDG_DATA_HOME="$scratch/xdg" "$bin/braidor-cli" new Plant1 >/dev/null) || fail "new refused"
[ -d "$scratch/xdg/Braidor/PROJECTS/Plant1" ] || fail "the configuration is not in the XDG data folder"
for name in MASTER PROJECTS LANGUAGE; do
  [ ! -e "$bin/$name" ] || fail "$name was created beside the installed program"
done

chmod u+w "$bin"
info=$(cd / && HOME="$scratch/home" "$bin/braidor-cli" info)
grep -qxF "program folder: $bin (beside the program)" <<<"$info" \
  || fail "info does not name the writable program folder: $info"

if command -v dpkg-deb >/dev/null && [ -e "$build_dir/src/braidor" ]; then
  (cd "$build_dir" && cpack -G DEB -B "$scratch/package" >/dev/null) || fail "cpack failed"
  deb=$(ls "$scratch"/package/*.deb)
  contents=$(dpkg-deb -c "$deb")
  for file in ./usr/bin/braidor ./usr/bin/braidor-cli ./usr/share/applications/braidor.desktop \
              ./usr/share/icons/hicolor/scalable/apps/braidor.svg; do
    grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
  done
  # Read whole before matching: grep -q stops early, and under pipefail the
  # writer's broken pipe would fail the test now and then.
  control=$(dpkg-deb -f "$deb" Package Depends)
  grep -q '^Package: braidor$' <<<"$control" || fail "the package is not named braidor: $control"
fi
echo "installed package works"
