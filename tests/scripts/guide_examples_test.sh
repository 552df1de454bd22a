#!/usr/bin/env bash
# Runs the command examples of the user guide against the real braidor-cli, in
# order, in a fresh program folder, so that the guide cannot drift from the
# program.
#
#   guide_examples_test.sh GUIDE.md BRAIDOR_CLI MBUS_SIMULATOR METERS_FOLDER
#
# The guide marks what this test reads by the words after a fence's language:
#   ```sh braidor-cli-example [exit=N]   commands, run with bash -e in the work
#                                        folder; the block must end with exit
#                                        status N (default 0)
#   ```text braidor-cli-output           what the example just before printed
#                                        on standard output, compared whole
#   ```text braidor-cli-messages         what it printed on standard error
#                                        (in both, the home folder is written ~,
#                                        lines end without CR, and "<...>" in a
#                                        line stands for any text: a time, a user)
#   ```csv braidor-cli-file NAME         a file the reader saves as NAME in the
#                                        work folder before the examples after it
# The examples run as an installed braidor-cli does: from a folder nobody may
# write, so that its program folder is ~/.local/share/Braidor of a scratch home.
# The work folder holds build/tools/mbus-simulator/mbus-simulator and
# tests/data/mbus-meters as a source checkout does.
set -uo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 GUIDE.md BRAIDOR_CLI MBUS_SIMULATOR METERS_FOLDER" >&2
  exit 2
fi
guide=$(realpath "$1")
cli=$(realpath "$2")
simulator=$(realpath "$3")
meters=$(realpath "$4")

scratch=$(mktemp -d)
blocks=$scratch/blocks
export HOME=$scratch/home
unset XDG_DATA_HOME
work=$scratch/work
mkdir -p "$blocks" "$HOME" "$work/build/tools/mbus-simulator" "$work/tests/data" "$scratch/bin"
cp "$cli" "$scratch/bin/braidor-cli"
chmod 555 "$scratch/bin"
ln -s "$simulator" "$work/build/tools/mbus-simulator/mbus-simulator"
ln -s "$meters" "$work/tests/data/mbus-meters"
export PATH="$scratch/bin:$PATH"
cleanup() {
  chmod 755 "$scratch/bin"
  rm -rf "$scratch"
}
trap cleanup EXIT

# Splits the guide into numbered blocks: <n>.example (first line: the expected
# exit status), <n>.output, <n>.file (first line: the file name).
awk -v dir="$blocks" '
  function start(kind, head) {
    n++
    name = sprintf("%s/%03d.%s", dir, n, kind)
    printf "%s\n", head > name
    block_line = NR
    inside = 1
  }
  inside && /^```[[:space:]]*$/ { inside = 0; close(name); next }
  inside { print > name; next }
  /^```sh[[:space:]]+braidor-cli-example/ {
    status = 0
    for (i = 3; i <= NF; i++) if ($i ~ /^exit=[0-9]+$/) status = substr($i, 6)
    start("example", status " " NR); next
  }
  /^```text[[:space:]]+braidor-cli-output[[:space:]]*$/ { start("output", NR); next }
  /^```text[[:space:]]+braidor-cli-messages[[:space:]]*$/ { start("messages", NR); next }
  /^```[a-z]*[[:space:]]+braidor-cli-file[[:space:]]+[^[:space:]]+[[:space:]]*$/ { start("file", $3 " " NR); next }
  /^```[a-z]*[[:space:]]+braidor-cli-/ { printf "line %d: unknown block marker: %s\n", NR, $0 > "/dev/stderr"; bad = 1 }
  END {
    if (inside) { printf "line %d: block not closed\n", block_line > "/dev/stderr"; bad = 1 }
    exit bad
  }
' "$guide" || exit 1

examples=0
failures=0
# Every picture and every other link to a file resolves.
links=0
while read -r target; do
  links=$((links + 1))
  if [ ! -e "$(dirname "$guide")/$target" ]; then
    echo "FAILED: the guide links to $target, which does not exist" >&2
    failures=$((failures + 1))
  fi
