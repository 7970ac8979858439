#!/usr/bin/env bash
# Installs the build given as $1 into a scratch directory twice and checks the layout byte for
# byte, and that the second installation keeps the files of data/ and logs/ as they were.
set -euo pipefail
build=${1:?usage: check-install.sh BUILD_DIRECTORY}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() { echo "check-install: $*" >&2; exit 1; }
expect_bytes() {  # FILE, then the expected content as a printf format
    local actual expected
    actual=$(od -An -c "$prefix/$1") || fail "$1 is missing"
    # shellcheck disable=SC2059  # the expected content is given as a printf format
    expected=$(printf "$2" | od -An -c)
    [[ "$actual" == "$expected" ]] || fail "$1 holds [$actual], expected [$expected]"
}

cmake --install "$build" --prefix "$prefix" >/dev/null
[[ -x "$prefix/doorwarden-admin" ]] || fail "the program is not at the root"
[[ -x "$prefix/doorwarden" ]] || fail "the command line is not at the root"
# Both programs print the project's version.
version=$(sed -n 's/^project(DoorwardenAdministration VERSION \([0-9.]*\) .*/\1/p' "$(dirname "$0")/../CMakeLists.txt")
for program in doorwarden doorwarden-admin; do
    [[ "$("$prefix/$program" --version)" == "$program $version" ]] || fail "$program --version"
done
# The command line finds the installation it sits in by itself: a fresh one lists nobody.
[[ -z "$("$prefix/doorwarden" list)" ]] || fail "doorwarden list on a fresh installation"
for file in usernams pfile aprefs disable cpass mcpass repair; do expect_bytes "data/$file.ini" ""; done
expect_bytes data/prog.ini ' 1 \r\n'
expect_bytes data/delete.ini ' 1 \r\n'
expect_bytes data/boot.ini '0\r\n'
expect_bytes data/welcome.ini ''
for log in admin locker errorlog; do expect_bytes "logs/$log.txt" ""; done
expect_bytes dir.ini "$prefix\r\n"
grep -q $'^DOORWARDEN PRO 1.1 - ADMINISTRATION\r$' "$prefix/readme.txt" || fail "readme.txt"
if grep -q $'[^\r]$' "$prefix/readme.txt"; then fail "readme.txt has a line without CR LF"; fi

# A second installation over the first keeps every data and log file.
printf 'Joe\r\n' >"$prefix/data/usernams.ini"
printf '0\r\n' >"$prefix/data/prog.ini"
printf 'x\r\n' >"$prefix/logs/admin.txt"
rm "$prefix/data/boot.ini"
cmake --install "$build" --prefix "$prefix" >/dev/null
expect_bytes data/usernams.ini 'Joe\r\n'
expect_bytes data/prog.ini '0\r\n'
expect_bytes logs/admin.txt 'x\r\n'
expect_bytes data/boot.ini '0\r\n'
echo "check-install: the installation layout is right"
