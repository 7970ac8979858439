#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, only those that are missing.
# As root it runs apt-get itself; otherwise it prints the one command to run and fails.
#   scripts/install-deps.sh           compiler, CMake, Ninja, Qt 6, GoogleTest, Google Benchmark,
#                                     CLI11 and libcsv (the command line's arguments and CSV)
#   scripts/install-deps.sh --xvfb    the same, plus a virtual X server for headless screenshots
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev libgtest-dev libgmock-dev libbenchmark-dev
          libcli11-dev libcsv-dev)
if [[ "${1:-}" == "--xvfb" ]]; then packages+=(xvfb xauth); fi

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
