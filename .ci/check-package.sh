#!/usr/bin/env bash
# Checks the Debian package PACKAGE: its desktop entry and metainfo pass their validators (run in
# BUILD_ROOT, where scripts/package.sh installed them); then, in a second fresh root, it
# installs with apt-get, gives both programs on PATH with the version, a working installation
# whose data survives removal and reinstallation, and purge deletes the data.
#   .ci/check-package.sh PACKAGE BUILD_ROOT
set -euo pipefail
cd "$(dirname "$0")/.."
package=${1:?usage: check-package.sh PACKAGE BUILD_ROOT}
build_root=${2:?usage: check-package.sh PACKAGE BUILD_ROOT}
version=$(sed -n 's/^project(DoorwardenAdministration VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
id=org.doorwarden.Administration

fail() { echo "check-package: $*" >&2; exit 1; }

echo "check-package: the validators, on the package's files"
rm -rf "$build_root/srv/unpacked"
cp "$package" "$build_root/srv/doorwarden.deb"
bash .ci/fresh-root.sh run "$build_root" bash -euc "
    dpkg-deb -x /srv/doorwarden.deb /srv/unpacked
    cd /srv/unpacked/usr/share
    desktop-file-validate applications/$id.desktop
    appstreamcli validate --no-net metainfo/$id.metainfo.xml
    file icons/hicolor/48x48/apps/$id.png | grep -q '48 x 48'
    grep -q '<svg' icons/hicolor/scalable/apps/$id.svg
    for page in doorwarden doorwarden-admin; do
        zcat man/man1/\$page.1.gz | grep -q '^\.SH DESCRIPTION'
    done
    bash -n bash-completion/completions/doorwarden
"

echo "check-package: apt-get install on a fresh root"
root=$(mktemp -d /var/tmp/doorwarden-package.XXXXXX)
trap 'rm -rf "$root"' EXIT
bash .ci/fresh-root.sh make "$root"
cp "$package" "$root/srv/doorwarden.deb"
cp .ci/package-inside.sh "$root/srv/"
bash .ci/fresh-root.sh run "$root" bash /srv/package-inside.sh "$version" ||
    fail "the installed package does not work"
echo "check-package: the package installs and works"
