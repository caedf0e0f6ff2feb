#!/usr/bin/env bash
# Installs what is missing, builds the editor twice (release; debug with AddressSanitizer and
# UndefinedBehaviorSanitizer), warnings as errors, and runs the whole test suite on both.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/deps.sh"
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=$(nproc)
run_suite() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -G Ninja -DQUILLPAD_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    (cd "$dir" && ctest --output-on-failure -j "$jobs")
}

run_suite "$root/build-release" -DCMAKE_BUILD_TYPE=Release
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DQUILLPAD_SANITIZE=ON
