#!/usr/bin/env bash
# Damages the entries of a copy of game.dat one at a time and plays a release build on each in a
# real window under Xvfb at one device, as a user would: the language and the start message, the
# sound question, the main menu's pages (high scores, help, about) and a new game into its first
# level. The damages: "flip" (a byte of the entry's stored data), "crc" (a wrong CRC), "remove";
# asked for by name only: "junk" (2,000 random bytes with their own CRC), "header" (the entry's
# local header signature) and "record" (its directory record pointing at the previous entry's
# local header).
# Each run must either go the whole way and look as the good file's run does at every checkpoint
# (the entry is not read on that path; a removed entry the data set may lack is listed when a
# checkpoint looks different), or end with code 1 and a message naming game.dat and that entry; a
# sound may instead be named in a message while the game goes on. No run may hang. Prints a line
# per run and ends non-zero when a run misbehaves.
# Usage: tools/damage_check.sh [build folder, default build/release] [entry[:damage] ...]
# Without entries every entry of game.dat is damaged in turn; an entry without ":damage" gets all
# three. VEXEL_DEVICE picks the device (default pocketpc).
set -euo pipefail
build=$(realpath "${1:-build/release}")
shift $(($# > 0 ? 1 : 0))
source "$(dirname "$0")/xvfb_session.sh"

export VEXEL_DEVICE=${VEXEL_DEVICE:-pocketpc}
# The device's resolution file: without it the game shows its refusal page and ends.
case ${VEXEL_DEVICE,,} in
  pocketpc-vga) screen_file=480x640.dat ;;
  smartphone) screen_file=176x220.dat ;;
  *) screen_file=240x320.dat ;;
esac

# Writes to $2 the archive $1 with entry $3 damaged as $4 says; with only $1, lists its entries.
archive() {
  python3 - "$@" <<'EOF'
import random, struct, sys, zipfile
source = zipfile.ZipFile(sys.argv[1])
if len(sys.argv) == 2:
    print('\n'.join(source.namelist()))
    sys.exit(0)
target, entry, damage = sys.argv[2:5]
if damage in ('remove', 'junk'):
    with zipfile.ZipFile(target, 'w') as out:
        for info in source.infolist():
            if info.filename != entry:
                out.writestr(info, source.read(info.filename))
            elif damage == 'junk':
                out.writestr(info, random.Random(1).randbytes(2000))
    sys.exit(0)
data = bytearray(open(sys.argv[1], 'rb').read())
info = source.getinfo(entry)
header = info.header_offset
name_length, extra_length = struct.unpack_from('<HH', data, header + 26)

def central_record(name):
    at = source.start_dir
    while data[at:at + 4] == b'PK\x01\x02':
        length, extra, comment = struct.unpack_from('<HHH', data, at + 28)
        if data[at + 46:at + 46 + length] == name.encode():
            return at
        at += 46 + length + extra + comment
    sys.exit('no directory record: ' + name)

if damage == 'flip':
    data[header + 30 + name_length + extra_length + info.compress_size // 2] ^= 0xFF
elif damage == 'crc':
    # The reader takes the central record's CRC; both records say the same.
    struct.pack_into('<I', data, header + 14, info.CRC ^ 1)
    struct.pack_into('<I', data, central_record(entry) + 16, info.CRC ^ 1)
elif damage == 'header':
    data[header] ^= 0xFF
elif damage == 'record':
    infos = source.infolist()
    other = infos[infos.index(info) - 1]
    struct.pack_into('<I', data, central_record(entry) + 42, other.header_offset)
else:
    sys.exit('unknown damage: ' + damage)
open(target, 'wb').write(data)
EOF
}

# The way through the game: keys, "shot" for a checkpoint picture, "level" to let the level run.
# The main menu lists new game, continue, language, options, high scores, help, about, ...; fire
# opens a page and closes it again.
path=(
  shot Return shot Return F1 shot
  Down Down Down Down Return shot Return
  Down Return shot Return
  Down Return shot Return
  Up Up Up Up Up Up Return shot Return Return level shot
)

# The game of the current run: its pid, its window, how it went ($outcome: "ended" with $code,
# "through" (the path played and the window closed) with $code, or "hung: ...").
game=
window=
outcome=
code=
# Set when a call overran its bound (named in $work/overran): the run decides what it means.
overran=
trap 'overran=1' USR1

alive() { kill -0 "$game" 2>/dev/null; }

# Waits up to 30 seconds for the game to end.
ends() {
  for _ in $(seq 300); do
    alive || { reap "$game"; return 0; }
    sleep 0.1
  done
  return 1
}

# The outside tools, each call bounded.
x() { bounded "$tool_limit" "$@"; }

# Runs a call on the game's window; false, with $outcome naming the call, when it overran while
# the window is still there. Past a window that went meanwhile (import then waits for ever) the
# run goes on and sees the game end.
on_window() {
  local status=0
  overran=
  x "$@" 2>/dev/null || true
  [ -n "$overran" ] || return 0
  x xwininfo -id "$window" >/dev/null 2>&1 || status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 124 ] || return 0
  outcome="hung: $(cat "$work/overran")"
  return 1
}

