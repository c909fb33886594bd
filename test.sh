#!/usr/bin/env bash
# Installs what is missing, builds Vignora twice (plain, and with the address
# and undefined-behaviour sanitizers) and runs every test in both builds.
set -euo pipefail
cd "$(dirname "$0")"
start=$SECONDS
scripts/deps.sh
jobs=${VIGNORA_JOBS:-$(nproc)}
echo "== setup: $((SECONDS - start)) s"

# Fibers switch stacks by hand; ASan is told about each switch, and
# detect_stack_use_after_return would fight with that.
run_tests() {
  local dir=$1
  shift
  ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=0 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$dir" --output-on-failure --timeout 300 "$@"
}

status=0
failed=()
flaky=()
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
  list="$dir/Testing/Temporary/LastTestsFailed.log"
  if ! run_tests "$dir" -j "$jobs"; then
    # A test that failed beside a thousand others and passes run again on a
    # quiet machine is named at the end as flaky; one that fails again fails
    # the run. Both are named where a reader of a long log looks first.
    first=()
    if [ -s "$list" ]; then
      while read -r line; do first+=("${line#*:}"); done <"$list"
    fi
    echo "== running the ${#first[@]} failed test(s) again"
    if [ ${#first[@]} -eq 0 ]; then
      status=1 # ctest itself failed: there is nothing to run again
      failed+=("$config: ctest ended without naming a failed test")
    elif run_tests "$dir" --rerun-failed -j 2; then
      for t in "${first[@]}"; do flaky+=("$config: $t"); done
    else
      status=1
      while read -r line; do failed+=("$config: ${line#*:}"); done <"$list"
    fi
  fi
  echo "== tests ($config): $((SECONDS - phase)) s"
done
echo "== all: $((SECONDS - start)) s"
for f in "${flaky[@]}"; do echo "FLAKY (failed, then passed run again) $f"; done
for f in "${failed[@]}"; do echo "FAILED $f"; done
exit $status
