#!/usr/bin/env bash
# Plays a release build once in a real X window (Xvfb), as a user would: start, the menus, a
# level, another window taking the focus and giving it back, a second start in the same folder,
# the window destroyed from outside, a damaged game.dat with its message centred over the
# window and no picture of it left beside it, and the X server going away under a running game
# and under that message. Stops at the first step that misbehaves.
# Usage: tools/window_check.sh [build folder, default build/release]
set -euo pipefail
build=$(realpath "${1:-build/release}")
source "$(dirname "$0")/xvfb_session.sh"
# With the X server's state and the last game's output, which tell a failure's cause.
fail() {
  echo "window check: $*" >&2
  [ -z "${output:-}" ] || failure_cause "$output" >&2
  exit 1
}
trap 'fail "stopped: a call did not finish in time"' USR1
step() { echo "window check: $*"; }
# The outside tools, each call bounded.
x() { bounded "$tool_limit" "$@"; }

screen() { x import -window root rgb:- | md5sum; }
# The game's window, once it shows.
find_window() {
  timeout -k 5 60 xdotool search --sync --onlyvisible --name 'Zelvar Ondel' >/dev/null ||
    fail "no window within 60 s"
  sleep 2  # the first window may make way for one that suits the renderer
  window=$(x xdotool search --onlyvisible --name 'Zelvar Ondel' | tail -1)
}
# The game that ended did so cleanly (code 0, no X error), saving the settings after $work/closing.
ended_cleanly() {
  [ "$code" -eq 0 ] || fail "the game ended with code $code"
  ! grep -aq "X Error" "$work/game/err" || fail "an X error: $(grep -a -A2 "X Error" "$work/game/err")"
  [ "$work/game/rms/CFG" -nt "$work/closing" ] || fail "the settings were not saved on the way out"
}
# Runs the game in folder $1 in the background; its pid in $game, its output in $1/err ($output).
start() {
  output=$1/err
  start_game "$1"
}
# Presses each key given, a second apart, and expects the picture to change with each. With
# $typed set they go wherever the keyboard is, as a user's do, not straight to the window.
keys() {
  for key in "$@"; do
    local before
    before=$(screen)
    if [ -n "${typed:-}" ]; then x xdotool key "$key"; else x xdotool key --window "$window" "$key"; fi
    changes_from "$before" || fail "the key $key changed nothing"
  done
}
# Whether the picture differs from $1 a second on, or within ten: a loaded machine is slow to show it.
changes_from() {
  sleep 1
  for _ in $(seq 20); do
    [ "$(screen)" != "$1" ] && return 0
    sleep 0.5
  done
  return 1
}
moving() { changes_from "$(screen)"; }
# Where window $1 stands on the screen: its left, top, width and height.
area() {
  x xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} END {printf "%d %d %d %d\n", x, y, w, h}'
}
# The centre of window $1 on the screen.
centre() { area "$1" | awk '{printf "%d %d\n", $1 + $3 / 2, $2 + $4 / 2}'; }
# How many pixels of the game's window $1 beside the box $2 show the box's own colour: a picture
# of the box left where it stood before it was moved, which the game, waiting for the box, does
# not paint over.
stale_box_pixels() {
  local shot=$work/screen.png gx gy gw gh bx by bw bh colour
  x import -window root "$shot"
  read -r gx gy gw gh < <(area "$1")
  read -r bx by bw bh < <(area "$2")
  colour=$(x convert "$shot" -format "%[pixel:p{$((bx + 2)),$((by + 2))}]" info:)
  x convert "$shot" -fill black -draw "rectangle $bx,$by $((bx + bw - 1)),$((by + bh - 1))" \
    -crop "${gw}x${gh}+${gx}+${gy}" +repage -fill black +opaque "$colour" \
    -fill white -opaque "$colour" -format "%[fx:round(mean * w * h)]" info:
}
# The message box SDL shows, once it does; its window in $box.
find_box() {
  box=
  for _ in $(seq 100); do
    # A box made by SDL has no class, which xdotool's search passes over.
    box=$(x xwininfo -root -children | awk '/^ +0x/ && $2 ~ /^"/ && $2 != "\"Zelvar" {print $1; exit}')
    [ -n "$box" ] && return 0
    sleep 0.2
  done
  fail "no message shown for damaged data"
}
# Waits up to $2 seconds for process $1 to end; its exit code in $code.
ends() {
  for _ in $(seq $(($2 * 10))); do
    kill -0 "$1" 2>/dev/null || { reap "$1"; return 0; }
    sleep 0.1
  done
  return 1
}