done < <(grep -oE '\]\([^)#[:space:]]+' "$guide" | cut -c3- | grep -vE '^[a-z]+:')
# Every link to a heading of the guide names one (headings as the repository's
# pages make their anchors: lower case, without punctuation, blanks as "-").
anchors=$(grep -E '^#{1,6} ' "$guide" | sed -E 's/^#+ +//' | tr 'A-Z' 'a-z' | sed -E 's/[^a-z0-9 _-]//g; s/ /-/g')
while read -r anchor; do
  links=$((links + 1))
  if ! grep -qxF "$anchor" <<< "$anchors"; then
    echo "FAILED: the guide links to #$anchor, which is no heading of it" >&2
    failures=$((failures + 1))
  fi
done < <(grep -oE '\]\(#[^)[:space:]]+' "$guide" | cut -c4-)
example_line=""
fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}
# compare BLOCK FILE WHAT: the text of BLOCK (after its first line) against FILE.
compare() {
  local line
  read -r line < "$1"
  if [ -z "$example_line" ]; then
    fail "line $line of the guide shows $3 of no example"
    return
  fi
  tail -n +2 "$1" > "$scratch/shown"
  # CSV lines end in CR LF; the guide shows them as lines.
  sed -e "s|$HOME|~|g" -e 's/\r$//' "$2" > "$scratch/printed"
  if ! lines_match "$scratch/shown" "$scratch/printed"; then
    fail "line $line of the guide shows other $3 than the example at line $example_line printed (- guide, + program):"
    diff -u "$scratch/shown" "$scratch/printed" >&2
  fi
}
# lines_match SHOWN PRINTED: as many lines, each equal, or matching where the
# shown line holds "<...>".
lines_match() {
  local -a shown printed
  mapfile -t shown < "$1"
  mapfile -t printed < "$2"
  [ "${#shown[@]}" -eq "${#printed[@]}" ] || return 1
  local i pattern
  for i in "${!shown[@]}"; do
    if [[ "${shown[i]}" == *"<...>"* ]]; then
      pattern=$(printf '%s' "${shown[i]}" | sed -e 's/[][\.*^$(){}?+|/]/\\&/g' -e 's/<\\\.\\\.\\\.>/.*/g')
      [[ "${printed[i]}" =~ ^${pattern}$ ]] || return 1
    else
      [ "${shown[i]}" == "${printed[i]}" ] || return 1
    fi
  done
}

for block in "$blocks"/*; do
  case "$block" in
    *.file)
      read -r file line < "$block"
      tail -n +2 "$block" > "$work/$file"
      ;;
    *.example)
      read -r expected example_line < "$block"
      examples=$((examples + 1))
      script=$scratch/example.sh
      tail -n +2 "$block" > "$script"
      # Its own session, so that whatever it leaves running (a simulator) ends with it.
      (cd "$work" && exec setsid timeout 300 bash -e -o pipefail "$script" > "$scratch/example.out" 2> "$scratch/example.err") &
      pid=$!
      wait "$pid"
      status=$?
      # setsid made it the leader of its own process group: end what is left of the group.
      kill -KILL -- "-$pid" 2>/dev/null
      if [ "$status" -ne "$expected" ]; then
        fail "the example at line $example_line of the guide ended with exit status $status, expected $expected"
        echo "--- the example:" >&2; tail -n +2 "$block" >&2
        echo "--- its output:" >&2; cat "$scratch/example.out" >&2
        echo "--- its messages:" >&2; cat "$scratch/example.err" >&2
      fi
      ;;
    *.output) compare "$block" "$scratch/example.out" "output" ;;
    *.messages) compare "$block" "$scratch/example.err" "messages" ;;
  esac
done

if [ "$examples" -eq 0 ]; then
  echo "FAILED: the guide holds no example" >&2
  exit 1
fi
echo "$links links and $examples examples of the guide checked, $failures failed"
[ "$failures" -eq 0 ]