# Answers a message box, a window of its own beside the game's (SDL's has no class, so xdotool's
# search passes it over); true when there was one.
answer_box() {
  local box
  box=$(x xwininfo -root -children | awk '/^ +0x/ && $2 ~ /^"/ && $2 != "\"Zelvar" {print $1; exit}')
  [ -n "$box" ] || return 1
  x xdotool key --window "$box" Return 2>/dev/null || true
  sleep 0.5
}

find_window() {
  window=
  for _ in $(seq 200); do
    window=$(x xdotool search --onlyvisible --name 'Zelvar Ondel' 2>/dev/null | tail -1) || true
    [ -n "$window" ] && break
    [ -z "$overran" ] || return 1
    answer_box || alive || return 1
    sleep 0.2
  done
  [ -n "$window" ] || return 1
  sleep 1  # the first window may make way for one that suits the renderer
  window=$(x xdotool search --onlyvisible --name 'Zelvar Ondel' 2>/dev/null | tail -1) || true
  [ -n "$window" ]
}

# Answers the message boxes that show, a few at most: a box that Return does not close must not
# hold the check.
answer_boxes() {
  for _ in 1 2 3 4 5; do answer_box || return 0; done
}

# Plays the program in folder $1 along the path; checkpoint pictures in $1/shot-N.png.
play() {
  local folder=$1 shots=0 step
  overran=
  start_game "$folder"
  if ! find_window; then
    if [ -n "$overran" ]; then
      outcome="hung: $(cat "$work/overran")"
    elif ends; then
      outcome=ended
    else
      outcome="hung: no window"
    fi
    return 0
  fi
  for step in "${path[@]}"; do
    answer_boxes
    if ! alive; then
      ends
      outcome=ended
      return 0
    fi
    case $step in
      shot)
        sleep 0.6
        answer_boxes
        on_window import -window "$window" "$folder/shot-$shots.png" || return 0
        shots=$((shots + 1))
        ;;
      level) sleep 2 ;;
      *)
        on_window xdotool key --window "$window" "$step" || return 0
        # A page or a menu takes a moment to open or close: keys pressed meanwhile are lost.
        case $step in Return) sleep 1 ;; *) sleep 0.3 ;; esac
        ;;
    esac
  done
  answer_boxes
  on_window xdotool windowclose "$window" || return 0
  if ends; then outcome=through; else outcome="hung: running on after its window was closed"; fi
}

# A checkpoint as the comparison sees it: so coarse that the water, the fish and the bubbles
# hardly count, while a missing background, menu or page, or a level that never starts, does.
thumbnail() { x convert "$1" -resize 12x16! "$2" 2>/dev/null; }

