#!/usr/bin/env bash
# Builds the tree with clang into build-clang/ and runs every test there: the code must not
# depend on one compiler.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh clang
cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-clang -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-clang --output-on-failure -j "$(nproc)" --timeout 300
