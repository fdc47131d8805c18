#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan, runs every test
# and a short pass of every fuzz target, builds the release the README documents and plays it
# once in a real window.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh
source tools/launcher.sh

# The fuzz targets must keep building; a fixed number of inputs each, the same every run. The pass
# runs one target at a time, so it builds and runs beside the two builds below, on a core of its
# own, in a process group that ends with this script; its output shows when it is done.
mkdir -p build
fuzz_log=build/fuzz-pass.log
CMAKE_BUILD_PARALLEL_LEVEL=$(nproc) setsid -w ./tools/fuzz.sh runs=10000 > "$fuzz_log" 2>&1 &
fuzz=$!
trap 'kill -- -"$fuzz" 2> /dev/null || true' EXIT

# The benchmarks compile here, with the tests, warnings as errors.
build=build/asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
  -DVEXEL_SANITIZE=ON -DVEXEL_WERROR=ON -DVEXEL_TESTS=ON -DVEXEL_BENCH=ON
cmake --build "$build" -j "$(nproc)"

# The release the README's commands use, and the game in it: the libraries compile optimised;
# its tests and benchmarks are the ones built above, so only what the game needs is built. The
# game is played once the tests have passed.
release=build/release
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DVEXEL_TESTS=ON -DVEXEL_BENCH=ON
cmake --build "$release" --target zelvar game_data -j "$(nproc)"

fuzz_status=0
wait "$fuzz" || fuzz_status=$?
trap - EXIT
cat "$fuzz_log"
[ "$fuzz_status" -eq 0 ] || { echo "the fuzz pass failed (status $fuzz_status)" >&2; exit 1; }

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The tests' folders lie in memory where there is room for them: their saves sync each file and
# folder, which on a busy disk takes longer than the tests themselves.
shm_free_kb=$(df -Pk /dev/shm 2> /dev/null | awk 'NR == 2 {print $4}') || true
if [ "${shm_free_kb:-0}" -gt 1048576 ]; then
  TMPDIR=$(mktemp -d /dev/shm/vexel-tests.XXXXXX)
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
# The game's programs run apart from ctest, each whole in one process, twice over and shuffled: no
# test may rely on what the tests before it left behind. The longest goes first.
game_programs=(zelvar_menus_tests zelvar_gameplay_tests zelvar_app_tests gamelib_tests)
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" \
  -LE "^($(IFS='|'; echo "${game_programs[*]}"))\$"
printf "$build/tests/%s\n" "${game_programs[@]}" | xargs -P "$(nproc)" -I{} \
  env {} --gtest_repeat=2 --gtest_shuffle --gtest_brief=1

./tools/window_check.sh "$release"
# One entry of game.dat of each kind damaged in one of the ways; the whole table by hand (README).
./tools/damage_check.sh "$release" dat/cfg_en.dat:flip r240/header0.png:crc dat/hlp_en.dat:remove \
  dat/levels.zl2:crc snd/intro.mod:flip snd/game_start.wav:crc
