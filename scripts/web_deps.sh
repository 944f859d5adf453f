#!/usr/bin/env bash
# Builds the libraries of the browser build as static WebAssembly libraries,
# from Debian 12's own source packages with Debian's emscripten, once:
#   ${XDG_CACHE_HOME:-~/.cache}/lipstick/web-deps/<key>/prefix
# <key> follows from the emscripten and clang versions, every source and
# header package's version and this script, so a second run finds the stamp
# and returns at once. The prefix holds headers, static libraries, pkg-config
# files and CMake package files under the names the desktop build looks for
# (sdl2, SDL2_ttf, bullet, spng, fribidi, freetype2, zlib; fmt, nlohmann_json,
# CLI11, SDL2, SDL2_ttf, freetype and Bullet packages; tweeny's headers) for a
# project configured in the environment --env prints with
#   emcmake cmake -DCMAKE_TOOLCHAIN_FILE=<prefix>/share/lipstick/toolchain.cmake
# (or emscripten's own toolchain with -DCMAKE_PREFIX_PATH=<prefix> and
# -DCMAKE_FIND_ROOT_PATH=<prefix>: emscripten's toolchain searches packages
# only below its root paths).
#
#   scripts/web_deps.sh           build what is missing; print versions and times
#   scripts/web_deps.sh --prefix  then print the prefix alone on standard output
#   scripts/web_deps.sh --env     then print the shell lines (for eval) that set up
#                                 emscripten and pkg-config as the libraries were built
#   scripts/web_deps.sh --check   also build the smoke program against the prefix
# LIPSTICK_JOBS limits the parallel jobs (default: every core).
#
# Sources come only through apt from the Debian mirror the machine is set up
# with, through a sources file and lists folder of our own (the machine's apt
# setup is never changed); apt checks every file against the signed index.
# Emscripten's ports (which download code) are never used: the private
# emscripten configuration points their folder at a file, so any attempt fails.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

print=""
check=0
for arg in "$@"; do
  case "$arg" in
    --prefix | --env) print=${arg#--} ;;
    --check) check=1 ;;
    *) echo "usage: scripts/web_deps.sh [--prefix | --env] [--check]" >&2; exit 2 ;;
  esac
done

say() { echo "web-deps: $*" >&2; }
die() { echo "web-deps: error: $*" >&2; exit 1; }
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }

bash scripts/setup.sh --web-build
jobs=${LIPSTICK_JOBS:-$(nproc)}
started=$(now)

root=${XDG_CACHE_HOME:-$HOME/.cache}/lipstick/web-deps
mkdir -p "$root"
# One build at a time per cache: CI and a developer may share the machine.
exec 9>"$root/.lock"
flock 9

# --- emscripten: Debian's, with a cache of our own --------------------------
# Debian's configuration freezes emscripten's cache (its prebuilt system
# libraries), so nothing can be built into it; Debian's node may be replaced
# by one that does not look in Debian's folder of JavaScript modules.
debian_em_root=/usr/share/emscripten
debian_em_config=$debian_em_root/.emscripten
[[ -f $debian_em_config ]] || die "$debian_em_config is missing: is Debian's emscripten installed?"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian's emscripten runs on Debian's Python, whatever python3 is first on PATH.
[[ -x /usr/bin/python3 ]] && export EMSDK_PYTHON=/usr/bin/python3
unset EMCC_LOCAL_PORTS

em_package=$(dpkg-query -W -f='${Version}' emscripten)
em_version=$(cat "$debian_em_root/emscripten-version.txt" | tr -d '"[:space:]')
clang_version=$(grep -o "CLANG_ADD_VERSION *= *'[0-9]*'" "$debian_em_config" | grep -o "[0-9]*" || true)
clang_version=$("clang-${clang_version:-14}" --version | head -1)

# --- Debian's source packages -----------------------------------------------
# Debian 12's source packages of the libraries, in the order they are built
# (each after those it uses), and the host's packages of header-only ones.
sources=(zlib libspng freetype fribidi fmtlib bullet libsdl2 libsdl2-ttf)
headers=(nlohmann-json3-dev libcli11-dev libtweeny-dev)

