#!/usr/bin/env bash
# web/build-deps.sh DEPS_DIR JOBS: the libraries of the web build, from Debian's source
# packages, compiled with emscripten into DEPS_DIR/prefix. A library whose stamp names the
# same source version is not built again.
#
# The sources come through apt-get source with a private list of deb-src entries made from the
# Debian mirrors this machine is configured with (the system's apt setup is left as it is);
# apt checks each file against the signed index.
set -euo pipefail
deps="$(mkdir -p "$1" && cd "$1" && pwd)"
jobs="${2:-2}"
prefix="$deps/prefix"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
src="$deps/src"
apt_dir="$deps/apt"
mkdir -p "$prefix/lib" "$prefix/include" "$src" "$apt_dir/lists/partial" "$apt_dir/sources"

log() { echo "web-deps: $*" >&2; }

# deb-src entries for the configured Debian suites (bookworm, bookworm-updates, ...).
write_sources() {
  local codename
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  local out="$apt_dir/sources/debian-src.list"
  : >"$out.new"
  if [ -f /etc/apt/sources.list ]; then
    awk -v c="$codename" '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ "^" c "(-|$)") { $1 = "deb-src"; print; break } }' \
      /etc/apt/sources.list >>"$out.new"
  fi
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas: one line per URI and suite of the Debian stanzas.
    awk -v c="$codename" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && uris != "" && suites != "") {
          n = split(uris, u, " "); m = split(suites, s, " ")
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
            if (s[j] ~ "^" c "(-|$)") print "deb-src " (key != "" ? "[signed-by=" key "] " : "") u[i] " " s[j] " " comps
        }
        types = uris = suites = comps = key = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
      /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0 }
      /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
      /^Components:/ { sub(/^Components:[ \t]*/, ""); comps = $0 }
      /^Signed-By:/ { sub(/^Signed-By:[ \t]*/, ""); key = $0 }
      END { flush() }' "$f" >>"$out.new"
  done
  if [ ! -s "$out.new" ]; then
    echo "web-deps: no Debian mirror for $codename in /etc/apt" >&2
    exit 1
  fi
  mv "$out.new" "$out"
}

