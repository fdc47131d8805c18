#!/usr/bin/env bash
# Makes the seed inputs of the game data fuzz targets from the entries of a generated "game.dat":
# its level packs, its bitmap-font metrics, its text tables (language, options, help and
# resolution tables, each in the three line modes, and one table with an include) and the
# image-pack descriptors of two screen families. Run after the data set is built:
#   fuzz/seeds/make_game_seeds.sh build/<folder>/projects/zelvar/game.dat
set -euo pipefail
seeds="$(cd "$(dirname "$0")" && pwd)"
archive="${1:?usage: $0 path/to/game.dat}"
python3 - "$archive" "$seeds" <<'PY'
import os, sys, zipfile
archive, seeds = sys.argv[1], sys.argv[2]
data = zipfile.ZipFile(archive)

def folder(target):
    path = os.path.join(seeds, target)
    os.makedirs(path, exist_ok=True)
    return path

def flat(name):
    return name.replace("/", "_")

levels = folder("game_level_fuzzer")
for name in data.namelist():
    if name.endswith(".zl2"):
        open(os.path.join(levels, flat(name)), "wb").write(data.read(name))

# The first byte picks the line mode (see the target); the include follows "\n@@\n".
tables = folder("game_string_table_fuzzer")
texts = [n for n in data.namelist() if n.startswith("dat/") and n.endswith(".dat")]
texts += ["lang.dat", "240x320.dat", "480x640.dat"]
for name in texts:
    for mode in range(3):
        open(os.path.join(tables, "%s.mode%d" % (flat(name), mode)), "wb").write(
            bytes([mode]) + data.read(name))
open(os.path.join(tables, "include"), "wb").write(
    b"\x00K=1\n#INCLUDE inc.txt\nLANG=x\n@@\nLANG=English;Deutsch\nID=en;de\n")

fonts = folder("game_font_metrics_fuzzer")
for name in data.namelist():
    if os.path.basename(name).startswith("font_") and name.endswith(".dat"):
        open(os.path.join(fonts, flat(name)), "wb").write(data.read(name))

packs = folder("game_image_pack_fuzzer")
for name in data.namelist():
    if name.endswith(".pack.txt") and name.split("/")[0] in ("r240", "r480"):
        open(os.path.join(packs, flat(name)), "wb").write(data.read(name))
PY