apt_dir=$root/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$root/sources"

# --- how each part is made ----------------------------------------------------
# Writes a deb-src twin of every bookworm entry of the machine's apt sources
# (deb822 .sources files and one-line .list files) into our own sources folder.
write_debian_sources() {
  local out=$apt_dir/sources.list.d
  local files=() f
  [[ -f /etc/apt/sources.list ]] && files+=(/etc/apt/sources.list)
  for f in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] && files+=("$f")
  done
  : >"$out/debian-src.sources.tmp"
  : >"$out/debian-src.list.tmp"
  for f in "${files[@]}"; do
    case "$f" in
      *.sources) awk -f - "$f" >>"$out/debian-src.sources.tmp" <<'AWK' ;;
# deb822: paragraphs of "Field: value" lines; a line that starts with a space
# continues the field before it (Signed-By may hold a whole key).
function flush(   n, s, i, kept) {
  if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no" && uris != "") {
    n = split(suites, s, /[ \t]+/)
    kept = ""
    for (i = 1; i <= n; i++) if (s[i] ~ /^bookworm(-updates|-security)?$/) kept = kept " " s[i]
    if (kept != "") {
      print "Types: deb-src"
      print "URIs: " uris
      print "Suites:" kept
      print "Components: " comps
      if (signed != "") print "Signed-By: " signed
      print ""
    }
  }
  types = uris = suites = comps = signed = enabled = field = ""
}
/^#/ { next }
/^[ \t]*$/ { flush(); next }
/^[ \t]/ {
  if (field == "signed-by") signed = signed "\n" $0
  else if (field == "uris") uris = uris " " $1
  else if (field == "suites") suites = suites " " $1
  else if (field == "components") comps = comps " " $1
  next
}
{
  field = tolower($1); sub(/:$/, "", field)
  value = $0; sub(/^[^:]*:[ \t]*/, "", value)
  if (field == "types") types = value
  else if (field == "uris") uris = value
  else if (field == "suites") suites = value
  else if (field == "components") comps = value
  else if (field == "signed-by") signed = value
  else if (field == "enabled") enabled = value
}
END { flush() }
AWK
      *) awk -f - "$f" >>"$out/debian-src.list.tmp" <<'AWK' ;;
# One-line: deb [options] URI suite components...
$1 == "deb" {
  options = ""
  line = $0
  sub(/^deb[ \t]+/, "", line)
  if (line ~ /^\[/) { options = substr(line, 1, index(line, "]")); line = substr(line, index(line, "]") + 1) }
  split(line, word, " ")
  if (word[2] ~ /^bookworm(-updates|-security)?$/) print "deb-src " (options != "" ? options " " : "") line
}
AWK
    esac
  done
  for f in debian-src.sources debian-src.list; do
    if [[ -s $out/$f.tmp ]]; then mv "$out/$f.tmp" "$out/$f"; else rm -f "$out/$f.tmp" "$out/$f"; fi
  done
  [[ -f $out/debian-src.sources || -f $out/debian-src.list ]] ||
    die "no bookworm entry in the machine's apt sources to take the source packages from"
}

# Emscripten's own cache, writable: Debian's prebuilt system libraries are
# linked in (what is missing is built here on first use), its headers copied
# (emscripten may rewrite them). The port's SDL2 CMake package and SDL 1's
# pkg-config file are left out, so only our SDL2 can be found. The
# configuration is Debian's with this cache and without ports.
make_emscripten_config() {
  mkdir -p "$em_dir/cache/sysroot"
  cp -a "$debian_em_root/cache/sysroot/include" "$em_dir/cache/sysroot/include"
  cp -as "$debian_em_root/cache/sysroot/lib" "$em_dir/cache/sysroot/lib"
  cp "$debian_em_root/cache/sysroot_install.stamp" "$em_dir/cache/"
  rm -rf "$em_dir/cache/sysroot/lib/cmake/SDL2" "$em_dir/cache/sysroot/lib/pkgconfig/sdl.pc"
  echo "Emscripten's ports download code; this build takes every library from Debian's sources." \
    >"$em_dir/ports-are-not-used"
  {
    grep -vE "^\s*(FROZEN_CACHE|CACHE|PORTS)\s*=" "$debian_em_config"
    echo
    echo "# Added by scripts/web_deps.sh: a writable cache of our own, and no ports."
    echo "FROZEN_CACHE = False"
    echo "CACHE = '$em_dir/cache'"
    echo "PORTS = '$em_dir/ports-are-not-used/ports'"
  } >"$EM_CONFIG"
}

