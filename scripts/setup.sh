#!/usr/bin/env bash
# Installs the Debian packages the project needs, each only when missing:
# nothing is printed and nothing installed when all are there.
#   scripts/setup.sh              everything: the desktop build and its tests,
#                                 the browser build and its test
#   scripts/setup.sh --web        the browser build and its test only
#   scripts/setup.sh --web-build  what the browser build alone needs
#                                 (scripts/web_deps.sh, scripts/web.sh --build)
# It asks for sudo when not run as root and never changes apt's sources.
set -euo pipefail

desktop=1 web_build=1 web_test=1
case "${1:-}" in
  "") ;;
  --web) desktop=0 ;;
  --web-build) desktop=0 web_test=0 ;;
  *) echo "usage: scripts/setup.sh [--web | --web-build]" >&2; exit 2 ;;
esac

packages=()
if ((desktop)); then
  packages+=(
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
fi
if ((web_build)); then
  packages+=(
    # the compiler, and what unpacks and builds Debian's source packages of
    # the libraries (scripts/web_deps.sh)
    emscripten dpkg-dev patch xz-utils bzip2 cmake ninja-build make pkg-config debian-archive-keyring
    # the page's files are sent compressed
    gzip brotli
    # objects of earlier builds again
    ccache
    # header-only libraries, taken from the host's packages
    nlohmann-json3-dev libcli11-dev libtweeny-dev
    # the fonts the page packages, and the tool that takes from WenQuanYi
    # Micro Hei only the glyphs of the shipped texts
    fonts-dejavu-core fonts-wqy-microhei python3 python3-fonttools
  )
fi
if ((web_test)); then
  # the browser of the test, driven through the DevTools protocol
  packages+=(chromium-headless-shell)
fi

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# Node.js may come from elsewhere than Debian (with its own npm): only a
# missing command calls for Debian's package.
if ((web_build)); then
  command -v node >/dev/null || missing+=(nodejs)
fi
if ((web_test)); then
  command -v npm >/dev/null || missing+=(npm)
fi
((${#missing[@]} == 0)) && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
