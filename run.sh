#!/usr/bin/env bash
# Installs what is missing, builds Vignora and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIGNORA_TESTS=OFF
cmake --build build --target vignora
exec build/bin/vignora "$@"
