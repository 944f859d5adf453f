#!/usr/bin/env bash
# Builds the browser version into build-web/ (the page is build-web/index.html)
# and serves it.
#   scripts/web.sh           build, then serve on http://127.0.0.1:8080/ until Ctrl-C
#   scripts/web.sh --build   build only
# The libraries come from scripts/web_deps.sh (built once, then cached).
# LIPSTICK_JOBS limits the parallel jobs (default: every core);
# LIPSTICK_WEB_PORT changes the port; LIPSTICK_WARNINGS_AS_ERRORS=ON makes the
# compiler's warnings errors (as the test command does).
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
for arg in "$@"; do
  case "$arg" in
    --build) serve=0 ;;
    *) echo "usage: scripts/web.sh [--build]" >&2; exit 2 ;;
  esac
done

eval "$(bash scripts/web_deps.sh --env)"
jobs=${LIPSTICK_JOBS:-$(nproc)}
# Emscripten hands its compiler to ccache, which finds the objects of an
# earlier build (in any folder) again.
if command -v ccache >/dev/null; then
  export EM_COMPILER_WRAPPER=ccache CCACHE_NOHASHDIR=true
fi
out=$PWD/build-web

# The game (the top folder's target lipstick; the browser build leaves out
# the tests, benchmarks and the install).
echo "== web build"
# A build made against another prefix (the libraries changed) starts afresh.
if [[ -f $out/CMakeCache.txt ]]; then
  made_with=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$out/CMakeCache.txt")
  [[ $made_with == "$LIPSTICK_WEB_TOOLCHAIN" ]] || rm -rf "$out"
fi
mkdir -p "$out"
emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$LIPSTICK_WEB_TOOLCHAIN" -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$out" \
  -DCMAKE_COMPILE_WARNING_AS_ERROR="${LIPSTICK_WARNINGS_AS_ERRORS:-OFF}" >"$out/configure.log" 2>&1 ||
  { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$out" --target lipstick -j "$jobs"
[[ -f $out/index.html ]] || { echo "web: the build made no $out/index.html" >&2; exit 1; }

# The page's files, compressed here once (again only when they changed); the
# server sends a twin only where it is smaller.
raw=0 sent=0
for name in index.html index.js index.wasm index.data index.sizes.json lipstick.js lipstick.css icon.svg; do
  f=$out/$name
  [[ -f $f ]] || continue
  # A twin carries its file's time: the file is newer only when it changed.
  if [[ ! -f $f.gz || $f -nt $f.gz ]]; then gzip -9 -n -k -f "$f" && touch -r "$f" "$f.gz"; fi
  if command -v brotli >/dev/null && [[ ! -f $f.br || $f -nt $f.br ]]; then
    brotli -q 11 -k -f "$f" && touch -r "$f" "$f.br"
  fi
  size=$(stat -c %s "$f")
  smallest=$size
  for twin in "$f.gz" "$f.br"; do
    [[ -f $twin ]] || continue
    twin_size=$(stat -c %s "$twin")
    if ((twin_size >= size)); then
      rm -f "$twin"
    elif ((twin_size < smallest)); then
      smallest=$twin_size
    fi
  done
  raw=$((raw + size)) sent=$((sent + smallest))
  printf '  %-18s %9d bytes, %9d sent\n' "$name" "$size" "$smallest"
done
printf '  %-18s %9d bytes, %9d sent\n' "the page" "$raw" "$sent"

if ((serve)); then
  port=${LIPSTICK_WEB_PORT:-8080}
  echo "== serving $out on http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec node tests/web/serve.mjs "$out" --port "$port"
fi