# The checkpoints of the run in folder $1 that look different from the good run's.
differing() {
  local folder=$1 i cells list=""
  for i in "${!good_shots[@]}"; do
    thumbnail "$folder/shot-$i.png" "$folder/thumb.png" || true
    cells=$(x compare -metric AE -fuzz 15% "${good_shots[$i]}" "$folder/thumb.png" null: 2>&1) || true
    [[ $cells =~ ^[0-9]+$ ]] && [ "$cells" -le 12 ] || list+=" $i"
  done
  echo "$list"
}

# How the run in folder $1 with $2 damaged as $3 says went; "FAIL: ..." when it misbehaved.
verdict() {
  local folder=$1 entry=$2 damage=$3 named= told= holes
  grep -aqF "The game data \"game.dat\" is damaged: \"$entry\" cannot be read." "$folder/err" && named=1
  grep -aqF "The game data \"game.dat\"" "$folder/err" && told=1
  case $outcome in
    hung*) echo "FAIL: $outcome" ;;
    ended)
      if [ "$code" -eq 1 ] && [ -n "$named" ]; then
        echo "ends naming it"
      elif [ -z "$told" ] && [ "$entry" = "$screen_file" ] && [ "$damage" = remove ]; then
        echo "refused: a data set without this screen's size"
      else
        echo "FAIL: ended with code $code"
      fi
      ;;
    through)
      if [ -n "$told" ]; then
        if [ -n "$named" ] && [[ $entry == snd/* ]]; then
          echo "named, the game goes on without it"
        else
          echo "FAIL: went on after $(grep -a Error "$folder/err" | tail -1)"
        fi
        return 0
      fi
      holes=$(differing "$folder")
      if [ -z "$holes" ]; then
        echo "as with the good file"
      elif [ "$damage" = remove ]; then
        echo "goes on without it; checkpoints$holes look different"
      else
        echo "FAIL: went on silently; checkpoints$holes look different"
      fi
      ;;
  esac
}

# Plays in $folder on the good data with $entry damaged as $damage says; the verdict in $result.
attempt() {
  rm -rf "$folder"
  new_folder "$folder"
  archive "$work/good/game.dat" "$folder/game.dat" "$entry" "$damage"
  play "$folder"
  result=$(verdict "$folder" "$entry" "$damage")
}

new_folder() {
  mkdir -p "$1"
  cp "$build/projects/zelvar/zelvar" "$1/"
}

new_folder "$work/good"
cp "$build/projects/zelvar/game.dat" "$work/good/"
play "$work/good"
if [ "$outcome" != through ] || [ "$code" -ne 0 ] || grep -aq Error "$work/good/err"; then
  echo "damage check: the good game.dat does not play through ($outcome, code $code)" >&2
  failure_cause "$work/good/err" >&2
  exit 1
fi
good_shots=()
for i in $(seq 0 $(($(ls "$work"/good/shot-*.png | wc -l) - 1))); do
  thumbnail "$work/good/shot-$i.png" "$work/good/thumb-$i.png"
  good_shots+=("$work/good/thumb-$i.png")
done

if [ $# -gt 0 ]; then runs=("$@"); else mapfile -t runs < <(archive "$work/good/game.dat"); fi
count=0
failures=0
for run in "${runs[@]}"; do
  entry=${run%%:*}
  damages=flip\ crc\ remove
  [[ $run == *:* ]] && damages=${run##*:}
  for damage in $damages; do
    folder="$work/run-$count"
    count=$((count + 1))
    attempt
    # On a busy machine a key can be lost, and the path then wanders (the web site or the exit
    # item ends the game with 0): such a run, without any message, is played once more.
    if [[ $result == FAIL* ]] && { [[ $outcome == "hung: no window" ]] ||
      { [ "$outcome" = ended ] && [ "$code" -eq 0 ] && ! grep -aq Error "$folder/err"; }; }; then
      attempt
      result+=" (played twice)"
    fi
    printf '%-28s %-6s %s\n' "$entry" "$damage" "$result"
    if [[ $result == FAIL* ]]; then
      failures=$((failures + 1))
      failure_cause "$folder/err"
    fi
    rm -rf "$folder"
  done
done
echo "damage check: $count runs, $failures misbehaved"
[ "$failures" -eq 0 ]
