#!/usr/bin/env bash
# Sets up a new machine, builds Vorlanta and either starts it or runs every test.
#   tools/dev.sh run    build and start the program
#   tools/dev.sh test   build and run every test
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build"
mode=${1:-test}

packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-qpa-plugins libqt6opengl6-dev libsqlcipher-dev qt6-webengine-dev
    libgtest-dev libgmock-dev libbenchmark-dev libpng-dev libglu1-mesa-dev libgl1-mesa-dri
    xvfb xauth fonts-dejavu-core fonts-liberation
    locales-all
    poppler-utils
)

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if ! $sudo apt-get install -y --no-install-recommends "${missing[@]}"; then
        $sudo apt-get update
        $sudo apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

build_all() {
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j"$(nproc)"
}

install_packages
build_all
case "$mode" in
run)
    exec "$build/vorlanta" "${@:2}"
    ;;
test)
    cd "$build"
    ctest --output-on-failure -j"$(nproc)" -LE xvfb
    if ctest -N -L xvfb | grep -q "Total Tests: [1-9]"; then
        xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure -j"$(nproc)" -L xvfb
    fi
    ;;
*)
    echo "usage: tools/dev.sh run|test" >&2
    exit 2
    ;;
esac
