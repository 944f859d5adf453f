#!/usr/bin/env bash
# Builds and runs the maker's consumer program (tests/package/consumer) in one
# of its three ways, from nothing but the source tree and, for the installed
# package, an install of the build tree:
#   consumer_test.sh subdirectory|package|data-and-layout SOURCE_DIR BUILD_DIR
set -euo pipefail
mode=$1 source_dir=$2 build_dir=$3
work=$build_dir/package-consumer/$mode
rm -rf "$work"
mkdir -p "$work"

# The build's own settings, so that the libraries compile as they did there
# (and come from ccache when it has them).
setting() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"; }
configure=(-S "$source_dir/tests/package/consumer" -B "$work/build" -DLIPSTICK_CONSUMER_MODE="$mode"
           -DLIPSTICK_SOURCE_DIR="$source_dir" -DCMAKE_BUILD_TYPE="$(setting CMAKE_BUILD_TYPE)"
           -DCMAKE_CXX_COMPILER="$(setting CMAKE_CXX_COMPILER)"
           -DCMAKE_COMPILE_WARNING_AS_ERROR="$(setting CMAKE_COMPILE_WARNING_AS_ERROR)"
           -DCMAKE_CXX_COMPILER_LAUNCHER="$(setting CMAKE_CXX_COMPILER_LAUNCHER)")
command -v ninja >/dev/null && configure+=(-G Ninja)
if [[ $mode == package ]]; then
  cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
  configure+=(-DCMAKE_PREFIX_PATH="$work/prefix")
fi

cmake "${configure[@]}" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" --target consumer -j "${LIPSTICK_JOBS:-$(nproc)}" >"$work/build.log" 2>&1 ||
  { tail -50 "$work/build.log"; exit 1; }

if [[ $mode == data-and-layout ]]; then
  # A program of the data tables and the safe-area fitter links none of the
  # backends' libraries.
  needed=$(readelf -d "$work/build/consumer" | grep NEEDED || true)
  if grep -Eiq 'SDL|epoxy|Bullet|GL' <<<"$needed"; then
    echo "consumer: links a backend's library:"; echo "$needed"; exit 1
  fi
  if nm -C "$work/build/consumer" | grep -Eq ' (SDL_|epoxy_|bt[A-Z])'; then
    echo "consumer: holds backend code"; exit 1
  fi
fi
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$work/build/consumer"
