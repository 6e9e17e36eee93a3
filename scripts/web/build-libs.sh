#!/usr/bin/env bash
# Builds the libraries the web game links (zlib, SQLite, tinyxml2, nlohmann-json, libpng, freetype,
# SDL2, SDL2_image, SDL2_ttf, SDL2_mixer) with emscripten from Debian's source packages, into
# $1/prefix.
# emscripten's own ports would download from the network, so they are not used. Each library is
# rebuilt only when its source version or its recipe below changes.
set -euo pipefail

root=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${WEB_JOBS:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)
src=$root/src
prefix=$root/prefix
export NODE_PATH=/usr/share/nodejs
"$here/fetch-sources.sh" "$src"
mkdir -p "$prefix/lib" "$prefix/include"

cmake_lib() { # name, then CMake options
  local name=$1
  shift
  emcmake cmake -S "$src/$name" -B "$root/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$root/build/$name.log" 2>&1
  cmake --build "$root/build/$name" -j "$jobs" >>"$root/build/$name.log" 2>&1
  cmake --install "$root/build/$name" >>"$root/build/$name.log" 2>&1
}

# C sources compiled straight into a static library, in parallel, through a small Ninja file:
# for libraries whose own build steps cost more than they give. Arguments: name, the archive,
# the compile flags, "--", the sources.
direct_lib() {
  local name=$1 archive=$2
  shift 2
  local flags=()
  while [[ $1 != -- ]]; do
    flags+=("$1")
    shift
  done
  shift
  local out=$root/build/$name f objs=()
  mkdir -p "$out"
  {
    printf 'rule cc\n  command = emcc -MD -MF $out.d %s -c $in -o $out\n  depfile = $out.d\n  deps = gcc\n' "${flags[*]}"
    printf 'rule ar\n  command = rm -f $out && emar rcs $out $in\n'
    for f in "$@"; do
      objs+=("obj/${f#"$src/"}.o")
      printf 'build %s: cc %s\n' "${objs[-1]}" "$f"
    done
    printf 'build %s: ar %s\n' "$archive" "${objs[*]}"
  } >"$out/build.ninja"
  ninja -C "$out" -j "$jobs" >"$out.log" 2>&1
}