# Our CMake toolchain: emscripten's, with the prefix as a root to search, so
# that find_package, find_library and pkg_check_modules see its packages.
write_toolchain() {
cat >"$prefix/share/lipstick/toolchain.cmake" <<EOF
# Emscripten's toolchain with this prefix of libraries built from Debian's
# source packages (written by scripts/web_deps.sh).
include("$debian_em_root/cmake/Modules/Platform/Emscripten.cmake")
get_filename_component(_lipstick_web_prefix "\${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
list(APPEND CMAKE_FIND_ROOT_PATH "\${_lipstick_web_prefix}")
list(APPEND CMAKE_PREFIX_PATH "\${_lipstick_web_prefix}")
set(ENV{PKG_CONFIG_LIBDIR}
    "\${_lipstick_web_prefix}/lib/pkgconfig:\${_lipstick_web_prefix}/share/pkgconfig:\${EMSCRIPTEN_SYSROOT}/lib/pkgconfig")
unset(_lipstick_web_prefix)
EOF
}

# Fetch (apt checks each file against the signed index) and unpack with
# Debian's patches applied.
fetch_and_unpack() {
  local s=$1
  (cd "$root/sources" && apt-get "${apt_opts[@]}" -qq source --download-only "$s" >>"$dir/logs/$s.log" 2>&1) ||
    { tail -n 20 "$dir/logs/$s.log" >&2; die "could not fetch the source package $s"; }
  # dpkg-source checks the .dsc's signature too when debian-keyring is installed.
  dpkg-source --no-copy -x "$root/sources/${dsc[$s]}" "$dir/build/$s" >>"$dir/logs/$s.log" 2>&1 ||
    { tail -n 20 "$dir/logs/$s.log" >&2; die "could not unpack $s"; }
}

cmake_package() {
  local s=$1
  shift
  emcmake cmake -S "$dir/build/$s" -B "$dir/build/$s/_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/share/lipstick/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$dir/build/$s/_build" -j "$jobs"
  cmake --install "$dir/build/$s/_build"
}

build_zlib() {
  cd "$dir/build/zlib"
  CFLAGS="-O3" emconfigure ./configure --static --prefix="$prefix"
  emmake make -j "$jobs" libz.a
  emmake make install
}

build_libspng() {
  # As Debian: no architecture-specific code paths. Its CMake cannot make the
  # static library alone (it sets the shared target's include folders); the
  # "shared" library is a static one under emscripten, named libspng.a.
  cmake_package libspng -DSPNG_SHARED=ON -DSPNG_STATIC=OFF -DBUILD_EXAMPLES=OFF -DENABLE_OPT=OFF
  # Debian's package calls its pkg-config module spng (as the upstream's Meson build does).
  rm -f "$prefix/lib/pkgconfig/libspng.pc"
  cat >"$prefix/lib/pkgconfig/spng.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: spng
Description: PNG decoding and encoding library
Version: ${version[libspng]%%-*}
Requires.private: zlib
Libs: -L\${libdir} -lspng
Libs.private: -lm
Cflags: -I\${includedir} -DSPNG_STATIC
EOF
}

build_freetype() {
  # zlib for compressed fonts; the rest (bzip2, PNG colour glyphs, HarfBuzz
  # for the auto-hinter, Brotli for WOFF2) is not needed by the game's fonts.
  cmake_package freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_fribidi() {
  cd "$dir/build/fribidi"
  # The Unicode tables come generated with the sources; only the library is built.
  CFLAGS="-O3" emconfigure ./configure --host=wasm32-unknown-none --prefix="$prefix" \
    --disable-shared --enable-static --disable-docs
  emmake make -C lib -j "$jobs"
  emmake make -C lib install
  emmake make install-pkgconfigDATA
  # libtool's archive description, of no use to a static link here.
  rm -f "$prefix/lib/libfribidi.la"
}

build_fmtlib() {
  cmake_package fmtlib -DFMT_DOC=OFF -DFMT_TEST=OFF -DFMT_INSTALL=ON
}

build_bullet() {
  # As Debian's single-precision build, without Bullet 3, demos and extras.
  cmake_package bullet -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON
}

build_libsdl2() {
  # Video and OpenGL ES on the canvas (WebGL), audio on Web Audio, and no
  # threads: the browser calls the game on its own thread, frame by frame.
  cmake_package libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_VIDEO=ON -DSDL_OPENGLES=ON -DSDL_AUDIO=ON
  # SDL's inline JavaScript calls two of emscripten's library functions, which
  # a link takes in only when asked to (as emscripten's own SDL2 asks). A
  # program that sets DEFAULT_LIBRARY_FUNCS_TO_INCLUDE itself must list them too.
  printf '%s\n' '$autoResumeAudioContext' '$dynCall' >"$prefix/lib/SDL2-js-functions.txt"
  sed -i 's|^Libs: .*|& -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${libdir}/SDL2-js-functions.txt|' \
    "$prefix/lib/pkgconfig/sdl2.pc"
  cat >>"$prefix/lib/cmake/SDL2/SDL2Config.cmake" <<'EOF'

# Added by scripts/web_deps.sh: the JavaScript library functions SDL calls.
if(TARGET SDL2::SDL2-static)
  set_property(TARGET SDL2::SDL2-static APPEND PROPERTY INTERFACE_LINK_OPTIONS
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PACKAGE_PREFIX_DIR}/lib/SDL2-js-functions.txt")
endif()
EOF
}

build_libsdl2-ttf() {
  # FreeType from this prefix; no HarfBuzz: the game draws glyph by glyph and
  # orders right-to-left text with FriBidi.
  cmake_package libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_INSTALL=ON
  # Its CMake writes a pkg-config file only for a shared library: this is the
  # one of the package's template.
  local v=${version[libsdl2-ttf]%%+*}
  sed -e "s|@prefix@|$prefix|; s|@exec_prefix@|\${prefix}|; s|@libdir@|\${exec_prefix}/lib|" \
    -e "s|@includedir@|\${prefix}/include|; s|@VERSION@|$v|; s|@SDL_VERSION@|2.0.10|" \
    -e "s|@PC_REQUIRES@|freetype2|; s|@PC_LIBS@||" \
    "$dir/build/libsdl2-ttf/SDL2_ttf.pc.in" >"$prefix/lib/pkgconfig/SDL2_ttf.pc"
}

# Header-only libraries: the host's Debian packages' headers and CMake packages.
install_headers() {
  cp -a /usr/include/nlohmann /usr/include/CLI /usr/include/tweeny "$prefix/include/"
  mkdir -p "$prefix/share/cmake" "$prefix/share/pkgconfig"
  cp -a /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$prefix/share/cmake/"
  for pc in nlohmann_json CLI11; do
    sed "s|^prefix=.*|prefix=$prefix|; s|/usr/include|\${prefix}/include|g" \
      "/usr/share/pkgconfig/$pc.pc" >"$prefix/share/pkgconfig/$pc.pc"
  done
}

# Every library here is static, and CMake's pkg_check_modules asks pkg-config
# for the libraries of a shared link: a library's own dependencies go into its
# Requires and Libs.
flatten_pkg_config() {
  local pc
  for pc in "$prefix"/lib/pkgconfig/*.pc; do
    awk '
      /^Requires\.private:/ { sub(/^Requires\.private:[ \t]*/, ""); reqp = $0; next }
      /^Libs\.private:/ { sub(/^Libs\.private:[ \t]*/, ""); libp = $0; next }
      { line[++n] = $0 }
      END {
        for (i = 1; i <= n; i++) {
          l = line[i]
          if (reqp != "" && l ~ /^Requires:/) { l = l " " reqp; reqp = "" }
          if (libp != "" && l ~ /^Libs:/) { l = l " " libp; libp = "" }
          print l
        }
        if (reqp != "") print "Requires: " reqp
        if (libp != "") print "Libs: " libp
      }' "$pc" >"$pc.tmp"
    mv "$pc.tmp" "$pc"
  done
}

