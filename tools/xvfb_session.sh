# Sourced by the checks that play the game in a real window: a work folder, an Xvfb server of its
# own as DISPLAY (its pid in $server), no sound device, and on exit every process in `pids`
# ended and the folder removed.
work=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/bounded.sh"
pids=()
# A game stuck on its way out ignores the first request to end; it must not outlive the check. A
# game runs under timeout in a process group of its own, which the hard kill takes whole.
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  sleep 1
  for pid in "${pids[@]}"; do kill -KILL -- "-$pid" "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Whether the check's X server still runs, for a failure's report.
server_state() {
  if kill -0 "$server" 2>/dev/null; then echo "Xvfb is running"; else echo "Xvfb has ended"; fi
}

# Why a game failed, for its report: the state of the X server and the last lines the game wrote
# to $1 (its standard error), whole.
failure_cause() {
  echo "  $(server_state); the game's last output:"
  if [ -s "$1" ]; then tail -8 "$1" | sed 's/^/  | /'; else echo "  (none)"; fi
}

# Without -noreset the server starts afresh each time its last client leaves, and turns away
# whatever connects meanwhile: the next game, or one of the check's own tools.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.err" &
server=$!
pids+=("$server")
for _ in $(seq 600); do
  [ -s "$work/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "$check: Xvfb gave no display number within 60 s ($(server_state)); its last output:" >&2
  tail -5 "$work/xvfb.err" >&2
  exit 1
fi
export DISPLAY=:$(cat "$work/display") SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$work
unset SDL_VIDEODRIVER

# Starts the game in folder $1 in the background, bounded; its pid in $game (and in $pids), its
# standard error in $1/err.
start_game() {
  (cd "$1" && exec_game ./zelvar 2>err) &
  game=$!
  pids+=("$game")
}
