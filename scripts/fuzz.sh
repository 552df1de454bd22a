#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs them.
#   scripts/fuzz.sh SECONDS [TARGET...]
# Runs each named target (every target when none is named) for SECONDS,
# BRAIDOR_FUZZ_JOBS targets at a time (default 1). Each target keeps its
# corpus in build-fuzz/corpus/<target> (seeded with small valid inputs made
# from tests/data and the core's own writers) and writes what it finds to
# build-fuzz/findings/<target>/; its libFuzzer output is in
# build-fuzz/logs/<target>.log. At the end a table gives, per target, the
# executions of this run and the findings it wrote. The exit status is 1
# when anything was found. Not part of the test run.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift
build=${BRAIDOR_FUZZ_BUILD:-build-fuzz}
jobs=${BRAIDOR_FUZZ_JOBS:-1}

# libFuzzer's runtime comes with Debian's compiler-rt package.
if ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  echo "Installing libclang-rt-14-dev (libFuzzer)"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends libclang-rt-14-dev
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  "${launcher[@]}" -DBRAIDOR_FUZZ=ON -DBRAIDOR_UI=OFF -DBRAIDOR_TESTS=OFF -DBRAIDOR_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_targets --parallel "${BRAIDOR_JOBS:-2}"

# Every target listed in fuzz/CMakeLists.txt.
mapfile -t all_targets < <(sed -n '/^set(BRAIDOR_FUZZ_TARGETS/,/^)/{/^  /s/^ *//p}' fuzz/CMakeLists.txt)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")
for target in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/$target" ]; then
    echo "no fuzz target $target (targets: ${all_targets[*]})" >&2
    exit 2
  fi
done

mkdir -p "$build/corpus" "$build/findings" "$build/logs"
"$build/fuzz/fuzz_seeds" "$PWD" "$build/corpus"

run_target() {
  local target=$1
  local findings="$build/findings/$target"
  mkdir -p "$findings" "$build/corpus/$target"
  touch "$findings/.run-start"
  echo "fuzzing $target for $seconds s"
  # A finding stops the target; its input is kept in findings/<target>/.
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$build/corpus/$target" \
    >"$build/logs/$target.log" 2>&1 || true
}

for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$target" &
done
wait

found_any=0
printf '%-22s %14s %9s\n' target runs findings
for target in "${targets[@]}"; do
  findings="$build/findings/$target"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$target.log" | tail -n 1)
  # Without final stats (a finding), the last status line's count.
  [ -z "$runs" ] && runs=$(sed -n 's/^#\([0-9][0-9]*\).*/\1/p' "$build/logs/$target.log" | tail -n 1)
  count=$(find "$findings" -maxdepth 1 -type f ! -name '.run-start' -newer "$findings/.run-start" | wc -l)
  [ "$count" -gt 0 ] && found_any=1
  printf '%-22s %14s %9s\n' "$target" "${runs:-?}" "$count"
done
if [ "$found_any" -ne 0 ]; then
  echo "findings: see $build/findings/<target>/ and $build/logs/<target>.log" >&2
  exit 1
fi
