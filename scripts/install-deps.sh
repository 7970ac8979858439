#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those that are missing. As root it runs
# apt-get itself; otherwise it prints the one command to run and fails.
#   scripts/install-deps.sh             building and running the two programs: compiler, CMake,
#                                       Ninja, Qt 6 (widgets and SVG), ICU,
#                                       CLI11 and libcsv (the command line's arguments and CSV)
#   scripts/install-deps.sh --tests     adds GoogleTest, GoogleMock and Google Benchmark
#                                       (scripts/test.sh: every benchmark runs once as a test)
#   scripts/install-deps.sh --bench     adds Google Benchmark (the `release` preset)
#   scripts/install-deps.sh --xvfb      adds a virtual X server, for a machine without a display
#   scripts/install-deps.sh --package   adds what making the Debian package needs
#   scripts/install-deps.sh --windows   adds the mingw-w64 cross compilers, Wine and GoogleTest's
#                                       sources (scripts/test-windows.sh)
# The options combine.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev libicu-dev
          libcli11-dev libcsv-dev)
for option in "$@"; do
    case "$option" in
        --tests) packages+=(libgtest-dev libgmock-dev libbenchmark-dev) ;;
        --bench) packages+=(libbenchmark-dev) ;;
        --xvfb) packages+=(xvfb xauth x11-utils) ;;
        --package) packages+=(dpkg-dev file help2man librsvg2-bin desktop-file-utils appstream) ;;
        --windows) packages+=(g++-mingw-w64-x86-64-posix wine wine64 googletest) ;;
        *) echo "install-deps.sh: unknown option $option" >&2; exit 64 ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if ((${#missing[@]} == 0)); then exit 0; fi

if ((EUID != 0)); then
    echo "These packages are missing: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "Installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
