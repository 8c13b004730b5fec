#!/usr/bin/env bash
# Builds the browser version of farecity into build-web/ (index.html, farecity.js, farecity.wasm,
# farecity.data, the manifest and the service worker) with Debian's emscripten.
#
#   bash scripts/build-web.sh          # toolchain, dependencies (cached), game
#   bash scripts/build-web.sh deps     # toolchain and dependencies only
#
# SDL2, Bullet, Recast/Detour and SQLite come from Debian's source packages and are built once
# into WEB_DEPS (default ~/.cache/farecity-web-deps); later runs reuse them.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="${JOBS:-$(nproc)}"
deps="${WEB_DEPS:-$HOME/.cache/farecity-web-deps}"
out="${WEB_BUILD:-$root/build-web}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
# Debian's node does not look in its own module folder, where emcc's acorn lives.
export NODE_PATH=/usr/share/nodejs

install_toolchain() {
  if ! command -v emcc >/dev/null || ! command -v chromium >/dev/null || ! command -v apt-get >/dev/null \
     || ! dpkg -s dpkg-dev >/dev/null 2>&1; then
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends emscripten chromium dpkg-dev make \
      cmake ninja-build googletest nlohmann-json3-dev libstb-dev gzip python3
  fi
  # npm for the browser tests' driver; a machine with another packaging of node keeps its own.
  command -v npm >/dev/null || $SUDO apt-get install -y -q --no-install-recommends npm
}

# The sources of the libraries, through Debian's source packages: a deb-src entry beside the
# configured mirror, then apt-get source.
fetch_sources() {
  mkdir -p "$deps/src"
  if ls "$deps"/src/libsdl2-*/ "$deps"/src/bullet-*/ "$deps"/src/sqlite3-*/ \
        "$deps"/src/recastnavigation-*/ >/dev/null 2>&1; then
    return
  fi
  local list=/etc/apt/sources.list.d/farecity-deb-src.sources
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$list" >/dev/null
    else
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $SUDO tee /etc/apt/sources.list.d/farecity-deb-src.list >/dev/null
    fi
    $SUDO apt-get update -q
  fi
  (cd "$deps/src" && apt-get source -q --download-only libsdl2 bullet sqlite3 recastnavigation)
  (cd "$deps/src" && for dsc in *.dsc; do dpkg-source -x --no-check "$dsc"; done)
}

# cmake_dep LIBRARY SOURCE NAME [CMAKE OPTIONS...]: builds a source package with emcmake into
# $deps once (LIBRARY is the file that shows it was built).
cmake_dep() {
  local library="$1" name="$3" src
  [ -f "$deps/lib/$library" ] && return
  src=$(ls -d "$deps"/src/"$2"-*/ | head -n 1)
  shift 3
  emcmake cmake -S "$src" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$deps/build/$name" -j"$jobs" && cmake --install "$deps/build/$name"
}

build_sdl() {  # emscripten's video, audio and joystick drivers; configuring takes about 2 minutes
  cmake_dep libSDL2.a libsdl2 sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}

build_bullet() {
  cmake_dep libBulletDynamics.a bullet bullet -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_UNIT_TESTS=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF
}

build_recast() {
  cmake_dep libDetour.a recastnavigation recast -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF
}

# SQLite's amalgamation, made from the source tree, single-threaded (the web build has no threads).
# The store runs a few statements a second at most: built for size, without the interfaces the
# store never calls (extensions, shared cache, progress and trace hooks, the authorizer,
# sqlite3_complete and sqlite3_get_table, deprecated calls, declared column types, the JSON
# functions, the pragmas that list functions and modules) and without the memory statistics.
# Triggers, views and ALTER TABLE stay: the store must read another program's schema to refuse it.
sqlite_flags="-Oz -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_LOAD_EXTENSION \
-DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_AUTHORIZATION \
-DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_DECLTYPE \
-DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_JSON -DSQLITE_OMIT_INTROSPECTION_PRAGMAS"
build_sqlite() {
  # Built again when the flags change (the flags it was built with are kept beside it).
  [ -f "$deps/lib/libsqlite3.a" ] && [ "$(cat "$deps/build/sqlite/flags" 2>/dev/null)" = "$sqlite_flags" ] && return
  local src; src=$(ls -d "$deps"/src/sqlite3-*/ | head -n 1)
  mkdir -p "$deps/build/sqlite" "$deps/lib" "$deps/include"
  (cd "$deps/build/sqlite" && [ -f sqlite3.c ] || { "$src/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null; })
  # shellcheck disable=SC2086  # the flags are words
  emcc $sqlite_flags -c "$deps/build/sqlite/sqlite3.c" -o "$deps/build/sqlite/sqlite3.o"
  rm -f "$deps/lib/libsqlite3.a"
  emar rcs "$deps/lib/libsqlite3.a" "$deps/build/sqlite/sqlite3.o"
  cp "$deps/build/sqlite/sqlite3.h" "$deps/include/"
  echo "$sqlite_flags" >"$deps/build/sqlite/flags"
}

build_gtest() {
  [ -f "$deps/lib/libgtest.a" ] && return
  emcmake cmake -S /usr/src/googletest -B "$deps/build/googletest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps" -DCMAKE_CXX_FLAGS=-fexceptions -Dgtest_disable_pthreads=ON
  cmake --build "$deps/build/googletest" -j"$jobs" && cmake --install "$deps/build/googletest"
}

# The header-only libraries from the system, in a folder of their own: the system's include
# folder also holds its C library's headers, which emscripten must not see.
host_headers() {
  mkdir -p "$deps/include/host"
  cp -r --preserve=timestamps /usr/include/nlohmann /usr/include/stb "$deps/include/host/"
}

build_deps() {
  install_toolchain
  host_headers
  fetch_sources
  build_bullet
  build_recast
  build_sqlite
  build_gtest
  build_sdl
}

build_game() {
  emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFARECITY_WEB_DEPS="$deps" \
    -DFARECITY_BENCH=OFF
  cmake --build "$out" -j"$jobs"
  ls -l "$out"/farecity.wasm "$out"/farecity.data "$out"/farecity.js
}

build_deps
[ "${1:-}" = deps ] && exit 0
build_game
