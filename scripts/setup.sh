#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Non-interactive and idempotent; runs as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libpng-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libavdevice-dev
  libx86emu-dev nasm clang libclang-rt-dev libimagequant-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  netpbm xvfb xauth x11-apps xfonts-base xdotool
  ffmpeg
  desktop-file-utils man-db groff-base
)

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
echo "setup: all packages present"
