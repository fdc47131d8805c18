#!/usr/bin/env bash
# Makes the seed inputs of the fuzz targets, one folder per target, from real formats: zips by
# Info-ZIP's zip (stored, deflated, data descriptors, Zip64 local headers from a pipe), the 7z
# and image fixtures of the tests, WAV files by sox (PCM, IMA and MS ADPCM; apt-get install sox
# zip), a small MOD, text tables with includes and HTTP replies. Run once; the seeds are committed and
# tools/fuzz.sh starts every target from its folder. Seeds added by `tools/fuzz.sh merge` stay.
set -euo pipefail
seeds="$(cd "$(dirname "$0")" && pwd)"
root="$seeds/../.."
images="$root/tests/core/vexel/src/razterizer/microedition/lcdui/images"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

archive="$seeds/runtime_archive_fuzzer"
mkdir -p "$archive"
printf 'hello\n' > readme.txt
for i in $(seq 0 99); do printf 'row %03d of the level\n' "$i"; done > level.txt
zip -q -0 "$archive/stored.zip" readme.txt level.txt
zip -q -9 "$archive/deflated.zip" readme.txt level.txt
zip -q - readme.txt level.txt | cat > "$archive/descriptors.zip"
cat level.txt | zip -q "$archive/zip64-local.zip" -
cat level.txt | zip -q - - | cat > "$archive/zip64-descriptor.zip"
cp "$root/tests/core/vexel/src/common/io/fixtures/entries.7z" "$archive/entries.7z"

image="$seeds/graphics_image_fuzzer"
mkdir -p "$image"
for f in rgb.png palette4.png interlaced.png grey-trns.png grey.jpg photo.jpg animated.gif \
         interlaced-rows.gif dispose2.gif; do
  cp "$images/$f" "$image/$f"
done

wav="$seeds/sound_wav_fuzzer"
mkdir -p "$wav"
sox -n -r 8000 -b 8 -c 1 "$wav/pcm8-mono.wav" synth 0.02 sine 440
sox -n -r 11025 -b 16 -c 2 "$wav/pcm16-stereo.wav" synth 0.02 sine 440
sox -n -r 8000 -c 1 -e ima-adpcm "$wav/adpcm-mono.wav" synth 0.05 sine 440
sox -n -r 8000 -c 1 -e ms-adpcm "$wav/msadpcm-mono.wav" synth 0.05 sine 440
sox -n -r 11025 -c 2 -e ms-adpcm "$wav/msadpcm-stereo.wav" synth 0.05 sine 440 sine 660

# A 4-channel ProTracker module: one sample, one pattern of a few notes and effects.
mod="$seeds/sound_mod_fuzzer"
mkdir -p "$mod"
python3 - "$mod/four-channels.mod" <<'PY'
import math, struct, sys
sample = bytes((int(40 * math.sin(i / 4)) & 0xFF) for i in range(256))
head = b"seed".ljust(20, b"\0")
head += b"sine".ljust(22, b"\0") + struct.pack(">HBBHH", len(sample) // 2, 0, 64, 0, 1)
for _ in range(30):
    head += b"\0" * 22 + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
head += bytes([1, 127]) + bytes(128) + b"M.K."
pattern = bytearray(64 * 4 * 4)
for row, (period, effect, value) in enumerate([(428, 0xC, 0x40), (381, 0xA, 0x02), (339, 0xF, 0x06), (320, 0xD, 0x00)]):
    at = row * 16 * 4
    pattern[at:at + 4] = bytes([period >> 8, period & 0xFF, 0x10 | effect, value])
open(sys.argv[1], "wb").write(head + bytes(pattern) + sample)
PY

text="$seeds/runtime_text_table_fuzzer"
mkdir -p "$text"
printf '// options\nNAME=Level one\nCOUNT=3\nLIST=a,b,c\n#INCLUDE more.txt\n' > "$text/entries.txt"
printf 'TITLE=#INCLUDE_TXT title.txt\n#INCLUDE_JAVAUTF names.txt\nK=1\n' > "$text/includes.txt"
printf '\xef\xbb\xbfK=caf\xc3\xa9\r\nK2=\xe2\x82\xac 5\r\n' > "$text/utf8.txt"
printf '\0\0\0\2\0\0\0\3abc\0\0\0\0' > "$text/record-store"

http="$seeds/http_response_fuzzer"
mkdir -p "$http"
# The first byte chooses how the reply is cut into pieces (see the target).
printf '\0HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Type: text/plain\r\n\r\nhello' \
  > "$http/length.txt"
printf '\2\7\41HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n' \
  > "$http/chunked.txt"
printf '\0HTTP/1.0 404 Not Found\r\nConnection: close\r\n\r\nmissing' > "$http/close.txt"
# A status line and many header lines, some long, in one piece of 3.6 KB: several times the
# reply buffer, so it drains over many steps.
{ printf '\0HTTP/1.1 200 OK\r\n'
  for i in $(seq 1 24); do
    if (( i % 8 == 1 )); then w=800; else w=40; fi
    printf 'X-Entry-%02d: %s\r\n' "$i" "$(printf "%${w}s" '' | tr ' ' v)"
  done
  printf '\r\nok'; } > "$http/many-headers.txt"

utf8="$seeds/runtime_utf8_fuzzer"
mkdir -p "$utf8"
printf 'plain caf\xc3\xa9 \xe2\x82\xac \xc0\x80 \xed\xa0\x80\xed\xb0\x80' > "$utf8/modified.txt"
