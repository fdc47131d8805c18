# Sourced by the checks that play the game in a real window: a work folder, an Xvfb server of its
# own as DISPLAY (its pid in $server), no sound device, and on exit every process in `pids`
# ended and the folder removed.
work=$(mktemp -d)
pids=()
# A game stuck on its way out ignores the first request to end; it must not outlive the check.
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  sleep 1
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
pids+=("$server")
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display") SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$work
unset SDL_VIDEODRIVER
