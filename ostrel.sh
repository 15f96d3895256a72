#!/usr/bin/env bash
# One entry point for setting up, building, playing and testing Ostrel.
#   ./ostrel.sh play [--debug|--sanitize] [-- game flags...]
#   ./ostrel.sh test [--debug|--sanitize]
#   ./ostrel.sh build [--debug|--sanitize]
#   ./ostrel.sh bench [-- benchmark flags...]
#   ./ostrel.sh --help
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake pkg-config git googletest libgtest-dev libbenchmark-dev
  libglm-dev nlohmann-json3-dev libcli11-dev libbullet-dev libsdl2-dev libepoxy-dev
  libstb-dev libtinygltf-dev fonts-dejavu-core xvfb xauth)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing missing packages: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
}

usage() {
  cat <<EOF
usage: $0 play|test|build|bench [--debug|--sanitize] [-- flags]
  play   set up, build and run the game; flags after -- go to the game (-- --help lists them)
  test   set up, build and run the tests; flags go to ctest (e.g. -R Window); fails when none match
  build  set up and build
  bench  build and run the benchmarks; flags go to the benchmark runner
  --debug / --sanitize   the debug or the address+undefined sanitizer build (default: release)
EOF
}

cmd="${1:-play}"; shift || true
case "$cmd" in
  -h|--help|help) usage; exit 0 ;;
esac
variant=release
while [ $# -gt 0 ]; do
  case "$1" in
    --debug) variant=debug; shift ;;
    --sanitize) variant=sanitize; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done

build_dir="build/$variant"
configure_and_build() {
  install_packages
  local flags=()
  case "$variant" in
    release) flags=(-DCMAKE_BUILD_TYPE=Release) ;;
    debug) flags=(-DCMAKE_BUILD_TYPE=Debug) ;;
    sanitize) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_SANITIZE=ON -DOSTREL_BENCHMARKS=OFF) ;;
  esac
  # A clean configure stays quiet; one that warns or fails shows its whole log.
  local log status=0
  log="$(mktemp)"
  cmake -S . -B "$build_dir" "${flags[@]}" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ] || grep -q "CMake .*Warning" "$log"; then cat "$log" >&2; fi
  rm -f "$log"
  [ "$status" -eq 0 ] || exit "$status"
  cmake --build "$build_dir" -j "$(nproc)"
}

case "$cmd" in
  build) configure_and_build ;;
  play)
    configure_and_build
    exec "$build_dir/ostrel" "$@" ;;
  test)
    configure_and_build
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j "$(nproc)" "$@" ;;
  bench)
    configure_and_build
    exec "$build_dir/bench_engine" "$@" ;;
  *) usage >&2; exit 2 ;;
esac