# The sources a package's own build lists, or a clear stop: a new version may lay its build out
# differently, and a library short of files would fail much later, at the game's link.
need_sources() { # what, then the files
  local what=$1
  shift
  (($#)) || { echo "web libraries: found no $what; has its build file changed shape?" >&2; return 1; }
  local f
  for f in "$@"; do
    [[ -e $f ]] || { echo "web libraries: $what names $f, which is not there" >&2; return 1; }
  done
}

# zlib's own CMake build wants a file Debian's tarball leaves out, so its sources are compiled
# here: the ones its CMakeLists.txt lists in ZLIB_SRCS.
build_zlib() {
  local z=$src/zlib files=()
  mapfile -t files < <(sed -n '/^set(ZLIB_SRCS/,/)/p' "$z/CMakeLists.txt" | grep -oE '^[[:space:]]+[a-z0-9_]+\.c' |
                         sed -E "s|^[[:space:]]+|$z/|")
  need_sources "zlib's ZLIB_SRCS" "${files[@]}" || return 1
  direct_lib zlib "$prefix/lib/libz.a" -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -- "${files[@]}" || return 1
  cp "$z/zlib.h" "$z/zconf.h" "$prefix/include/"
  # What zlib's configure would write: the web's libc has unistd.h.
  sed -i 's|^#ifdef HAVE_UNISTD_H .*|#if 1|' "$prefix/include/zconf.h"
}

# The amalgamation is made natively from the full tree, then compiled with emcc.
build_sqlite3() {
  local out=$root/build/sqlite3
  rm -rf "$out" && mkdir -p "$out"
  (cd "$out" && "$src/sqlite3/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null 2>&1) || return 1
  emcc -O2 -c "$out/sqlite3.c" -o "$out/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 || return 1
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$out/sqlite3.o"
  cp "$out/sqlite3.h" "$out/sqlite3ext.h" "$prefix/include/"
}

build_tinyxml2() {
  cmake_lib tinyxml2 -Dtinyxml2_BUILD_TESTING=OFF
}

# Headers only, the same on every target: configured and installed natively.
build_nlohmann_json3() {
  cmake -S "$src/nlohmann-json3" -B "$root/build/nlohmann-json3" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DJSON_BuildTests=OFF -DJSON_Install=ON >"$root/build/nlohmann-json3.log" 2>&1 &&
    cmake --install "$root/build/nlohmann-json3" >>"$root/build/nlohmann-json3.log" 2>&1
}

build_libpng1_6() {
  cmake_lib libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$prefix" -DSKIP_INSTALL_PROGRAMS=ON
}

# The shared zlib, not freetype's own copy: both in one link clash.
build_freetype() {
  cmake_lib freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$prefix"
}

# SDL's folders of sources for the web, from SDL's own files: those its CMake build compiles on
# every platform (the SOURCE_FILES glob) and for emscripten (its EMSCRIPTEN branch), and the
# driver folders SDL_config_emscripten.h turns on (SDL_AUDIO_DRIVER_DUMMY: audio/dummy; a
# subsystem it disables gets SDL's stand-in, as its CMake build does). Folders relative to src/.
sdl_source_dirs() {
  local top=$1 config=$1/include/SDL_config_emscripten.h subsystem name
  {
    sed -n '/^file(GLOB SOURCE_FILES/,/)/p' "$top/CMakeLists.txt"
    sed -n '/^elseif(EMSCRIPTEN)/,/^elseif(/p' "$top/CMakeLists.txt" | grep 'file(GLOB'
  } | grep -oE '[$][{]SDL2_SOURCE_DIR[}]/src/[^ )]*[.]c' | sed -E 's|^[^/]*/src/||; s|/?[*][.]c$||; s|^$|.|'
  grep -q '^#define SDL_HAPTIC_DISABLED 1' "$config" && echo haptic/dummy
  grep -q '^#define SDL_THREADS_DISABLED 1' "$config" && echo thread/generic
  sed -nE 's/^#define SDL_([A-Z]+)_(DRIVER_)?([A-Z0-9]+) +1\b.*/\1 \3/p' "$config" | while read -r subsystem name; do
    # Threads are off: the pthread lines describe a build with them.
    [[ $subsystem == THREAD ]] && grep -q '^#define SDL_THREADS_DISABLED 1' "$config" && continue
    [[ -d $top/src/${subsystem,,}/${name,,} ]] && echo "${subsystem,,}/${name,,}"
  done
}

# SDL's own configuration for emscripten (include/SDL_config_emscripten.h, which SDL_config.h
# picks) instead of its CMake checks, which take minutes of emcc runs; each file compiles to
# nothing when its driver is off.
build_libsdl2() {
  local s=$src/libsdl2/src dirs=() d files=()
  mapfile -t dirs < <(sdl_source_dirs "$src/libsdl2" | sort -u)
  for d in "${dirs[@]}"; do
    files+=("$s"/$d/*.c)
  done
  need_sources "SDL's source folders" "${files[@]}" || return 1
  ((${#dirs[@]} >= 20)) || { echo "web libraries: only ${#dirs[@]} SDL source folders found: ${dirs[*]}" >&2; return 1; }
  direct_lib libsdl2 "$prefix/lib/libSDL2.a" -O2 -DNDEBUG -fno-strict-aliasing -fvisibility=hidden \
    -DSDL_STATIC_LIB -I"$src/libsdl2/include" -idirafter "$s/video/khronos" -- "${files[@]}" || return 1
  mkdir -p "$prefix/include/SDL2"
  cp "$src/libsdl2/include"/*.h "$prefix/include/SDL2/"
  rm -rf "$prefix/lib/cmake/SDL2" "$prefix/lib/libSDL2main.a"
  mkdir -p "$prefix/lib/cmake/SDL2"
  local version
  version=$(sed -nE 's/^#define SDL_(MAJOR_VERSION|MINOR_VERSION|PATCHLEVEL) +([0-9]+).*/\2/p' \
              "$src/libsdl2/include/SDL_version.h" | paste -sd.)
  # What SDL2_image, SDL2_ttf, SDL2_mixer and the game look for: the static library by its
  # names; SDL2main has nothing to add in a page.
  cat >"$prefix/lib/cmake/SDL2/SDL2Config.cmake" <<'CONFIG'
get_filename_component(_sdl2_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2-static STATIC IMPORTED)
  set_target_properties(SDL2::SDL2-static PROPERTIES
    IMPORTED_LOCATION "${_sdl2_prefix}/lib/libSDL2.a"
    IMPORTED_LINK_INTERFACE_LANGUAGES "C"
    INTERFACE_INCLUDE_DIRECTORIES "${_sdl2_prefix}/include;${_sdl2_prefix}/include/SDL2")
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
  add_library(SDL2::SDL2main INTERFACE IMPORTED)
endif()
set(SDL2_FOUND TRUE)
set(SDL2_INCLUDE_DIRS "${_sdl2_prefix}/include;${_sdl2_prefix}/include/SDL2")
set(SDL2_LIBRARIES SDL2::SDL2)
set(SDL2_STATIC_LIBRARIES SDL2::SDL2-static)
CONFIG
  cat >"$prefix/lib/cmake/SDL2/SDL2ConfigVersion.cmake" <<CONFIG
set(PACKAGE_VERSION $version)
set(PACKAGE_VERSION_COMPATIBLE FALSE)
if(NOT PACKAGE_FIND_VERSION OR (PACKAGE_FIND_VERSION_MAJOR EQUAL 2 AND PACKAGE_VERSION VERSION_GREATER_EQUAL PACKAGE_FIND_VERSION))
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
  if(PACKAGE_FIND_VERSION VERSION_EQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_EXACT TRUE)
  endif()
endif()
CONFIG
}

# PNG through the bundled stb_image: no libpng.
build_libsdl2_image() {
  cmake_lib libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_GIF=OFF
  # The installed package config asks for libpng although stb decodes the pictures.
  local f
  for f in "$prefix"/lib/cmake/SDL2_image/*.cmake; do
    sed -i -E '/find_dependency\(PNG|find_package\(PNG/d' "$f"
    sed -i -E 's/set\(SDL2IMAGE_PNG (ON|TRUE|1)\)/set(SDL2IMAGE_PNG OFF)/' "$f"
  done
}

build_libsdl2_ttf() {
  cmake_lib libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_TESTS=OFF
}

# MP3 and OGG through the bundled decoders; nothing else the game plays.
build_libsdl2_mixer() {
  cmake_lib libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_CMD=OFF
}

mkdir -p "$root/build" "$root/stamps"
for lib in zlib sqlite3 tinyxml2 nlohmann-json3 libpng1.6 freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer; do
  fn=build_${lib//[-.]/_}
  recipe=("$fn")
  for helper in cmake_lib direct_lib need_sources sdl_source_dirs; do
    declare -f "$fn" | grep -qw "$helper" && recipe+=("$helper")
  done
  want="$(head -1 "$src/$lib/debian/changelog") $(declare -f "${recipe[@]}" | sha1sum | cut -c1-12)"
  stamp=$root/stamps/$lib
  if [[ -f $stamp && $(cat "$stamp") == "$want" ]]; then
    continue
  fi
  echo "web libraries: building $lib"
  start=$SECONDS
  if ! "$fn"; then
    echo "web libraries: building $lib failed; see $root/build/$lib.log" >&2
    tail -n 20 "$root/build/$lib.log" >&2 2>/dev/null || true
    exit 1
  fi
  echo "$want" >"$stamp"
  echo "web libraries: $lib built in $((SECONDS - start)) s"
done

# Static-only builds name their targets NAME::NAME-static; the game links NAME::NAME, as on the desktop.
for name in SDL2_image SDL2_ttf SDL2_mixer; do
  config=$prefix/lib/cmake/$name/${name}Config.cmake
  grep -q "glimmoto: plain name" "$config" && continue
  cat >>"$config" <<CONFIG
# glimmoto: plain name for the static library
if(TARGET $name::$name-static AND NOT TARGET $name::$name)
  add_library($name::$name ALIAS $name::$name-static)
endif()
CONFIG
done
