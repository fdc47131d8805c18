#!/usr/bin/env bash
# Installs what is missing, builds a release and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXEL_TESTS=OFF
cmake --build "$build"

game="$build/projects/zelvar/zelvar"
if [ ! -x "$game" ]; then
  echo "Built the libraries; there is no game program to run yet."
  exit 0
fi
exec "$game" "$@"
