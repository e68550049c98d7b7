#!/usr/bin/env bash
# Runs every benchmark program and comparison script against the build in build/ (or $1).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j "$(nproc)"
for program in "$build"/bin/*_bench; do
  echo "== $(basename "$program")"
  "$program"
done
echo "== base64 against coreutils"
bench/base64_vs_coreutils.sh "$build"
echo "== sessions end to end"
bench/session_e2e.sh "$build"