# --- the smoke program: proves the prefix links and runs ---------------------
build_smoke() {
  local out=$1
  rm -rf "$out"
  emcmake cmake -S "$repo/tests/web/smoke" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/share/lipstick/toolchain.cmake" -DCMAKE_PREFIX_PATH="$prefix" \
    -DLIPSTICK_WEB_DIR="$repo/web" >"$out.log" 2>&1 &&
    cmake --build "$out" -j "$jobs" >>"$out.log" 2>&1 ||
    { tail -n 40 "$out.log" >&2; die "the smoke program did not build against $prefix (log: $out.log)"; }
  check_no_ports "$out"
}

# Fails if anything of a build asked emscripten for a port (-sUSE_SDL=2 and
# the like): every library here comes from Debian's sources.
check_no_ports() {
  local hits
  hits=$(grep -rIlE -- "-s ?USE_(SDL|SDL_TTF|SDL_IMAGE|SDL_MIXER|SDL_NET|SDL_GFX|FREETYPE|HARFBUZZ|ZLIB|LIBPNG|BULLET|BZIP2|ICU|BOOST_HEADERS|GIFLIB|LIBJPEG|OGG|VORBIS|MPG123|MODPLUG|REGAL|COCOS2D)=[1-9]" \
    --include='*.ninja' --include='*.txt' --include='*.cmake' --include='*.pc' --include='Makefile' --include='*.log' "$@" 2>/dev/null || true)
  [[ -z $hits ]] || die "an emscripten port was asked for in: $hits"
}

