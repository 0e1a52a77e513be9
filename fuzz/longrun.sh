#!/usr/bin/env bash
# Long fuzz runs: each target in turn with several workers, until about ten
# million executions or ten minutes, whichever comes first.
#   fuzz/longrun.sh [build-dir] [workers] [target...]
# The build dir is a RYTMO_FUZZ=ON build (default build-fuzz). Corpora grow
# in <build-dir>/longrun/<target>/corpus; crashes land beside them. Prints
# one line per target: executions, wall time, crashes.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-fuzz}" && pwd)
workers=${2:-12}
shift 2 2>/dev/null || shift $#
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(dates personline textutils textdecode scoreimport settings
                                      correlationfile tabletext)
goal=${RYTMO_FUZZ_GOAL:-10500000}
seconds=${RYTMO_FUZZ_SECONDS:-600}
declare -A maxlen=([settings]=8192 [correlationfile]=4096 [tabletext]=4096 [scoreimport]=8192
                   [textdecode]=4096 [dates]=64 [textutils]=256 [personline]=128)
# Files go to memory, not disk; no allocation stacks (they cost a third of
# the time): a crash is re-run from its saved input with full reports.
# A worker stopped by the time cap may leave its scratch directory behind:
# all of them go in one folder of this run, removed at the end.
scratch=$(mktemp -d /dev/shm/rytmo-longrun-XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch ASAN_OPTIONS=malloc_context_size=0:detect_leaks=1
export TZ=Asia/Tokyo LC_ALL=C.UTF-8 LANG=C.UTF-8

for t in "${targets[@]}"; do
    dir=$build/longrun/$t
    rm -rf "$dir/logs"
    mkdir -p "$dir/corpus" "$dir/logs" "$dir/crashes"
    start=$(date +%s)
    (cd "$dir/logs" && "$build/fuzz/fuzz_$t" -jobs="$workers" -workers="$workers" \
        -runs=$(( (goal + workers - 1) / workers )) -max_total_time="$seconds" \
        -max_len="${maxlen[$t]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$dir/crashes/" "$dir/corpus" "$root/fuzz/corpus/$t" >/dev/null 2>&1)
    wall=$(( $(date +%s) - start ))
    runs=$(cat "$dir"/logs/fuzz-*.log | awk '/stat::number_of_executed_units/ {s += $2} END {print s + 0}')
    crashes=$(find "$dir/crashes" -type f | wc -l)
    corpus=$(find "$dir/corpus" -type f | wc -l)
    echo "$t executions=$runs wall=${wall}s workers=$workers corpus=$corpus crashes=$crashes"
done
