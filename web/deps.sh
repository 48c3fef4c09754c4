#!/usr/bin/env bash
# Builds the libraries the web build links, from Debian's source packages, with emscripten.
# The result goes into a prefix keyed by the emscripten version and every source version, so a
# second run finds it and returns at once. Standard output carries only the prefix, printed last;
# progress, and a failed library's name and the end of its log, go to standard error.
#   web/deps.sh            build what is missing, print the prefix
set -euo pipefail

CACHE="${TORLUNE_WEB_CACHE:-$HOME/.cache/torlune-web}"
JOBS="${JOBS:-$(nproc)}"
SOURCES=(zlib libpng1.6 freetype harfbuzz libsdl2 libjpeg-turbo libsdl2-image libsdl2-mixer mpg123 icu)

# The source packages come through an apt configuration of the cache's own (its deb-src list,
# index and downloads under $APT_DIR), so nothing of the machine's apt setup is changed, and a run
# that fails or is stopped leaves nothing behind outside the cache.
APT_DIR="$CACHE/apt"
APT_OPTS=(-o "Dir::Etc::SourceList=$APT_DIR/sources.list" -o "Dir::Etc::SourceParts=$APT_DIR/sources.list.d"
          -o "Dir::State::Lists=$APT_DIR/lists" -o "Dir::Cache=$APT_DIR/cache"
          -o "APT::Sandbox::User=root")
src_version() { apt-cache "${APT_OPTS[@]}" showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'; }
src_index() {
  mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial" "$APT_DIR/sources.list.d"
  # The suite the machine's own packages come from.
  local suite
  suite="$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-bookworm}")"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian ${suite:-bookworm} main" \
    >"$APT_DIR/sources.list"
  echo "web deps: reading the index of Debian's source packages" >&2
  apt-get "${APT_OPTS[@]}" update -qq >&2 || { echo "web deps: the index of Debian's source packages could not be read" >&2; exit 1; }
}

mkdir -p "$CACHE"
# One build of the cache at a time: a second run (another clone, CI beside a developer's build)
# waits for the first, then finds its libraries built.
exec 9>"$CACHE/.lock"
if ! flock -n 9; then
  echo "web deps: another build of the web libraries is using $CACHE; waiting for it" >&2
  flock 9
fi