print_result() {
  case "$print" in
    prefix) echo "$prefix" ;;
    env)
      printf 'export EM_CONFIG=%q\n' "$EM_CONFIG"
      printf 'export NODE_PATH=%q\n' "$NODE_PATH"
      if [[ -n ${EMSDK_PYTHON:-} ]]; then printf 'export EMSDK_PYTHON=%q\n' "$EMSDK_PYTHON"; fi
      printf 'export PKG_CONFIG_LIBDIR=%q\n' "$PKG_CONFIG_LIBDIR"
      printf 'export EM_PKG_CONFIG_PATH=%q\n' "$EM_PKG_CONFIG_PATH"
      printf 'export LIPSTICK_WEB_PREFIX=%q\n' "$prefix"
      printf 'export LIPSTICK_WEB_TOOLCHAIN=%q\n' "$prefix/share/lipstick/toolchain.cmake"
      ;;
  esac
}

# --- the versions, and the key of the build ------------------------------------
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
# apt downloads as its own user, who cannot enter a private home folder; as
# root it would fall back to downloading as root with a warning each time.
[[ $(id -u) -eq 0 ]] && apt_opts+=(-o APT::Sandbox::User=root)

write_debian_sources
if ! apt-get "${apt_opts[@]}" -qq update >"$apt_dir/update.log" 2>&1; then
  if compgen -G "$apt_dir/lists/*Sources*" >/dev/null; then
    say "warning: could not refresh the source lists (see $apt_dir/update.log); using the ones from before"
  else
    cat "$apt_dir/update.log" >&2
    die "could not fetch the source lists from the Debian mirror"
  fi
fi

