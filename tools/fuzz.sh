#!/usr/bin/env bash
# Builds every fuzz target with clang and runs each from a fixed seed, starting from the target's
# inputs under fuzz/seeds/<target>/ and what earlier runs added to its corpus, with the target's
# dictionary fuzz/dicts/<target>.dict and a time limit per input, so that hangs count as findings.
# Usage: tools/fuzz.sh [runs=N | seconds=N | merge] [target name filter]
#   runs=N      N inputs per target: the same inputs every time (test.sh uses this)
#   seconds=N   N seconds per target (default 10), for longer searches
#   merge       adds to fuzz/seeds/<target>/ the inputs of the corpus that reach code its seeds do
#               not: run after a long search, commit what it adds
# FUZZ_BUILD names another build folder (default build/fuzz); FUZZ_TIMEOUT the seconds an input
# may take (default 10). Findings are written to the build folder (crash-*, timeout-*).
set -euo pipefail
cd "$(dirname "$0")/.."
budget=${1:-seconds=10}
filter=${2:-}
case "$budget" in
  runs=*) limit=(-runs="${budget#runs=}") ;;
  seconds=*) limit=(-max_total_time="${budget#seconds=}") ;;
  merge) limit=(-merge=1) ;;
  *) echo "usage: $0 [runs=N | seconds=N | merge] [filter]" >&2; exit 2 ;;
esac
build=${FUZZ_BUILD:-build/fuzz}

source tools/launcher.sh
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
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
  options=(-seed=1 -timeout="${FUZZ_TIMEOUT:-10}" -artifact_prefix="$build/$name-")
  dict=fuzz/dicts/$name.dict
  [ -f "$dict" ] && options+=(-dict="$dict")
  if [ "$budget" = merge ]; then
    dirs=("$seeds" "$corpus")
  else
    dirs=("$corpus" "$seeds")
  fi
  # A crash, leak, sanitizer report or timeout ends the target with a non-zero status; grep
  # finding no line is no failure.
  status=0
  "$fuzzer" "${options[@]}" "${limit[@]}" -print_final_stats=1 "${dirs[@]}" 2>&1 \
    | grep -E '^(#[0-9]+[[:space:]]+DONE|MERGE-OUTER: [0-9]+ new|stat::number_of_executed_units|==[0-9]+== ?ERROR|SUMMARY|.*runtime error|.*Test unit written to)' \
    || status=${PIPESTATUS[0]}
  [ "$status" -eq 0 ] || { echo "$name failed (status $status): the input is the one written above"; exit 1; }
done
