#!/usr/bin/env bash
# Makes the seed inputs of the game data fuzz targets from the entries of a generated "game.dat":
# its level packs, its bitmap-font metrics, its text tables (language, options, help and
# resolution tables, each in the three line modes, and one table with an include), the
# image-pack descriptors of two screen families and every resolution file. The stored records
# and the language choice are not part of the data: their seeds are records as the game writes
# them, laid out for the lists the records target sets up. Run after the data set is built:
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

resolutions = folder("game_resolution_fuzzer")
for name in data.namelist():
    if "/" not in name and name.endswith(".dat") and "x" in name:
        open(os.path.join(resolutions, name), "wb").write(data.read(name))

def put(target, name, data):
    open(os.path.join(folder(target), name), "wb").write(data)

def int32(value):
    return (value & 0xFFFFFFFF).to_bytes(4, "big")

# Settings for lists of 5 and 6 levels and packs of 5 and 4 (the first byte: 0, 3 or 6 packs
# chosen as 0, 1 or 2): volumes 40 and 21, the options, unlocks, level set, pack and "ANNA".
for packs in range(3):
    lists = [5, 6] + [5 - i for i in range(packs)]
    unlocks = b"".join(bytes([1] * (n // 2) + [0] * (n - n // 2)) for n in lists)
    record = bytes([40, 21, 0, 0, 1]) + unlocks + bytes([packs == 0]) + int32(packs - 1)
    put("game_records_fuzzer", "settings%d" % packs, bytes([3 * packs]) + record + b"\x04ANNA")
names = "ZEUS,POSEIDON,HADES,ATHENA,APOLLO,ARES,HERMES,APHRODITE,DEMETRA,HERACLES".split(",")
table = bytes([len(names)]) + b"".join(
    len(n).to_bytes(2, "big") + n.encode() + int32(5000 - 500 * i) for i, n in enumerate(names))
put("game_records_fuzzer", "high_scores", b"\x01" + table)
rows = [(50, 38), (56, 40), (52, 37), (54, 39), (53, 10002)]
put("game_records_fuzzer", "keys", b"\x02" + b"".join(b"\x08" + int32(a) + int32(b) for a, b in rows))
for index in range(3):
    put("game_langid_fuzzer", "langid%d" % index, int32(index))
PY