# The version apt-get source would fetch, from its .dsc's name.
declare -A version dsc
for s in "${sources[@]}"; do
  uris=$(apt-get "${apt_opts[@]}" source --print-uris "$s" 2>/dev/null) || die "apt cannot find the source package $s"
  line=$(grep -m1 -E "^'.*/${s}_[^/]*\.dsc' " <<<"$uris") || die "no .dsc of the source package $s"
  dsc[$s]=$(awk '{ print $2 }' <<<"$line")
  v=${dsc[$s]#"${s}"_}
  version[$s]=${v%.dsc}
done
for h in "${headers[@]}"; do
  version[$h]=$(dpkg-query -W -f='${Version}' "$h")
done

# The recipe: every function that decides what is built and how (their text
# as bash prints it, so comments and layout do not count).
recipe_functions=(make_emscripten_config write_toolchain fetch_and_unpack cmake_package install_headers
  flatten_pkg_config)
for s in "${sources[@]}"; do recipe_functions+=("build_$s"); done
versions_text() {
  echo "emscripten $em_version (Debian package $em_package)"
  echo "clang $clang_version"
  for s in "${sources[@]}" "${headers[@]}"; do echo "$s ${version[$s]}"; done
  echo "recipe $(declare -f "${recipe_functions[@]}" | sha256sum | cut -c1-16)"
}
key=em${em_version}-$(versions_text | sha256sum | cut -c1-16)
dir=$root/$key
prefix=$dir/prefix
em_dir=$dir/emscripten
export EM_CONFIG=$em_dir/config
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
# emconfigure and emmake put emscripten's own pkg-config folders first and
# take this as PKG_CONFIG_PATH.
export EM_PKG_CONFIG_PATH=$PKG_CONFIG_LIBDIR

if [[ -f $dir/stamp ]]; then
  if ((check)); then
    build_smoke "$dir/smoke"
    say "smoke program built against the prefix: $dir/smoke"
  fi
  say "up to date: $prefix ($(since "$started") s); built from:"
  sed -n '/^$/q; s/^/  /p' "$dir/stamp" >&2
  print_result
  exit 0
fi

say "building into $dir with $jobs jobs"
rm -rf "$dir"
mkdir -p "$dir/build" "$dir/logs" "$prefix/lib/pkgconfig" "$prefix/include" "$prefix/share/lipstick" "$em_dir"
versions_text >"$dir/versions.txt"
make_emscripten_config
write_toolchain

declare -A took
for s in "${sources[@]}"; do
  t0=$(now)
  say "$s ${version[$s]}"
  fetch_and_unpack "$s"
  # Errexit holds inside the subshell only if the subshell is not itself
  # tested by || or if.
  set +e
  (
    set -e
    "build_$s"
  ) >>"$dir/logs/$s.log" 2>&1
  rc=$?
  set -e
  if ((rc != 0)); then
    tail -n 40 "$dir/logs/$s.log" >&2
    die "building $s failed (log: $dir/logs/$s.log)"
  fi
  took[$s]=$(since "$t0")
  check_no_ports "$dir/build/$s" "$dir/logs/$s.log"
  rm -rf "$dir/build/$s"
  say "  done in ${took[$s]} s"
done
install_headers
flatten_pkg_config
check_no_ports "$dir/logs" "$prefix"

{
  cat "$dir/versions.txt"
  echo
  for s in "${sources[@]}"; do echo "built $s in ${took[$s]} s"; done
  echo "total $(since "$started") s with $jobs jobs"
} >"$dir/stamp.tmp"
mv "$dir/stamp.tmp" "$dir/stamp"
rmdir "$dir/build" 2>/dev/null || true
# The self-check: a program using every library links against the prefix.
build_smoke "$dir/smoke"

say "built in $(since "$started") s with $jobs jobs:"
for s in "${sources[@]}"; do
  printf '  %-18s %-24s %6s s\n' "$s" "${version[$s]}" "${took[$s]}" >&2
done
for h in "${headers[@]}"; do
  printf '  %-18s %-24s (headers)\n' "$h" "${version[$h]}" >&2
done
du -sh "$prefix/lib"/*.a | sed 's|\t.*/|  |; s|^|  |' >&2
print_result
