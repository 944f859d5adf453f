#!/usr/bin/env bash
# Installs the Debian packages of the browser build and its test, each only
# when missing: nothing is printed and nothing installed when all are there.
#   scripts/web_setup.sh          what building and testing need
#   scripts/web_setup.sh build    what building needs (scripts/web_deps.sh, scripts/web.sh)
# It asks for sudo when not run as root and never changes apt's sources.
set -euo pipefail

case "${1:-all}" in
  build | all) ;;
  *) echo "usage: scripts/web_setup.sh [build]" >&2; exit 2 ;;
esac

packages=(
  # the compiler, and what unpacks and builds Debian's source packages of the libraries
  emscripten dpkg-dev patch xz-utils bzip2 cmake ninja-build make pkg-config debian-archive-keyring
  # the page's files are sent compressed
  gzip brotli
  # header-only libraries, taken from the host's packages
  nlohmann-json3-dev libcli11-dev libtweeny-dev
  # the smoke program's font
  fonts-dejavu-core
)
if [[ "${1:-all}" == all ]]; then
  # the browser of the test, driven through the DevTools protocol
  packages+=(chromium-headless-shell)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# Node.js may come from elsewhere than Debian (with its own npm): only a
# missing command calls for Debian's package.
command -v node >/dev/null || missing+=(nodejs)
if [[ "${1:-all}" == all ]]; then
  command -v npm >/dev/null || missing+=(npm)
fi
((${#missing[@]} == 0)) && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
echo "web-setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
