#!/bin/bash
# The game program in a real window under Xvfb, at every device, against a peer SDL breakout game
# (Debian's lbreakout2, windowed 640x480, its defaults) in the same run: CPU while the main menu
# is held, CPU while playing with scripted keys, peak resident size, the CPU spent up to the
# main menu with the screens that wait for the player left out, and how often the main thread
# woke up while the menu was held.
#
#   bench/window_bench.sh [build-dir]      (default build/release, a Release tree)
#   RUNS=3 MENU_SECONDS=30 PLAY_SECONDS=30 DISPLAY_NUMBER=97 DEVICES="pocketpc ..." bench/window_bench.sh
#
# A screen counts as shown once the window's pixels stay unchanged for SETTLE_MS (or, for a
# waiting screen with a moving background, the program stays quiet as long); the CPU spent while
# it waits for a key is not start-up. The game's main menu moves all the time: its start
# is its first picture. Sound goes to SDL's dummy driver for both games.
set -u

build=${1:-build/release}
runs=${RUNS:-3}
menuSeconds=${MENU_SECONDS:-30}
playSeconds=${PLAY_SECONDS:-30}
display=:${DISPLAY_NUMBER:-97}
devices=${DEVICES:-pocketpc pocketpc-vga smartphone}
settleMs=${SETTLE_MS:-600}
quietPercent=${QUIET_PERCENT:-40}
# A key that changed nothing by then is pressed again.
retryMs=${RETRY_MS:-3000}
# Language, start message and sound prompt wait for a key before the main menu.
waitingScreens=${WAITING_SCREENS:-3}
program=$build/projects/zelvar/zelvar
peer=/usr/games/lbreakout2

"$(dirname "$0")/../tools/setup.sh" xvfb xdotool lbreakout2 || exit 1
[ -x "$program" ] || { echo "no program at $program: build a Release tree first" >&2; exit 1; }

work=$(mktemp -d)
Xvfb "$display" -screen 0 1024x768x24 -fbdir "$work" -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -e "$work/Xvfb_screen0" ] && break; sleep 0.1; done
[ -e "$work/Xvfb_screen0" ] || { echo "Xvfb did not start on $display" >&2; exit 1; }
export DISPLAY=$display SDL_AUDIODRIVER=dummy
clockTick=$(getconf CLK_TCK)

nowMs() { echo $(($(date +%s%N) / 1000000)); }
screenHash() { cksum <"$work/Xvfb_screen0" | cut -d' ' -f1; }
# CPU time of a live process in nanoseconds, from its threads' scheduler counters.
cpuNs() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'; }
# CPU time in clock ticks, with the threads that have ended.
cpuTicks() { awk '{ print $14 + $15 }' /proc/"$1"/stat 2>/dev/null; }
peakKb() { awk '/^VmHWM/ { print $2 }' /proc/"$1"/status 2>/dev/null; }
# Times the main thread was switched out: each sleep or wait that ends is one.
switches() { awk '/ctxt_switches/ { s += $2 } END { print s + 0 }' /proc/"$1"/task/"$1"/status 2>/dev/null; }
key() { xdotool key --delay 40 "$@" >/dev/null 2>&1; }

focus() {
  local window
  window=$(xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -1)
  [ -n "$window" ] && xdotool windowfocus --sync "$window" >/dev/null 2>&1
}

# Presses Return on each of `waits` screens once it is shown, then waits for the screen after
# them: its first picture (`first`) or its settled picture (`settled`, for a menu that fades
# in). A screen is shown once its pixels settle or, for a waiting screen whose background moves,
# once the program has been quiet (below QUIET_PERCENT of a core) for as long. Prints the CPU
# milliseconds spent until then, the time on the waiting screens left out: from each one's
# settled picture or the start of its quiet to the key, and to the key again where one went
# unseen.
startUpCpu() {
  local pid=$1 waits=$2 end=$3 waited=0 pressed=0 pressedAt=0 pressCpu=0
  local empty hash last lastChange lastCpu now cpu quietSince quietCpu quiet=0
  empty=$(screenHash); last=$empty; lastChange=$(nowMs); lastCpu=$(cpuNs "$pid")
  quietSince=$lastChange; quietCpu=$lastCpu
  while kill -0 "$pid" 2>/dev/null; do
    sleep 0.02
    hash=$(screenHash); now=$(nowMs); cpu=$(cpuNs "$pid")
    # Quiet is judged over whole windows of SETTLE_MS: one busy step must not restart it.
    if ((now - quietSince >= settleMs)); then
      if (((cpu - quietCpu) * 100 > quietPercent * (now - quietSince) * 1000000)); then
        quietSince=$now; quietCpu=$cpu; quiet=0
      else
        quiet=1
      fi
    fi
    if [ "$hash" != "$last" ]; then
      if ((pressed && waits == 0)) && [ "$end" = first ]; then
        echo $(((cpu - waited) / 1000000))
        return
      fi
      pressed=0; last=$hash; lastChange=$now; lastCpu=$cpu
    fi
    if ((pressed)); then
      if ((now - pressedAt >= retryMs)); then
        waited=$((waited + cpu - pressCpu))
        # The window may have lost the keyboard since.
        focus "$pid"
        key Return
        pressedAt=$(nowMs); pressCpu=$(cpuNs "$pid"); quietSince=$pressedAt; quietCpu=$pressCpu
        quiet=0
      fi
    elif [ "$hash" != "$empty" ] && { ((now - lastChange >= settleMs)) ||
      ((waits > 0 && quiet)); }; then
      if ((waits == 0)); then
        echo $(((lastCpu - waited) / 1000000))
        return
      fi
      local shownCpu=$lastCpu
      ((now - lastChange < settleMs)) && shownCpu=$quietCpu
      focus "$pid"
      waited=$((waited + $(cpuNs "$pid") - shownCpu))
      key Return
      waits=$((waits - 1)); pressed=1; pressedAt=$(nowMs); pressCpu=$(cpuNs "$pid")
      quietSince=$pressedAt; quietCpu=$pressCpu; quiet=0
    fi
  done
  echo -1
}