WORK="$CACHE/work"
LOGS="$CACHE/logs"
TOTAL=${#SOURCES[@]}
# shellcheck source=web/deps_progress.sh
. "$(dirname "$0")/deps_progress.sh"
# What goes when the script ends, however it ends: the progress ticker and the work folder.
cleanup() {
  stop_ticker
  rm -rf "$WORK"
  return 0
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

key_of() {
  local k="emcc-$(emcc -dumpversion 2>/dev/null)"
  for p in "${SOURCES[@]}"; do k+=" $p-$(src_version "$p")"; done
  echo "$k" | sha1sum | cut -c1-12
}

[ -n "$(src_version zlib)" ] || src_index
KEY="$(key_of)"
PREFIX="$CACHE/prefix-$KEY"
if [ -f "$PREFIX/.complete" ]; then echo "$PREFIX"; exit 0; fi
# A build reads a fresh index: the versions it names are the ones the archive still serves.
src_index
KEY="$(key_of)"
PREFIX="$CACHE/prefix-$KEY"
rm -rf "$WORK" && mkdir -p "$WORK" "$LOGS" "$PREFIX"

# Every object in a threaded wasm must share memory, so the libraries are built with -pthread too.
# The optimisation level stays in the Release flags: CMake's many configure checks each link a
# small program, and an optimised wasm link is what makes them slow.
export CFLAGS="-pthread" CXXFLAGS="-pthread"
export EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
# emscripten's JS optimizer loads acorn, which Debian keeps in its own node folder.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

unpack() {
  # A missing detached signature of the upstream tarball fails apt-get source after the download;
  # apt has already checked each file it fetched against the signed index, so the tree is
  # unpacked from them.
  (cd "$WORK" && { apt-get "${APT_OPTS[@]}" source -qq "$1" >/dev/null 2>&1 ||
                   dpkg-source --no-check -x "$(ls ./*.dsc | head -n 1)" >/dev/null 2>&1; })
  local dir
  dir="$(find "$WORK" -mindepth 1 -maxdepth 1 -type d -name "${1#lib}*" -o -mindepth 1 -maxdepth 1 -type d -name "$1*" | head -n1)"
  rm -f "$WORK"/*.tar.* "$WORK"/*.dsc
  echo "$dir"
}

# Each library leaves a stamp, so a run that stopped half-way goes on where it stopped.
done_pkg() { [ -f "$PREFIX/.built-$1" ]; }

cmake_pkg() {
  local pkg="$1"; shift
  done_pkg "$pkg" && { COUNT=$((COUNT + 1)); return 0; }
  begin_pkg "$pkg"
  local dir; dir="$(unpack "$pkg")"
  emcmake cmake -S "$dir/${SUBDIR:-}" -B "$dir/_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$LOGS/$pkg.log" 2>&1 || fail_pkg "$pkg"
  cmake --build "$dir/_build" -j "$JOBS" >>"$LOGS/$pkg.log" 2>&1 || fail_pkg "$pkg"
  cmake --install "$dir/_build" >>"$LOGS/$pkg.log" 2>&1 || fail_pkg "$pkg"
  rm -rf "$dir"
  stamp "$pkg"
}

# zlib's CMake file wants the Windows resource Debian strips; its own configure is enough.
if done_pkg zlib; then COUNT=$((COUNT + 1)); else
  begin_pkg zlib
  zdir="$(unpack zlib)"
  (cd "$zdir" && emconfigure ./configure --static --prefix="$PREFIX" && emmake make -j "$JOBS" install) \
    >"$LOGS/zlib.log" 2>&1 || fail_pkg zlib
  rm -rf "$zdir"
  stamp zlib
fi
cmake_pkg libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$PREFIX"
cmake_pkg freetype -DHAVE_UNISTD_H=1 -DHAVE_FCNTL_H=1 -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DZLIB_ROOT="$PREFIX"
cmake_pkg harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF \
  -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF
cmake_pkg libsdl2 -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_PTHREADS=ON
# CMake cannot read type sizes out of a wasm object; wasm32 has them fixed.
cmake_pkg libjpeg-turbo -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4 -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF
cmake_pkg libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
cmake_pkg libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
SUBDIR=ports/cmake cmake_pkg mpg123 -DCMAKE_PROJECT_INCLUDE="$(cd "$(dirname "$0")" && pwd)/mpg123_checks.cmake" -DBUILD_PROGRAMS=OFF -DBUILD_LIBOUT123=OFF -DNO_MOREINFO=ON
# ICU for Thai line breaks. Its tools must run here, so a native build of the same sources comes
# first; the browser gets the two libraries and a data file cut down with icupkg to the break
# rules and dictionaries, the locale roots they hang from and the core property tables.
if done_pkg icu; then COUNT=$((COUNT + 1)); else
  begin_pkg icu
  idir="$(unpack icu)"
  ICU_FLAGS=(--disable-tests --disable-samples --disable-extras --disable-icuio --disable-layoutex)
  mkdir -p "$idir/native" "$idir/wasm" "$idir/data/items"
  ( cd "$idir/native" && env -u CFLAGS -u CXXFLAGS ../source/configure "${ICU_FLAGS[@]}" && make -j "$JOBS" ) \
    >"$LOGS/icu.log" 2>&1 || fail_pkg icu
  ( cd "$idir/wasm" && emconfigure ../source/configure --host=wasm32-unknown-linux-gnu --prefix="$PREFIX" \
      --with-cross-build="$idir/native" --enable-static --disable-shared --disable-tools \
      "${ICU_FLAGS[@]}" &&
      # Only the library folders are made, not the top level that would create lib/ first.
      mkdir -p lib bin && emmake make -j "$JOBS" -C stubdata && emmake make -j "$JOBS" -C common &&
      emmake make -j "$JOBS" -C i18n ) >>"$LOGS/icu.log" 2>&1 || fail_pkg icu
  # Run apart (in the background, then waited for): `set -e` holds there, while a subshell
  # tested with `||` would go on past a failed step.
  ( set -e
    export LD_LIBRARY_PATH="$idir/native/lib"
    tools="$idir/native/bin"
    full="$(ls "$idir"/source/data/in/icudt*l.dat)"
    name="$(basename "$full" .dat)"
    "$tools/icupkg" -l "$full" > "$idir/data/all.lst"
    { grep -v '/' "$idir/data/all.lst" | grep -v -E '\.(res|cnv|spp|cfu)$|^unames\.icu$'
      printf '%s\n' root.res en.res th.res pool.res res_index.res likelySubtags.res
      grep -E '^brkitr/([a-z_]+\.brk|(root|en|res_index)\.res|[a-z]+dict\.dict)$' "$idir/data/all.lst"
    } | sort -u > "$idir/data/keep.lst"
    "$tools/icupkg" -x '*' -d "$idir/data/items" "$full"
    "$tools/icupkg" -tl -s "$idir/data/items" -a "$idir/data/keep.lst" new "$idir/data/$name.dat"
    "$tools/genccode" -d "$idir/data" "$idir/data/$name.dat"
    # The library looks for the data under its entry-point name, without the byte-order letter.
    sed -i "s/\\b${name}_dat\\b/${name%l}_dat/" "$idir/data/${name}_dat.c"
    mkdir -p "$PREFIX/include/unicode" "$PREFIX/lib"
    cp "$idir"/source/common/unicode/*.h "$idir"/source/i18n/unicode/*.h "$PREFIX/include/unicode/"
    emcc -pthread -O2 -I"$PREFIX/include" -c "$idir/data/${name}_dat.c" -o "$idir/data/icudata.o"
    emar rcs "$PREFIX/lib/libicudata.a" "$idir/data/icudata.o"
    cp "$idir/wasm/lib/libicuuc.a" "$idir/wasm/lib/libicui18n.a" "$PREFIX/lib/"
  ) >>"$LOGS/icu.log" 2>&1 &
  wait $! || fail_pkg icu
  rm -rf "$idir"
  stamp icu
fi

# Header-only libraries come from the build machine's own packages.
cp -r /usr/include/nlohmann "$PREFIX/include/"
cp -r /usr/include/stb "$PREFIX/include/"
ln -sfn /usr/include/boost "$PREFIX/include/boost"
mkdir -p "$PREFIX/include/GL" && cp /usr/include/GL/glcorearb.h "$PREFIX/include/GL/"
touch "$PREFIX/.complete"
echo "$PREFIX"
