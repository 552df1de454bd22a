#!/usr/bin/env bash
# Builds the M-Bus telegram fuzz target with clang and libFuzzer and runs it.
#   scripts/fuzz-mbus.sh SECONDS [libFuzzer options...]
# Seeds are the telegrams of the shared corpus when it is beside the checkout.
# Findings are written to build-fuzz/findings/; the exit status is libFuzzer's
# (0 when nothing was found). Not part of the test run.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS [libFuzzer options...]" >&2
  exit 2
fi
seconds=$1
shift
build=${BRAIDOR_FUZZ_BUILD:-build-fuzz}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRAIDOR_FUZZ=ON \
  -DBRAIDOR_UI=OFF -DBRAIDOR_TESTS=OFF -DBRAIDOR_BENCH=OFF >/dev/null
cmake --build "$build" --target mbus_decode_fuzz -j "${BRAIDOR_JOBS:-2}"

corpus="$build/fuzz-corpus/mbus"
findings="$build/findings"
mkdir -p "$corpus" "$findings"
shared=../shared/mbus-corpus
if [ -d "$shared" ]; then
  for hex in "$shared"/*/*.hex; do
    name=$(basename "$(dirname "$hex")")-$(basename "$hex" .hex)
    perl -0777 -ne 's/\s+//g; print pack("H*", $_)' "$hex" >"$corpus/$name"
  done
fi

exec "$build/fuzz/mbus_decode_fuzz" -max_total_time="$seconds" -max_len=512 \
  -artifact_prefix="$findings/" -print_final_stats=1 "$@" "$corpus"