mkdir "$work/game"
cp "$build/projects/zelvar/zelvar" "$build/projects/zelvar/game.dat" "$work/game/"
start "$work/game"
first=$game
find_window

step "menus: language, start message, sound, main menu, new game, the first level"
keys Return Return F1 Return Return
keys Return
moving || fail "the level does not run"

step "focus: another window takes it and gives it back"
xmessage -geometry 200x60+0+0 "another window" 2>/dev/null &
message=$!
pids+=("$message")
other=$(timeout -k 5 30 xdotool search --sync --class xmessage | head -1) ||
  fail "no other window within 30 s"
x xdotool windowfocus "$other"
sleep 1
away=$(screen)
x xdotool windowfocus "$window"
sleep 1
[ "$(screen)" != "$away" ] || fail "the window did not repaint when the focus came back"
keys Down
kill "$message"

step "a second start in the same folder ends and leaves the first running, with the keyboard"
start "$work/game"
second=$game
ends "$second" 10 || fail "the second start keeps running"
x xdotool search --name 'Zelvar Ondel' >/dev/null || fail "the first window is gone"
typed=1 keys Down

step "the window destroyed from outside ends the game cleanly"
touch "$work/closing"
x xdotool windowclose "$window"
ends "$first" 10 || fail "the game keeps running without its window"
ended_cleanly

step "a damaged game.dat shows a message and ends with an error code"
mkdir "$work/damaged"
cp "$work/game/zelvar" "$work/damaged/"
head -c 100000 "$work/game/game.dat" >"$work/damaged/game.dat"
start "$work/damaged"
find_box
# SDL places the box off the window by the window's own offset; the game puts it over the
# window's centre.
game_window=$(x xwininfo -root -children | awk '/"Zelvar Ondel"/ {print $1; exit}')
centred=
for _ in $(seq 30); do
  read -r gx gy < <(centre "$game_window")
  read -r bx by < <(centre "$box")
  if [ $(((gx - bx) * (gx - bx))) -le 1 ] && [ $(((gy - by) * (gy - by))) -le 1 ]; then centred=1; break; fi
  sleep 0.1
done
[ -n "$centred" ] || fail "the message box is centred at $bx,$by, the game's window at $gx,$gy"
# The game's picture goes back under the box just after the box moves.
for _ in $(seq 10); do
  stale=$(stale_box_pixels "$game_window" "$box")
  [ "$stale" -le 100 ] && break
  sleep 0.1
done
[ "$stale" -le 100 ] || fail "$stale pixels of the game's window beside the message show the box"
x xdotool key --window "$box" Return
ends "$game" 10 || fail "the program keeps running after the message"
[ "$code" -ne 0 ] || fail "damaged data ended with code 0"

step "the X server going away (the session ends) ends a running game cleanly"
start "$work/game"
find_window
keys Return
touch "$work/closing"
kill "$server"
ends "$game" 10 || fail "the game keeps running without its X server"
ended_cleanly

# Whether the game noticed the loss before its teardown was a matter of timing: a few tries.
step "the X server going away under the damaged-data message ends the game with code 1"
damaged=$work/damaged
for try in 1 2 3 4 5 6 7 8; do
  (
    source "$(dirname "$0")/xvfb_session.sh"
    start "$damaged"
    find_box
    kill "$server"
    ends "$game" 5 || fail "try $try: the game keeps running without its X server"
    [ "$code" -eq 1 ] || fail "try $try: the game ended with code $code: $(tail -3 "$damaged/err")"
  )
done
step "passed"
