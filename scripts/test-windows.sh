#!/usr/bin/env bash
# The data side and the command line as a Windows program, proven under Wine:
#  1. installs what is missing (the mingw-w64 compilers, Wine, GoogleTest's sources);
#  2. cross-builds the `windows` preset (dw_core, doorwarden.exe and the data-side and command-line
#     tests) and runs those tests under Wine;
#  3. administers two installations the same way, one with doorwarden.exe under Wine, named by a
#     Windows path (Z:\...), one with the Linux build of doorwarden, and compares what they leave
#     byte for byte: the ten data files (CR LF, Windows-1252, the same pfile.ini codes), the
#     backup, the administration log (its date and time aside) and the list printed.
# Exits 0 only when all of it passes. Wine keeps its settings in build/windows/wineprefix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh --windows
jobs=${JOBS:-$(nproc)}

# Wine without a display, quiet, with a prefix of its own that a fresh machine makes at once.
unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=${WINEPREFIX:-$root/build/windows/wineprefix}
mkdir -p "$WINEPREFIX"
wineboot --init >/dev/null 2>&1 || true

echo "=== windows: configure, build, test under Wine"
cmake --preset windows
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"

echo "=== doorwarden.exe against the Linux doorwarden"
# The Linux command line alone, without the window program and the tests.
cmake -S . -B build/windows-reference -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DDW_BUILD_WINDOW_PROGRAM=OFF -DDW_BUILD_TESTS=OFF >/dev/null
cmake --build build/windows-reference -j "$jobs" --target doorwarden

work=$(mktemp -d /tmp/dw-windows.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "test-windows: $*" >&2; exit 1; }
# Z: is the root of the Linux file system to Wine.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

cmake --install build/windows --prefix "$work/windows" >/dev/null
cmake --install build/windows-reference --prefix "$work/linux" >/dev/null
mkdir -p "$work/windows-backup" "$work/linux-backup"

# The same administration on both: users with a name and a password beyond ASCII (UTF-8 on the
# command line, Windows-1252 in the files) and rights, a deletion, the list, a backup. $1 runs
# the program on its installation; $2 is the backup folder.
administer() {
    local run=$1 backup=$2
    printf 'pw1\n' | $run add carol
    printf 'G\xc3\xa9rard\n' | $run add $'J\xc3\xb6rg' --admin --must-change
    printf 'secret\n' | $run add dora --disabled
    $run delete carol
    $run list
    $run backup "$backup"
}
windows_dir=$(windows_path "$work/windows")
run_windows() { wine "$work/windows/doorwarden.exe" --dir "$windows_dir" "$@"; }
run_linux() { "$work/linux/doorwarden" --dir "$work/linux" "$@"; }
administer run_windows "$(windows_path "$work/windows-backup")" >"$work/windows.out"
administer run_linux "$work/linux-backup" >"$work/linux.out"

# The installation directory is the program's own directory when none is given.
wine "$work/windows/doorwarden.exe" list >"$work/windows-own.out"

same() { cmp -s "$1" "$2" || fail "$3 differs: $(cmp "$1" "$2" 2>&1)"; }
for file in "$work"/linux/data/*; do
    same "$file" "$work/windows/data/$(basename "$file")" "data/$(basename "$file")"
done
for file in "$work"/linux-backup/*; do
    same "$file" "$work/windows-backup/$(basename "$file")" "backup/$(basename "$file")"
done
stamp='s/^[0-9]{2}-[0-9]{2}-[0-9]{4}   [0-9]{2}:[0-9]{2}:[0-9]{2}/STAMP/'
sed -E "$stamp" "$work/linux/logs/admin.txt" >"$work/linux-admin.txt"
sed -E "$stamp" "$work/windows/logs/admin.txt" >"$work/windows-admin.txt"
same "$work/linux-admin.txt" "$work/windows-admin.txt" "logs/admin.txt"
# The console shows lines ending in CR LF on Windows; the text itself is the same.
tr -d '\r' <"$work/windows.out" >"$work/windows-lf.out"
same "$work/linux.out" "$work/windows-lf.out" "the printed list"
tr -d '\r' <"$work/windows-own.out" | cmp -s - <(grep -v '^$' "$work/linux.out") ||
    fail "doorwarden.exe in its own directory lists another installation"

# What the comparison stands for: CR LF line ends and Windows-1252 text in the files.
grep -q $'^J\xf6rg\r$' "$work/windows/data/usernams.ini" ||
    fail "usernams.ini does not hold J\\xf6rg in Windows-1252 with CR LF"
[[ $(wc -l <"$work/windows/data/pfile.ini") -eq 2 ]] || fail "pfile.ini does not hold two users"
echo "doorwarden.exe left the same bytes as the Linux build: data, backup, log and list"
echo "test-windows: passed"
