#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (Release with assertions off unless BUILD_TYPE says otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
build_type=${BUILD_TYPE:-RelWithDebInfo}
# Objects compiled in another checkout of the tree are reused by ccache (when installed).
# Debug information would otherwise tie each object to the folder it was compiled in.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd)} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
cmake --build build -j "$(nproc)"
