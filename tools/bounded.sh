# Sourced by the checks. Every outside call that can wait runs with a bound: one that hangs (import
# of a window that has just gone waits for ever, holding the X server grabbed) or one a busy machine
# starves then fails the check by name instead of holding it, and ./test.sh with it, for ever.
tool_limit=30  # seconds for one call of a tool: import, xdotool, xwininfo, convert, ...
game_limit=300 # seconds for a whole run of the game
check=$(basename "$0" .sh | tr _ ' ')

# Runs "$@" for at most $1 seconds, then ends it with SIGTERM and, 5 s later, SIGKILL. Past the
# bound it names the call on standard error and in $work/overran, signals USR1 to the check (from
# whatever subshell it ran in; unless the check traps USR1 itself, it then fails) and returns 124;
# otherwise it returns the call's own status.
bounded() {
  local limit=$1 status=0
  shift
  timeout -k 5 "$limit" "$@" || status=$?
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "$* did not finish within $limit s" | tee "$work/overran" | sed "s/^/$check: /" >&2
    kill -USR1 $$
    return 124
  fi
  return "$status"
}
trap 'exit 1' USR1

# Runs the game, replacing the calling subshell so that its pid is the game's bound: timeout passes
# the signals it gets on to the game, and a game that ignores SIGTERM gets SIGKILL 5 s later.
exec_game() { exec timeout -k 5 "$game_limit" "$@"; }

# Waits for the game with pid $1, which has ended; its status in $code, named on standard error
# when it is the bound's.
reap() {
  code=0
  wait "$1" || code=$?
  [ "$code" -ne 124 ] || echo "$check: the game did not finish within $game_limit s" >&2
}
