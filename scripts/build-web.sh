#!/usr/bin/env bash
# Builds the game for browsers (WebAssembly, WebGL 2) into build/web with Debian's Emscripten.
# Emscripten's ports download at build time, so every library comes from Debian's source package
# of the very version the desktop build links (read from the installed -dev package), built once
# for the web into a cache that survives between builds:
#   AXESTORM_WEB_CACHE  cache folder (default: ~/.cache/axestorm-web)
#   AXESTORM_WEB_BUILD  the game's build folder (default: build/web)
#   AXESTORM_WEB_JOBS   parallel jobs (default: all cores)
# Installing packages and adding the deb-src entry need root or sudo, as for the desktop build.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
cache=${AXESTORM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/axestorm-web}
build_dir=${AXESTORM_WEB_BUILD:-$repo/build/web}
jobs=${AXESTORM_WEB_JOBS:-$(nproc)}
prefix=$cache/prefix
# Debian's Emscripten runs Node tools that need Debian's Node modules (acorn).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "error: build-web.sh needs root or sudo to install packages" >&2; exit 1; }
  sudo_cmd=(sudo)
fi

install_missing() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# apt-get source needs deb-src entries; add them for this system's own Debian suites (same URIs,
# components and keys as the deb entries), leaving every other repository alone.
ensure_deb_src() {
  if apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources; then return 0; fi
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  [ -n "$codename" ] || { echo "error: /etc/os-release names no VERSION_CODENAME" >&2; exit 1; }
  local generated
  generated=$(python3 - "$codename" <<'PY'
import glob, re, sys
codename = sys.argv[1]
def ours(suite):
    return suite == codename or suite.startswith(codename + "-")
out_822, out_line = [], []
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for stanza in re.split(r"\n[ \t]*\n", open(path).read()):
        lines = stanza.splitlines()
        field = lambda name: next((l.split(":", 1)[1].split() for l in lines
                                   if l.lower().startswith(name + ":")), [])
        suites = [s for s in field("suites") if ours(s)]
        if "deb" not in field("types") or not suites or field("enabled") == ["no"]:
            continue
        copy = []
        for l in lines:
            if l.lower().startswith("types:"): l = "Types: deb-src"
            elif l.lower().startswith("suites:"): l = "Suites: " + " ".join(suites)
            copy.append(l)
        out_822.append("\n".join(copy))
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try: text = open(path).read()
    except FileNotFoundError: continue
    for l in text.splitlines():
        m = re.match(r"\s*deb\s+((?:\[[^]]*\]\s+)?\S+)\s+(\S+)\s+(.*)", l)
        if m and ours(m.group(2)):
            out_line.append(f"deb-src {m.group(1)} {m.group(2)} {m.group(3)}")
print("\n\n".join(out_822)); print("@@"); print("\n".join(out_line))
PY
)
  local stanzas=${generated%%@@*} lines=${generated#*@@}
  if [ -z "${stanzas//[[:space:]]/}" ] && [ -z "${lines//[[:space:]]/}" ]; then
    echo "error: no deb entry for suite '$codename' in /etc/apt to add a deb-src entry beside" >&2; exit 1
  fi
  if [ -n "${stanzas//[[:space:]]/}" ]; then
    echo "Adding /etc/apt/sources.list.d/axestorm-deb-src.sources"
    printf '%s\n' "$stanzas" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/axestorm-deb-src.sources >/dev/null
  fi
  if [ -n "${lines//[[:space:]]/}" ]; then
    echo "Adding /etc/apt/sources.list.d/axestorm-deb-src.list"
    printf '%s\n' "$lines" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/axestorm-deb-src.list >/dev/null
  fi
  "${sudo_cmd[@]}" apt-get update
}

# "source-package version" of the source an installed -dev package was built from.
pinned() {
  local line
  line=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$1" 2>/dev/null) ||
    { echo "error: $1 is not installed; its version pins the web build's copy" >&2; exit 1; }
  echo "$line"
}

# Unpacks the pinned source (with Debian's patches) into $cache/src and prints its folder.
fetch_source() {
  local source=$1 version=$2
  local dir=$cache/src/$source-${version//:/_}
  if [ ! -f "$dir/.unpacked" ]; then
    mkdir -p "$cache/downloads" "$cache/src"
    (cd "$cache/downloads" && apt-get source --download-only "$source=$version" >&2) ||
      { echo "error: apt-get source $source=$version failed (is that version still in the archive?);" \
             "an unpacked copy of that Debian source in $dir with an empty .unpacked file is used instead" >&2; exit 1; }
    rm -rf "$dir"
    dpkg-source --no-check -x "$cache/downloads/${source}_${version#*:}.dsc" "$dir" >&2
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

web_cmake() {
  PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig emcmake cmake -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
}

# build_library DEV_PACKAGE BUILDER [CMAKE ARGS...]: builds the pinned source once per version.
build_library() {
  local dev=$1 builder=$2; shift 2
  local source version pin
  pin=$(pinned "$dev")
  read -r source version <<<"$pin"
  local stamp=$prefix/.built/$source-${version//:/_}
  if [ -f "$stamp" ]; then echo "== $source $version: cached"; return 0; fi
  echo "== $source $version: building for the web"
  local src
  src=$(fetch_source "$source" "$version")
  local work=$cache/build/$source-${version//:/_}
  rm -rf "$work"; mkdir -p "$cache/build"
  "$builder" "$src" "$work" "$@"
  mkdir -p "$prefix/.built"
  touch "$stamp"
}

with_cmake() {
  local src=$1 work=$2; shift 2
  web_cmake -S "$src" -B "$work" "$@" >"$work.configure.log" 2>&1 ||
    { echo "error: configuring $src failed, see $work.configure.log" >&2; exit 1; }
  cmake --build "$work" -j"$jobs" >"$work.build.log" 2>&1 ||
    { echo "error: building $src failed, see $work.build.log" >&2; exit 1; }
  cmake --install "$work" >/dev/null
}

# SQLite's tree makes its single-file amalgamation with a native configure (tclsh); that file is
# then compiled for the web. No threads or loadable extensions in the browser.
with_sqlite() {
  local src=$1 work=$2
  mkdir -p "$work"
  (cd "$work" && "$src/configure" >"$work.configure.log" 2>&1 && make sqlite3.c >"$work.build.log" 2>&1) ||
    { echo "error: making the SQLite amalgamation failed, see $work.build.log" >&2; exit 1; }
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_ENABLE_COLUMN_METADATA \
    -c "$work/sqlite3.c" -o "$work/sqlite3.o"
  mkdir -p "$prefix/lib" "$prefix/include"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
  cp "$work/sqlite3.h" "$src/src/sqlite3ext.h" "$prefix/include/"
}

# stb is header-only upstream; Debian compiles the implementations into libstb, and so do we.
with_stb() {
  local src=$1 work=$2
  mkdir -p "$work" "$prefix/include/stb" "$prefix/lib/pkgconfig"
  cp "$src"/stb_*.h "$prefix/include/stb/"
  emcc -O2 -I"$prefix/include/stb" -c "$repo/cmake/web/stb_implementations.c" -o "$work/stb.o"
  rm -f "$prefix/lib/libstb.a"
  emar rcs "$prefix/lib/libstb.a" "$work/stb.o"
  cat >"$prefix/lib/pkgconfig/stb.pc" <<PC
prefix=$prefix
Name: stb
Description: stb single-file libraries, compiled for the web
Version: 0.0
Libs: -L\${prefix}/lib -lstb
Cflags: -I\${prefix}/include/stb -I\${prefix}/include
PC
}

scripts/install-deps.sh
install_missing emscripten dpkg-dev tcl
ensure_deb_src

build_library libbox2d-dev with_cmake -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF
build_library libbullet-dev with_cmake -DINSTALL_LIBS=ON -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF
build_library libsdl2-dev with_cmake -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build_library libfreetype-dev with_cmake -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_library libsqlite3-dev with_sqlite
build_library libfmt-dev with_cmake -DFMT_TEST=OFF -DFMT_DOC=OFF
build_library nlohmann-json3-dev with_cmake -DJSON_BuildTests=OFF -DJSON_Install=ON
build_library libcli11-dev with_cmake -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF \
  -DCLI11_BUILD_DOCS=OFF -DCLI11_INSTALL=ON
build_library libstb-dev with_stb
build_library librecast-dev with_cmake -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF

# The renderer includes <epoxy/gl.h>; on the web a stand-in header maps it to OpenGL ES 3.0.
mkdir -p "$build_dir/pkgconfig"
cat >"$build_dir/pkgconfig/epoxy.pc" <<PC
Name: epoxy
Description: stand-in for libepoxy: WebGL 2 entry points come from Emscripten
Version: 1.5
Cflags: -I$repo/cmake/web/include
PC

echo "== game"
AXESTORM_WEB_PREFIX=$prefix PKG_CONFIG_LIBDIR=$build_dir/pkgconfig:$prefix/lib/pkgconfig:$prefix/share/pkgconfig \
  emcmake cmake -S "$repo" -B "$build_dir" -G Ninja -C "$repo/cmake/web/axestorm-web.cmake"
cmake --build "$build_dir" -j"$jobs" --target axestorm
echo "Built $build_dir/src/app/axestorm.js"
