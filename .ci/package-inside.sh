#!/usr/bin/env bash
# Run inside a fresh root by check-package.sh, as root, with the package at
# /srv/doorwarden.deb and the expected version as $1.
set -euo pipefail
version=${1:?usage: package-inside.sh VERSION}
export DEBIAN_FRONTEND=noninteractive
fail() { echo "package: $*" >&2; exit 1; }
data=/var/lib/doorwarden/data

apt-get update -qq
apt-get install -y -qq --no-install-recommends /srv/doorwarden.deb >/dev/null

[[ "$(command -v doorwarden)" == /usr/bin/doorwarden ]] || fail "doorwarden is not on PATH"
[[ "$(command -v doorwarden-admin)" == /usr/bin/doorwarden-admin ]] ||
    fail "doorwarden-admin is not on PATH"
[[ "$(doorwarden --version)" == "doorwarden $version" ]] || fail "doorwarden --version"
[[ "$(doorwarden-admin --version)" == "doorwarden-admin $version" ]] ||
    fail "doorwarden-admin --version"

# The installation: the programs' own directory, its data and logs behind the links.
[[ "$(cat /opt/doorwarden/dir.ini)" == $'/opt/doorwarden\r' ]] || fail "dir.ini"
[[ "$(stat -c '%a %G' "$data")" == "2770 doorwarden" ]] || fail "the data folder's mode or group"
[[ "$(stat -c '%a %G' "$data/pfile.ini")" == "660 doorwarden" ]] || fail "pfile.ini's mode or group"
[[ "$(od -An -c "$data/prog.ini" | tr -d ' ')" == '1\r\n' ]] || fail "prog.ini"
[[ "$(stat -c '%a %G' "$data/change.lck")" == "660 doorwarden" ]] || fail "the change lock"
[[ -z "$(doorwarden list)" ]] || fail "a new installation lists users"
printf 'secret\n' | doorwarden add Alice --admin
[[ "$(doorwarden list)" == Alice ]] || fail "the added user is not listed"
grep -q "User added - 'Alice'" /var/log/doorwarden/admin.txt || fail "no administration-log line"

# A member of the group doorwarden, not root, may change the data.
useradd --create-home --groups doorwarden keeper
su keeper -c "printf 'pw\n' | doorwarden add Bob" || fail "a member of doorwarden cannot add a user"
[[ "$(doorwarden list | tr '\n' ' ')" == "Alice Bob " ]] || fail "the member's user is not listed"
# The flag files it replaced keep their group and mode (the owner only root could keep).
[[ "$(stat -c '%a %G' "$data/disable.ini")" == "660 doorwarden" ]] ||
    fail "disable.ini lost its group or mode: $(stat -c '%a %G' "$data/disable.ini")"

# The window program starts (offscreen) and keeps running until it is stopped.
status=0
QT_QPA_PLATFORM=offscreen timeout 5 doorwarden-admin || status=$?
[[ $status == 124 ]] || fail "doorwarden-admin ended with status $status instead of running"

for file in /usr/share/applications/org.doorwarden.Administration.desktop \
    /usr/share/metainfo/org.doorwarden.Administration.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/org.doorwarden.Administration.svg \
    /usr/share/icons/hicolor/48x48/apps/org.doorwarden.Administration.png \
    /usr/share/man/man1/doorwarden.1.gz /usr/share/man/man1/doorwarden-admin.1.gz \
    /usr/share/bash-completion/completions/doorwarden; do
    [[ -s "$file" ]] || fail "$file is missing"
done

# Removal and reinstallation keep the users; purge deletes them.
apt-get remove -y -qq doorwarden-admin >/dev/null
grep -q '^Alice' "$data/usernams.ini" || fail "removal lost the users"
apt-get install -y -qq --no-install-recommends /srv/doorwarden.deb >/dev/null
[[ "$(doorwarden list | head -n 1)" == Alice ]] || fail "reinstallation lost the users"
apt-get purge -y -qq doorwarden-admin >/dev/null
[[ ! -e /var/lib/doorwarden && ! -e /var/log/doorwarden ]] || fail "purge kept the data"
echo "package: installs, runs, keeps the data on removal and deletes it on purge"
