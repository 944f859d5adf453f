#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: prints nothing and installs nothing when all packages are present.
set -euo pipefail

packages=(
  # toolchain
  g++ clang libclang-rt-14-dev cmake ninja-build pkg-config git ca-certificates ccache
  # libraries the engine layer is built on
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libbullet-dev libtweeny-dev
  libspng-dev nlohmann-json3-dev libcli11-dev libfmt-dev libfribidi-dev
  # fonts: DejaVu for Latin, Greek, Cyrillic and Hebrew; WenQuanYi Micro Hei
  # for Japanese (and Chinese and Korean), taken where DejaVu has no glyph
  fonts-dejavu-core fonts-wqy-microhei
  # headless OpenGL (SDL's offscreen driver on Mesa llvmpipe)
  libegl1 libegl-mesa0 libgl1-mesa-dri
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the windowed game's test: an X server of its own, and a mouse and window
  # manager played from Debian's Python
  xvfb python3 python3-xlib
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
((${#missing[@]} == 0)) && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
