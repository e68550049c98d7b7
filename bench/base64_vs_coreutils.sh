#!/usr/bin/env bash
# Times the packet codec against coreutils base64 on the same 64 MiB of random bytes:
# encoding as 60-character lines, then decoding. Outputs are compared where they must agree
# (our lines end in CR LF, coreutils' in LF). Ratios below 1.0 mean ours is faster.
#   bench/base64_vs_coreutils.sh [BUILD_DIR] [MIB] [RUNS]
set -euo pipefail

build_dir=${1:-build}
mib=${2:-64}
runs=${3:-5}
tool=$build_dir/bin/packet_tool
[[ -x $tool ]] || { echo "no $tool: build the packet_tool target first" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/base64_vs_coreutils.XXXXXX")
trap 'rm -rf "$work"' EXIT
head -c $((mib << 20)) /dev/urandom >"$work/in.bin"

now() { date +%s%N; }

# best_of VAR CMD...: the fastest of $runs runs of CMD, in seconds, into VAR.
best_of() {
    local -n result=$1
    shift
    local best='' start elapsed
    for ((i = 0; i < runs; i++)); do
        start=$(now)
        "$@"
        elapsed=$(($(now) - start))
        [[ -z $best || $elapsed -lt $best ]] && best=$elapsed
    done
    result=$(awk -v ns="$best" 'BEGIN { printf "%.3f", ns / 1e9 }')
}

ours_encode() { rm -f "$work/ours.txt" && "$tool" encode "$work/in.bin" "$work/ours.txt"; }
theirs_encode() { base64 -w 60 "$work/in.bin" >"$work/theirs.txt"; }
ours_decode() { rm -f "$work/ours.bin" && "$tool" decode "$work/theirs.txt" "$work/ours.bin" >/dev/null; }
theirs_decode() { base64 -d "$work/theirs.txt" >"$work/theirs.bin"; }

best_of ours_enc ours_encode
best_of theirs_enc theirs_encode
tr -d '\r' <"$work/ours.txt" | cmp -s - "$work/theirs.txt" || { echo "encoded text differs" >&2; exit 1; }

# Both decoders read the same LF text; ours is checked on its own CR LF text too.
best_of ours_dec ours_decode
best_of theirs_dec theirs_decode
cmp -s "$work/ours.bin" "$work/in.bin" || { echo "our decoded bytes differ" >&2; exit 1; }
cmp -s "$work/theirs.bin" "$work/in.bin" || { echo "coreutils decoded bytes differ" >&2; exit 1; }
rm -f "$work/ours.bin"
"$tool" decode "$work/ours.txt" "$work/ours.bin" >/dev/null
cmp -s "$work/ours.bin" "$work/in.bin" || { echo "CR LF text decoded wrongly" >&2; exit 1; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "input: $mib MiB random bytes, best of $runs runs; outputs identical"
printf '%-8s %10s %12s %7s\n' step ours coreutils ratio
printf '%-8s %9ss %11ss %7s\n' encode "$ours_enc" "$theirs_enc" "$(ratio "$ours_enc" "$theirs_enc")"
printf '%-8s %9ss %11ss %7s\n' decode "$ours_dec" "$theirs_dec" "$(ratio "$ours_dec" "$theirs_dec")"
