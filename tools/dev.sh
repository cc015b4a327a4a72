#!/usr/bin/env bash
# Sets up a new machine, builds Vorlanta and either starts it or runs every test.
#   tools/dev.sh run        build the program only and start it
#   tools/dev.sh test       build everything and run every test
#   tools/dev.sh sanitize   build everything with AddressSanitizer and UndefinedBehaviorSanitizer into
#                           build-sanitize/ and run every test there; any finding fails its test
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
    clang-format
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

# configure <build folder> [cmake options]
configure() {
    local folder=$1
    shift
    cmake -S "$here" -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# run_tests <build folder> [ctest options for the Xvfb tests]: the tests that need a display run under Xvfb.
run_tests() {
    cd "$1"
    shift
    ctest --output-on-failure -j"$(nproc)" -LE xvfb
    if ctest -N -L xvfb | grep -q "Total Tests: [1-9]"; then
        xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure -j"$(nproc)" -L xvfb "$@"
    fi
}

case "$mode" in
run)
    install_packages
    configure "$build"
    cmake --build "$build" -j"$(nproc)" --target vorlanta
    exec "$build/vorlanta" "${@:2}"
    ;;
test)
    install_packages
    configure "$build"
    cmake --build "$build" -j"$(nproc)"
    run_tests "$build"
    ;;
sanitize)
    install_packages
    configure "$here/build-sanitize" -DVORLANTA_SANITIZE=ON
    cmake --build "$here/build-sanitize" -j"$(nproc)"
    # Leaks in system libraries (fonts, OpenGL, X11, D-Bus, the web engine) are suppressed by the listed
    # file; ours are not.
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1:check_initialization_order=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$here/tools/lsan-system.supp:print_suppressions=0"
    # The leak check of a program that drew with Mesa can itself crash at exit, now and then, when it
    # stops the renderer's threads ("Tracer caught signal 11"): such a test runs once more. A test that
    # fails twice fails.
    run_tests "$here/build-sanitize" --repeat until-pass:2
    ;;
*)
    echo "usage: tools/dev.sh run|test|sanitize" >&2
    exit 2
    ;;
esac
