#!/usr/bin/env bash
# Sets up a Debian 12 machine for Varenlok, builds it, and runs it or its tests.
#   ./build.sh run [operations-file]   install what is missing, build, start the program
#   ./build.sh test                    install what is missing, build with sanitizers, run every test
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mode=${1:-run}
[ $# -gt 0 ] && shift

# Debian packages the build, the tests and the program need.
PACKAGES="build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth x11-utils libxcb1-dev locales
  libxkbcommon-dev
  libxcb-xtest0-dev
  openbox
  python3
  poppler-utils"

install_missing() {
  local missing=()
  for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 4)

case "$mode" in
  run)
    install_missing
    cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARENLOK_TESTS=OFF
    cmake --build "$here/build/release" -j "$jobs"
    exec "$here/build/release/bin/varenlok" "$@"
    ;;
  test)
    install_missing
    cmake -S "$here" -B "$here/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARENLOK_SANITIZE=ON
    cmake --build "$here/build/asan" -j "$jobs"
    ctest --test-dir "$here/build/asan" --output-on-failure -j "$jobs" "$@"
    ;;
  *)
    echo "usage: $0 run [operations-file] | test [ctest options]" >&2
    exit 2
    ;;
esac