APT_OPTS=()
apt_setup() {
  [ ${#APT_OPTS[@]} -eq 0 ] || return 0
  write_sources
  APT_OPTS=(-o "Dir::Etc::SourceList=$apt_dir/sources/debian-src.list" -o "Dir::Etc::SourceParts=/dev/null"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
  apt-get "${APT_OPTS[@]}" -qq update
}

# fetch SOURCE_PACKAGE: unpacks the current Debian source into $src/SOURCE_PACKAGE and prints
# its version; a download already unpacked for that version is reused.
fetch() {
  local name="$1"
  apt_setup
  local version
  version="$(apt-cache "${APT_OPTS[@]}" showsrc "$name" | awk '/^Version:/ { print $2 }' | sort -V | tail -1)"
  if [ -z "$version" ]; then
    echo "web-deps: no Debian source package $name" >&2
    exit 1
  fi
  if [ "$(cat "$src/$name.version" 2>/dev/null)" != "$version" ]; then
    log "fetching $name $version"
    rm -rf "${src:?}/$name" "$src/$name.dl"
    mkdir -p "$src/$name.dl"
    (cd "$src/$name.dl" && apt-get "${APT_OPTS[@]}" -qq source --download-only "$name=$version" >/dev/null)
    dpkg-source --no-check -x "$src/$name.dl"/*.dsc "$src/$name" >/dev/null
    rm -rf "$src/$name.dl"
    echo "$version" >"$src/$name.version"
  fi
  echo "$version"
}

built() { [ "$(cat "$prefix/$1.stamp" 2>/dev/null)" = "$2" ]; }
stamp() { echo "$2" >"$prefix/$1.stamp"; }

emcmake_build() {
  local name="$1"
  shift
  rm -rf "$deps/build/$name"
  emcmake cmake -S "$src/$name" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    "$@" >"$deps/build-$name.log" 2>&1
  cmake --build "$deps/build/$name" --parallel "$jobs" >>"$deps/build-$name.log" 2>&1
  cmake --install "$deps/build/$name" >>"$deps/build-$name.log" 2>&1
}

# Version changes of the recipes below: bump to rebuild.
RECIPE=2

# The base of the cache check must be cheap: when every stamp is there, apt is not asked.
if built sdl2 "libsdl2 r$RECIPE" && built sqlite "sqlite3 r$RECIPE" && built zlib "zlib r$RECIPE" &&
  built spng "libspng r$RECIPE"; then
  exit 0
fi

# SDL2: video (WebGL), events, audio (Web Audio), game controllers, misc (links); no render
# API, no threads, no haptics, sensors, power or shared objects. Its files are compiled
# directly with SDL's own emscripten configuration, trimmed (web/sdl-config.h): SDL's CMake
# file spends over a minute of emcc runs finding out what that configuration already says.
if ! built sdl2 "libsdl2 r$RECIPE"; then
  v="$(fetch libsdl2)"
  log "building SDL2 $v"
  out="$deps/build/libsdl2"
  rm -rf "$out" "$prefix/include/SDL2" "$prefix/lib/cmake/SDL2"
  mkdir -p "$out" "$prefix/include/SDL2" "$prefix/lib/cmake/SDL2"
  cp "$src/libsdl2/include/"*.h "$prefix/include/SDL2/"
  cp "$here/sdl-config.h" "$prefix/include/SDL2/SDL_config.h"
  sdl="$src/libsdl2/src"
  folders=(. atomic audio audio/dummy audio/emscripten cpuinfo dynapi events file
    filesystem/emscripten haptic haptic/dummy hidapi joystick joystick/emscripten libm
    loadso/dummy locale locale/dummy misc misc/emscripten power render render/software sensor
    sensor/dummy stdlib thread thread/generic timer timer/unix video video/emscripten
    video/yuv2rgb)
  for folder in "${folders[@]}"; do
    ls "$sdl/$folder"/*.c
  done | sed -e "s|^$sdl/||" -e "s|^\./||" >"$out/sources.txt"
  # One object per source, named after its path (several folders have an SDL_sys*.c).
  xargs -P "$jobs" -I{} sh -c \
    'emcc -O3 -DNDEBUG -fno-strict-aliasing -I"$1" -c "$2/$3" -o "$4/$(echo "$3" | tr / _).o"' \
    sdl "$prefix/include/SDL2" "$sdl" {} "$out" <"$out/sources.txt" >"$deps/build-libsdl2.log" 2>&1
  rm -f "$prefix/lib/libSDL2.a"
  emar rcs "$prefix/lib/libSDL2.a" "$out"/*.o
  cat >"$prefix/lib/cmake/SDL2/SDL2Config.cmake" <<EOF
# SDL2 as web/build-deps.sh built it: a static library for emscripten.
if(NOT TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2-static STATIC IMPORTED)
  set_target_properties(SDL2::SDL2-static PROPERTIES
    IMPORTED_LOCATION "$prefix/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "$prefix/include;$prefix/include/SDL2")
endif()
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
endif()
EOF
  cat >"$prefix/lib/cmake/SDL2/SDL2ConfigVersion.cmake" <<EOF
set(PACKAGE_VERSION "${v%%+*}")
set(PACKAGE_VERSION_COMPATIBLE TRUE)
EOF
  stamp sdl2 "libsdl2 r$RECIPE"
fi

# SQLite: the amalgamation, made by its own configure (tclsh), compiled single-threaded. The
# stores run in WAL mode; with exclusive locking as the default a WAL needs no shared memory,
# which the browser's file system cannot map.
if ! built sqlite "sqlite3 r$RECIPE"; then
  v="$(fetch sqlite3)"
  log "building SQLite $v"
  rm -rf "$deps/build/sqlite3"
  mkdir -p "$deps/build/sqlite3"
  (cd "$deps/build/sqlite3" && "$src/sqlite3/configure" --disable-tcl >"$deps/build-sqlite3.log" 2>&1 &&
    make -j"$jobs" sqlite3.c >>"$deps/build-sqlite3.log" 2>&1)
  emcc -O2 -c "$deps/build/sqlite3/sqlite3.c" -o "$deps/build/sqlite3/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 \
    -DSQLITE_DQS=0 >>"$deps/build-sqlite3.log" 2>&1
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/build/sqlite3/sqlite3.o"
  cp "$deps/build/sqlite3/sqlite3.h" "$deps/build/sqlite3/sqlite3ext.h" "$prefix/include/"
  stamp sqlite "sqlite3 r$RECIPE"
fi

if ! built zlib "zlib r$RECIPE"; then
  v="$(fetch zlib)"
  log "building zlib $v"
  # Its CMake file names Windows sources that Debian's tarball leaves out: the library's
  # files are compiled directly (no gz* file functions: nothing here uses them).
  rm -rf "$deps/build/zlib"
  mkdir -p "$deps/build/zlib"
  cp "$src/zlib/zconf.h.in" "$deps/build/zlib/zconf.h"
  for c in adler32 compress crc32 deflate infback inffast inflate \
    inftrees trees uncompr zutil; do
    emcc -O2 -I"$deps/build/zlib" -c "$src/zlib/$c.c" -o "$deps/build/zlib/$c.o" >>"$deps/build-zlib.log" 2>&1
  done
  rm -f "$prefix/lib/libz.a"
  emar rcs "$prefix/lib/libz.a" "$deps/build/zlib"/*.o
  cp "$src/zlib/zlib.h" "$deps/build/zlib/zconf.h" "$prefix/include/"
  stamp zlib "zlib r$RECIPE"
fi

if ! built spng "libspng r$RECIPE"; then
  v="$(fetch libspng)"
  log "building libspng $v"
  # One C file; its CMake file cannot make only the static library.
  rm -rf "$deps/build/libspng"
  mkdir -p "$deps/build/libspng"
  emcc -O2 -DSPNG_STATIC -I"$prefix/include" -c "$src/libspng/spng/spng.c" \
    -o "$deps/build/libspng/spng.o" >"$deps/build-libspng.log" 2>&1
  rm -f "$prefix/lib/libspng.a"
  emar rcs "$prefix/lib/libspng.a" "$deps/build/libspng/spng.o"
  cp "$src/libspng/spng/spng.h" "$prefix/include/"
  mkdir -p "$prefix/lib/pkgconfig"
  cat >"$prefix/lib/pkgconfig/spng.pc" <<EOF
prefix=$prefix
Name: spng
Description: PNG decoding (libspng, built for the web)
Version: ${v%%-*}
Cflags: -I\${prefix}/include -DSPNG_STATIC
Libs: -L\${prefix}/lib -lspng -lz
EOF
  stamp spng "libspng r$RECIPE"
fi
log "libraries ready in $prefix"
