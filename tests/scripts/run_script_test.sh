#!/usr/bin/env bash
# scripts/run.sh in a scratch copy of the checkout whose build script only
# records what it was asked to build and leaves stand-in executables: run.sh
# must build just the configurator and braidor-cli, copy them into the program
# folder outside the build tree, name that folder and start the copy there.
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$scratch/checkout/scripts"
cp "$source_dir/scripts/run.sh" "$scratch/checkout/scripts/run.sh"
cat > "$scratch/checkout/scripts/build.sh" <<'STUB'
#!/usr/bin/env bash
set -euo pipefail
cd "$(dirname "$0")/.."
echo "${BRAIDOR_TARGETS:-<everything>}" > built-targets
mkdir -p build/src build/cli
for program in build/src/braidor build/cli/braidor-cli; do
  printf '#!/usr/bin/env bash\necho "started: $0"\n[ $# -eq 0 ] || echo "arguments: $*"\n' > "$program"
  chmod +x "$program"
done
STUB

check_start() {  # expected program folder, then the environment of the run
  local folder=$1
  shift
  local output
  output=$(env -u BRAIDOR_HOME DISPLAY=:77 "$@" bash "$scratch/checkout/scripts/run.sh")
  [ "$(cat "$scratch/checkout/built-targets")" = "braidor braidor-cli" ] ||
    fail "built $(cat "$scratch/checkout/built-targets"), not only the configurator and braidor-cli"
  grep -qxF "started: $folder/braidor" <<<"$output" || fail "the configurator did not start from $folder: $output"
  grep -qF "$folder" <<<"$(grep -i 'program folder' <<<"$output")" || fail "the program folder is not named: $output"
  [ -x "$folder/braidor-cli" ] || fail "braidor-cli is not in $folder"
}

mkdir -p "$scratch/user"
check_start "$scratch/user/Braidor" HOME="$scratch/user"
check_start "$scratch/elsewhere" HOME="$scratch/user" BRAIDOR_HOME="$scratch/elsewhere"
# --product N reaches the configurator; anything else is refused.
output=$(env -u BRAIDOR_HOME DISPLAY=:77 HOME="$scratch/user" bash "$scratch/checkout/scripts/run.sh" --product 10)
grep -qxF "arguments: --product 10" <<<"$output" || fail "--product did not reach the configurator: $output"
if env DISPLAY=:77 HOME="$scratch/user" bash "$scratch/checkout/scripts/run.sh" --frobnicate 2>/dev/null; then
  fail "an unknown argument was accepted"
fi
echo "run.sh starts the configurator from the program folder"
