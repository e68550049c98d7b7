#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, libFuzzer and the sanitizers into build-fuzz/ and
# runs each in turn for the given number of seconds, starting from its seeds in
# fuzz/corpus/<target>/. What a run finds is left in build-fuzz/findings/<target>/; the inputs
# it adds to the corpus stay in build-fuzz/corpus/<target>/ for the next run.
#
#   scripts/fuzz.sh                       every target, 60 seconds each
#   scripts/fuzz.sh 180 profile_fuzz      one target, three minutes
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
scripts/deps.sh clang libclang-rt-dev
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd)}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTV_FUZZ=ON >/dev/null
if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(cd fuzz && ls -- *_fuzz.cpp | sed 's/\.cpp$//')
fi
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

# The targets write their scratch files under TMPDIR: a memory file system spares the disk
# the flushes of every atomic replace.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  findings=build-fuzz/findings/$target
  mkdir -p "$corpus" "$findings"
  echo "== $target: $seconds s"
  if ! "build-fuzz/bin/$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$target"; then
    echo "== $target found a fault: see $findings/" >&2
    status=1
  fi
done
exit "$status"
