#!/usr/bin/env bash
# Builds every fuzz target with clang and runs each from a fixed seed, starting from the target's
# inputs under fuzz/seeds/ and what earlier runs added to its corpus.
# Usage: tools/fuzz.sh [runs=N | seconds=N] [target name filter]
#   runs=N      N inputs per target: the same inputs every time (test.sh uses this)
#   seconds=N   N seconds per target (default 10), for longer searches
# FUZZ_BUILD names another build folder (default build/fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
budget=${1:-seconds=10}
filter=${2:-}
case "$budget" in
  runs=*) limit=(-runs="${budget#runs=}") ;;
  seconds=*) limit=(-max_total_time="${budget#seconds=}") ;;
  *) echo "usage: $0 [runs=N | seconds=N] [filter]" >&2; exit 2 ;;
esac
build=${FUZZ_BUILD:-build/fuzz}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEXEL_FUZZ=ON -DVEXEL_TESTS=OFF -DVEXEL_WERROR=ON > /dev/null
cmake --build "$build" --target fuzzers

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for fuzzer in "$build"/fuzz/*_fuzzer; do
  name=$(basename "$fuzzer")
  [[ -z "$filter" || "$name" == *"$filter"* ]] || continue
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  echo "== $name: $budget"
  seeds=fuzz/seeds/$name
  [ -d "$seeds" ] || { echo "$name has no seeds in $seeds"; exit 1; }
  "$fuzzer" -seed=1 "${limit[@]}" -print_final_stats=1 "$corpus" "$seeds" 2>&1 \
    | grep -E '^(stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)' || true
  [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "$name failed"; exit 1; }
done
