#!/usr/bin/env bash
# Builds the libFuzzer targets (engine routines, GB18030 codec) with clang 14 under
# AddressSanitizer and UBSan, runs each one in turn and prints a table of executions, rate and
# findings per target.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]   each target for a bounded time
#   scripts/fuzz.sh --runs N [TARGET...]                each target for N executions
# SECONDS_PER_TARGET defaults to 60 (or $FUZZ_SECONDS); TARGET is one of text_to_int,
# record_contains, count_drawn_items, candidate_pool, gb18030 (all by default). The corpus grows in
# build-fuzz/corpus/ from run to run; a finding is saved in build-fuzz/findings/ and makes
# the script exit with 1. Replay one with: build-fuzz/TARGET_fuzzer FILE
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib.sh"
build=$root/build-fuzz
if [[ ${1:-} == --runs ]]; then
  limit=(-runs="${2:?fuzz: --runs needs a number}")
  shift 2
else
  limit=(-max_total_time="${1:-${FUZZ_SECONDS:-60}}")
  shift $(($# > 0 ? 1 : 0))
fi
targets=("$@")
((${#targets[@]})) || targets=(text_to_int record_contains count_drawn_items candidate_pool gb18030)

# The longest input worth mutating: a field's text is short, and a record of a kilobyte
# already holds every pattern the scans care about (the pool target builds long records
# from a few input bytes). Longer inputs only slow every execution down.
max_len() {
  case $1 in
    text_to_int) echo 64 ;;
    *) echo 1024 ;;
  esac
}

ensure_packages clang-14 libclang-rt-14-dev

cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" -j2 >/dev/null

mkdir -p "$build/findings" "$build/logs"
status=0
printf '%-18s %8s %8s %12s %10s %12s %6s %s\n' target seconds cpu-s executions exec/s exec/cpu-s edges findings
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  log=$build/logs/$target.log
  mkdir -p "$corpus"
  before=$(find "$build/findings" -name "$target-*" | wc -l)
  rc=0
  # Wall-clock and CPU seconds (user + system) of the run: on a busy machine the CPU rate
  # shows what the target itself costs.
  times=$( { TIMEFORMAT='%1R %1U %1S'; time "$build/${target}_fuzzer" "$corpus" -dict="$root/fuzz/record.dict" \
    "${limit[@]}" -max_len="$(max_len "$target")" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" >"$log" 2>&1 || echo "rc $?" >"$log.rc"; } 2>&1)
  if [[ -f $log.rc ]]; then rc=1; rm -f "$log.rc"; fi
  read -r took user sys <<<"$times"
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", u + s }')
  runs=$(grep -a 'stat::number_of_executed_units:' "$log" | awk '{ print $2 }' | tail -n1)
  findings=$(($(find "$build/findings" -name "$target-*" | wc -l) - before))
  if ((rc != 0)) && ((findings == 0)); then findings=1; fi  # a crash of the harness itself
  rate=$(awk -v n="${runs:-0}" -v t="$took" 'BEGIN { printf "%d", (t > 0 ? n / t : 0) }')
  cpurate=$(awk -v n="${runs:-0}" -v t="$cpu" 'BEGIN { printf "%d", (t > 0 ? n / t : 0) }')
  edges=$(grep -aoE 'DONE +cov: [0-9]+' "$log" | grep -oE '[0-9]+$' || true)
  printf '%-18s %8s %8s %12s %10s %12s %6s %s\n' "$target" "$took" "$cpu" "${runs:-?}" "$rate" "$cpurate" \
    "${edges:-?}" "$findings"
  if ((rc != 0)); then
    status=1
    grep -aE 'property broken:|ERROR|SUMMARY|Test unit written' "$log" | sed 's/^/  /' >&2
  fi
done
exit $status
