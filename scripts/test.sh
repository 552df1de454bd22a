#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (window tests offscreen).
#   --sanitize  builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer
#               into build-sanitize/ and runs them there; any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build
cmake_args=()
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-sanitize
  flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  # No optimisation and line tables only: compiling with the sanitizers at -O1
  # costs more than twice as much, and the suite runs quickly either way;
  # stack traces still name files and lines.
  cmake_args=(-DBRAIDOR_BENCH=OFF "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_EXE_LINKER_FLAGS=$flags"
              "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -g1")
  # Not strict_string_checks: the X11 keyboard library hands strndup buffers
  # without a terminating zero, which is allowed and which that check reports.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:halt_on_error=1:detect_leaks=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
elif [ -n "${1:-}" ]; then
  echo "usage: scripts/test.sh [--sanitize]" >&2
  exit 2
fi
BRAIDOR_BUILD_DIR=$build_dir bash scripts/build.sh "${cmake_args[@]}"
bash scripts/install-validators.sh "$build_dir/validators"
export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
