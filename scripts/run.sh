#!/usr/bin/env bash
# Builds the editor (installing what is missing) and starts it with the given arguments:
#   bash scripts/run.sh [file] [/K]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/deps.sh"
install_missing "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLPAD_TESTS=OFF >/dev/null
cmake --build "$root/build" --target quillpad
exec "$root/build/quillpad" "$@"
