#!/usr/bin/env bash
# Configures and builds everything into build/ (extra arguments go to cmake).
# BRAIDOR_TARGETS, when set, names the targets to build instead of all of them;
# BRAIDOR_BUILD_DIR another build folder than build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
launcher=()
if command -v ccache >/dev/null 2>&1; then
  # Paths relative to the checkout, so that several checkouts share one cache.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  # Lets the cache serve files compiled with a precompiled header.
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
build_dir=${BRAIDOR_BUILD_DIR:-build}
# Line tables rather than full debug information: a clean build takes a fifth
# less time and backtraces still name files and lines (pass your own
# -DCMAKE_CXX_FLAGS_RELWITHDEBINFO for more).
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
  "${launcher[@]}" "$@" >/dev/null
targets=()
for t in ${BRAIDOR_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
