#!/usr/bin/env bash
# Builds the two programs, lays out a demonstration installation in build/demo (sample users,
# logs and preferences; see README.md) and starts the window program on it.
#   scripts/run-demo.sh            keeps the changes made in an earlier demo run
#   scripts/run-demo.sh --reset    starts again from the sample data
#   scripts/run-demo.sh --smoke    the same build and installation, then starts the program,
#                                  waits until its first window is shown and closes it
# Without a display, run it on a virtual X server: xvfb-run -a scripts/run-demo.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
demo="$root/build/demo"

reset=no
smoke=no
while (($#)); do
    case "$1" in
        --reset) reset=yes ;;
        --smoke) smoke=yes ;;
        *) echo "run-demo.sh: unknown option $1 (--reset, --smoke)" >&2; exit 64 ;;
    esac
    shift
done

# Said before anything is built, so nobody waits for a build that cannot be shown.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "There is no display to show the program on (neither DISPLAY nor WAYLAND_DISPLAY is set)."
    echo "Run it on a virtual X server instead:"
    echo "  scripts/install-deps.sh --xvfb    # as root, or install xvfb, xauth and x11-utils"
    echo "  xvfb-run -a scripts/run-demo.sh"
    exit 1
fi

deps=()
if [[ $smoke == yes ]]; then deps+=(--xvfb); fi  # xwininfo, to see the window
bash scripts/install-deps.sh "${deps[@]}"
cmake --preset demo >/dev/null
# Every program the installation holds, and nothing else: the demo needs no tests.
cmake --build --preset demo -j "${JOBS:-$(nproc)}"

if [[ $reset == yes ]]; then rm -rf "$demo"; fi
if [[ ! -e "$demo/data/usernams.ini" ]]; then
    mkdir -p "$demo"
    cp -R demo/data demo/logs "$demo/"
fi
# The programs go into the demo directory, which makes that directory their installation
# directory; files the sample data does not have (dir.ini, the readme) are added.
cmake --install build/programs --prefix "$demo" >/dev/null
echo "Demonstration installation: $demo"

if [[ $smoke == no ]]; then exec "$demo/doorwarden-admin"; fi
# The first window: the splash, or the log-in dialog it hides behind when the installation
# asks for the administrator's password (the sample data does).
bash scripts/smoke-window.sh "$demo/doorwarden-admin" "Doorwarden Professional" "Enter Password"
