#!/usr/bin/env bash
# Starts the game twice at the same moment in one folder, pair after pair: each time exactly one
# must run on, while the other brings it to the front and ends by itself with code 0. Runs under
# SDL's dummy drivers unless SDL_VIDEODRIVER names another (with DISPLAY set, "x11").
# Usage: tools/one_instance_check.sh [build folder, default build/release] [pairs, default 200]
set -uo pipefail
build=$(realpath "${1:-build/release}")
pairs=${2:-200}
work=$(mktemp -d)
source "$(dirname "$0")/bounded.sh"
cp "$build/projects/zelvar/zelvar" "$build/projects/zelvar/game.dat" "$work/"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$work
unset VEXEL_DEVICE
running=()
# Each game runs under timeout in a process group of its own, which the kill takes whole.
cleanup() {
  for pid in "${running[@]}"; do kill -KILL -- "-$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to 20 seconds for one of the two games to end; its pid in $ended, the other's in $other.
one_ends() {
  ended= other=
  for _ in $(seq 2000); do
    if ! kill -0 "$1" 2>/dev/null; then ended=$1 other=$2; return 0; fi
    if ! kill -0 "$2" 2>/dev/null; then ended=$2 other=$1; return 0; fi
    sleep 0.01
  done
  return 1
}

failures=0
for ((pair = 1; pair <= pairs; pair++)); do
  (exec_game "$work/zelvar" 2>>"$work/errors") &
  first=$!
  (exec_game "$work/zelvar" 2>>"$work/errors") &
  second=$!
  running=("$first" "$second")
  problem=
  if ! one_ends "$first" "$second"; then
    problem="both games run"
  else
    reap "$ended"
    sleep 0.5
    if [ "$code" -ne 0 ]; then
      problem="the start that gave way ended with code $code"
    elif ! kill -0 "$other" 2>/dev/null; then
      problem="no game runs"
    fi
  fi
  # A game that ignores the request to end gets SIGKILL from its timeout 5 s later.
  for pid in "${running[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${running[@]}"; do wait "$pid" 2>/dev/null; done
  running=()
  if [ -n "$problem" ]; then
    failures=$((failures + 1))
    echo "one instance check: pair $pair: $problem" >&2
  fi
done
if [ -s "$work/errors" ]; then
  echo "one instance check: the games wrote on standard error:" >&2
  head -20 "$work/errors" >&2
  failures=$((failures + 1))
fi
echo "one instance check: $pairs pairs, $failures failures"
[ "$failures" -eq 0 ]
