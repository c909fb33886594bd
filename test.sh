#!/usr/bin/env bash
# Installs what is missing, builds Vignora twice (plain, and with the address
# and undefined-behaviour sanitizers) and runs every test in both builds.
set -euo pipefail
cd "$(dirname "$0")"
start=$SECONDS
scripts/deps.sh
jobs=${VIGNORA_JOBS:-$(nproc)}
echo "== setup: $((SECONDS - start)) s"

status=0
failed=()
for config in plain asan; do
  dir=build-test-$config
  # Line tables are all the debug information a failure's stack needs, and
  # they build much faster than the full one.
  extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
         "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
  if [ "$config" = asan ]; then
    # The sanitizer build runs the tests only: no benchmarks.
    extra=(-DVIGNORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1
           -DCMAKE_C_FLAGS_DEBUG=-g1 -DVIGNORA_BENCHMARKS=OFF)
  fi
  phase=$SECONDS
  cmake -S . -B "$dir" -G Ninja "${extra[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== build ($config): $((SECONDS - phase)) s"
  echo "== tests ($config build)"
  phase=$SECONDS
  # A failed test fails the run, also one that passes when run once more.
  if ! scripts/run_suite.sh "$dir" "$jobs" | tee "$dir/suite.log"; then
    status=1
    while read -r line; do failed+=("$line"); done < <(grep '^FAILED ' "$dir/suite.log")
  fi
  echo "== tests ($config): $((SECONDS - phase)) s"
done
echo "== all: $((SECONDS - start)) s"
for f in "${failed[@]}"; do echo "$f"; done
exit $status
