#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan, runs every test
# and a short pass of every fuzz target, builds the release the README documents and plays it
# once in a real window.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh
source tools/launcher.sh

# The benchmarks compile here, with the tests, warnings as errors.
build=build/asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
  -DVEXEL_SANITIZE=ON -DVEXEL_WERROR=ON -DVEXEL_TESTS=ON -DVEXEL_BENCH=ON
cmake --build "$build"

# The fuzz targets must keep building; a fixed number of inputs each, the same every run.
./tools/fuzz.sh runs=10000

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The game's programs run apart from ctest, each whole in one process, twice over and shuffled: no
# test may rely on what the tests before it left behind.
game_programs=(gamelib_tests zelvar_app_tests zelvar_gameplay_tests zelvar_menus_tests)
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" \
  -LE "^($(IFS='|'; echo "${game_programs[*]}"))\$"
printf "$build/tests/%s\n" "${game_programs[@]}" | xargs -P "$(nproc)" -I{} \
  env {} --gtest_repeat=2 --gtest_shuffle --gtest_brief=1

# The release the README's commands use, and the game in it: the libraries compile optimised;
# its tests and benchmarks are the ones built above, so only what the game needs is built.
release=build/release
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DVEXEL_TESTS=ON -DVEXEL_BENCH=ON
cmake --build "$release" --target zelvar game_data
./tools/window_check.sh "$release"
