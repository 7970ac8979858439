#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice: the `default`
# preset (warnings are errors) and the `sanitize` preset (AddressSanitizer and
# UndefinedBehaviorSanitizer). Finally checks what `cmake --install` lays out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh --tests
jobs=${JOBS:-$(nproc)}

# The window tests run headless.
export QT_QPA_PLATFORM=offscreen
# Leaks inside Qt's and fontconfig's own caches are not the program's; see the file.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1"

for preset in default sanitize; do
    echo "=== $preset: configure, build, test"
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
    # What `cmake --install` lays out, checked once, before the last suite's summary.
    if [[ "$preset" == default ]]; then bash scripts/check-install.sh "$root/build/default"; fi
done
