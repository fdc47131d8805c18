#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, and those named as
# arguments; does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache clang lld libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libgif-dev libarchive-dev
  libfreetype-dev libsdl2-dev libx11-dev libxcb1-dev libxmp-dev libopenmpt-dev
  fonts-wine fonts-liberation fonts-dejavu-core libcairo2-dev unzip
  xvfb xdotool imagemagick x11-utils xfonts-base python3
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
