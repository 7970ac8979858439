#!/usr/bin/env bash
# Builds the Debian package of both programs (layout: cmake/Package.cmake) and prints the
# package's path as its last line. Install it with: apt-get install ./PATH
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh --package
cmake --preset package >/dev/null
cmake --build --preset package -j "${JOBS:-$(nproc)}"
rm -f build/package/*.deb
(cd build/package && cpack -G DEB >/dev/null)
packages=(build/package/*.deb)
[[ -f "${packages[0]}" ]] || { echo "package.sh: cpack made no package" >&2; exit 1; }
echo "$root/${packages[0]}"
