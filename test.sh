#!/usr/bin/env bash
# Installs what is missing, builds Vignora twice (plain, and with the address
# and undefined-behaviour sanitizers) and runs every test in both builds.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
jobs=${VIGNORA_JOBS:-$(nproc)}

status=0
for config in plain asan; do
  dir=build-test-$config
  extra=()
  if [ "$config" = asan ]; then extra=(-DVIGNORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug); fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== tests ($config build)"
  # Fibers switch stacks by hand; ASan is told about each switch, and
  # detect_stack_use_after_return would fight with that.
  ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=0 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300 || status=1
done
exit $status