# Percent of a core over `seconds`, while `driver` presses keys (or nothing).
cpuPercent() {
  local pid=$1 seconds=$2 driver=$3 before start after end
  before=$(cpuTicks "$pid"); start=$(nowMs)
  "$driver" "$seconds"
  after=$(cpuTicks "$pid"); end=$(nowMs)
  awk -v t=$((after - before)) -v hz="$clockTick" -v ms=$((end - start)) \
    'BEGIN { printf "%.1f", 100 * t / hz / (ms / 1000) }'
}

idle() { sleep "$1"; }

# The paddle swings left and right and fire (space in both games) is pressed now and then,
# which also launches the ball again after a loss.
swing() {
  local until=$(($(nowMs) + $1 * 1000)) i=0
  while (($(nowMs) < until)); do
    local side=Left
    ((i % 2)) && side=Right
    xdotool keydown "$side" sleep 0.35 keyup "$side" >/dev/null 2>&1
    ((i % 4 == 0)) && key space
    i=$((i + 1))
  done
}

# Starts a game from the main menu: new game, first world, first level.
enterPlayOwn() { key Return; sleep 1; key Return; sleep 1; key Return; sleep 1.5; key Return; }
# The peer's menu takes the mouse: "Local Game", then "Start Original Set" (its window sits at
# the screen's corner, as there is no window manager).
enterPlayPeer() {
  xdotool mousemove 181 270 sleep 0.3 click 1 sleep 1 mousemove 181 279 sleep 0.3 click 1 >/dev/null 2>&1
  sleep 3
}

# One program's figures: start-up CPU ms, menu CPU %, play CPU %, peak RSS MB, menu wake-ups a
# second.
measure() {
  local waits=$1 end=$2 enter=$3
  shift 3
  "$@" >/dev/null 2>&1 &
  local pid=$!
  local startup menu play peak switched since wakes
  startup=$(startUpCpu "$pid" "$waits" "$end")
  focus "$pid"
  switched=$(switches "$pid"); since=$(nowMs)
  menu=$(cpuPercent "$pid" "$menuSeconds" idle)
  wakes=$(awk -v n=$(($(switches "$pid") - switched)) -v ms=$(($(nowMs) - since)) \
    'BEGIN { printf "%.0f", n / (ms / 1000) }')
  "$enter"
  sleep 1
  play=$(cpuPercent "$pid" "$playSeconds" swing)
  peak=$(peakKb "$pid")
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  printf '%s %s %s %s %s\n' "$startup" "$menu" "$play" \
    "$(awk -v kb="${peak:-0}" 'BEGIN { printf "%.1f", kb / 1024 }')" "$wakes"
}

ownRun() {
  local folder
  folder=$(mktemp -d -p "$work")
  cp "$program" "$build/projects/zelvar/game.dat" "$folder/"
  VEXEL_DEVICE=$1 measure "$waitingScreens" first enterPlayOwn "$folder/zelvar"
}

peerRun() {
  # A fresh home: the peer starts with its defaults (windowed 640x480).
  HOME=$(mktemp -d -p "$work") measure 0 settled enterPlayPeer "$peer"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
results=$work/results
for run in $(seq "$runs"); do
  echo "run $run: peer $(peerRun | tee -a "$results.peer" | tr '\n' ' ')"
  for device in $devices; do
    echo "run $run: $device $(ownRun "$device" | tee -a "$results.$device" | tr '\n' ' ')"
  done
  # Same-run ratios against this run's peer.
  peerLine=$(tail -1 "$results.peer")
  for device in $devices; do
    paste -d' ' <(tail -1 "$results.$device") <(echo "$peerLine") >>"$results.ratio.$device"
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { awk -v c="$2" '{ print $c }' "$1" | median; }
ratio() { awk -v a="$2" -v b="$3" '{ print $a / $b }' "$1" | median; }

echo
printf '%-14s %16s %14s %14s %14s %14s %12s %12s\n' "median of $runs" "start-up CPU ms" "menu CPU %" \
  "play CPU %" "peak RSS MB" "menu wakes/s" "menu/peer" "play/peer"
# A result line holds five figures: in a ratio line the peer's start at the sixth.
figures() { local c; for c in 1 2 3 4 5; do printf ' %s' "$(column "$1" "$c")"; done; }
printf '%-14s %16s %14s %14s %14s %14s\n' peer $(figures "$results.peer")
for device in $devices; do
  printf '%-14s %16s %14s %14s %14s %14s %12.2f %12.2f\n' "$device" $(figures "$results.$device") \
    "$(ratio "$results.ratio.$device" 2 7)" "$(ratio "$results.ratio.$device" 3 8)"
done
echo "targets: menu and play CPU <= 0.5x the peer's, peak RSS <= 32 MB, start-up CPU <= 150 ms"
