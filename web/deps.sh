#!/usr/bin/env bash
# Builds the two libraries the web build links from source, once, into a
# cache folder shared by every checkout and build folder of this machine:
# Bullet (collision, dynamics, linear math) and SDL2, both from Debian's own
# source packages, fetched with apt's client from the suite this system runs.
#   web/deps.sh            prints the folder that holds the built libraries
# The folder is ${XDG_CACHE_HOME:-~/.cache}/ostrel-web (OSTREL_WEB_CACHE
# overrides it); deleting it starts over.
set -euo pipefail

cache="${OSTREL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ostrel-web}"
prefix="$cache/prefix"
mkdir -p "$cache"
jobs="${OSTREL_WEB_JOBS:-$(nproc)}"

say() { echo "web deps: $*" >&2; }

# A private apt setup that knows the suite's source packages; the system's
# own sources stay as they are.
apt_dir="$cache/apt"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=-"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::Archives=$apt_dir/archives"
  -o "APT::Get::List-Cleanup=0")
# A root run fetches as root: the cache folder is not the _apt user's.
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o "APT::Sandbox::User=root")
setup_apt() {
  [ -f "$apt_dir/updated" ] && return 0
  local suite
  suite="$(. /etc/os-release && echo "${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}")"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
  echo "deb-src http://deb.debian.org/debian $suite main" >"$apt_dir/sources.list"
  say "reading the source index of $suite"
  apt-get "${apt_opts[@]}" -qq update >&2
  touch "$apt_dir/updated"
}

# Unpacks source package $1 (unpacked as $2-<version>) under $cache/src and prints its folder.
fetch_source() {
  local name="$1" dir
  dir="$(find "$cache/src" -maxdepth 1 -mindepth 1 -type d -name "$2-*" 2>/dev/null | head -n 1)"
  if [ -z "$dir" ]; then
    setup_apt
    mkdir -p "$cache/src"
    say "fetching the source of $name"
    (cd "$cache/src" && apt-get "${apt_opts[@]}" -qq source "$name" >&2)
    dir="$(find "$cache/src" -maxdepth 1 -mindepth 1 -type d -name "$2-*" | head -n 1)"
    [ -n "$dir" ] || { say "apt-get source $name left no $2-* folder in $cache/src"; exit 1; }
  fi
  echo "$dir"
}

# Configures, builds and installs one library into the prefix:
#   build_library NAME SOURCE "MAKE TARGETS" "INSTALL FOLDERS" [cmake flags...]
# (empty targets: all; install folders are under the build folder, "." the whole).
build_library() {
  local name="$1" src="$2" targets="$3" installs="$4" dir="$cache/build-$1" log="$cache/$1.log"
  shift 4
  say "building $name from $src"
  rm -rf "$dir"
  # shellcheck disable=SC2086 # the target and folder lists are split on purpose
  ( emcmake cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" &&
    emmake make -C "$dir" -j "$jobs" $targets &&
    for sub in $installs; do cmake --install "$dir/$sub" || exit 1; done ) >"$log" 2>&1 \
    || { tail -n 50 "$log" >&2; say "building $name failed; $log has the whole log"; exit 1; }
}

build_bullet() {
  [ -f "$prefix/lib/libBulletDynamics.a" ] && return 0
  local src
  src="$(fetch_source bullet bullet)"
  build_library bullet "$src" "BulletCollision BulletDynamics LinearMath" \
    "src/LinearMath src/BulletCollision src/BulletDynamics" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF
  # The headers that include the others, which the full install would add.
  cp "$src/src/btBulletCollisionCommon.h" "$src/src/btBulletDynamicsCommon.h" "$prefix/include/bullet/"
}

build_sdl() {
  [ -f "$prefix/lib/libSDL2.a" ] && return 0
  local src
  src="$(fetch_source libsdl2 libsdl2)"
  build_library sdl2 "$src" "" "." -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}

build_bullet
build_sdl
echo "$prefix"
