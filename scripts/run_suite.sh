#!/usr/bin/env bash
# Runs one build's whole test suite, and fails when any test fails.
#   scripts/run_suite.sh BUILD_DIR JOBS   the suite of BUILD_DIR, JOBS at a time
#   scripts/run_suite.sh --self-test      shows that a test that fails once and
#                                         then passes still fails the run
# A test that failed is run once more on its own, only to say whether it fails
# again: a failure that shows only beside a thousand other tests is a race or a
# test that depends on the machine, and both are faults to find, so the run
# fails either way.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Fibers switch stacks by hand; ASan is told about each switch, and
# detect_stack_use_after_return would fight with that.
run_ctest() {
  local dir=$1
  shift
  ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=0 \
  LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$dir" --output-on-failure --timeout 300 "$@"
}

run_suite() {
  local dir=$1 jobs=$2
  local list="$dir/Testing/Temporary/LastTestsFailed.log"
  rm -f "$list"
  if run_ctest "$dir" -j "$jobs"; then
    return 0
  fi
  local failed=()
  if [ -s "$list" ]; then
    while read -r line; do failed+=("${line#*:}"); done <"$list"
  fi
  if [ ${#failed[@]} -eq 0 ]; then
    echo "FAILED $dir: ctest ended without naming a failed test"
    return 1
  fi
  echo "== running the ${#failed[@]} failed test(s) once more, alone, to see whether they fail again"
  local again=()
  # ctest rewrites its list of failures only when some test failed again.
  if ! run_ctest "$dir" --rerun-failed -j 1 >/dev/null 2>&1 && [ -s "$list" ]; then
    while read -r line; do again+=("${line#*:}"); done <"$list"
  fi
  local t
  for t in "${failed[@]}"; do
    if printf '%s\n' "${again[@]}" | grep -qxF -- "$t"; then
      echo "FAILED $dir: $t (failed again run alone)"
    else
      echo "FAILED $dir: $t (passed run alone: a race or a test that depends on the load; find it)"
    fi
  done
  return 1
}

self_test() {
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  # A suite of two tests: one that always passes and one that fails only the
  # first time it runs.
  cat >"$tmp/CTestTestfile.cmake" <<'SUITE'
add_test(steady "/bin/sh" "-c" "exit 0")
add_test(once "/bin/sh" "-c" "if [ -e ran-once ]; then exit 0; fi; touch ran-once; exit 1")
SUITE
  local out status=0
  out=$(run_suite "$tmp" 2 2>&1) || status=$?
  if [ "$status" -eq 0 ]; then
    echo "self-test: a test that failed once and then passed let the run pass" >&2
    echo "$out" >&2
    exit 1
  fi
  if ! grep -q "FAILED $tmp: once (passed run alone" <<<"$out"; then
    echo "self-test: the failed test was not named with what its second run did" >&2
    echo "$out" >&2
    exit 1
  fi
  rm -f "$tmp/ran-once"
  cat >"$tmp/CTestTestfile.cmake" <<'SUITE'
add_test(steady "/bin/sh" "-c" "exit 0")
SUITE
  if ! run_suite "$tmp" 2 >/dev/null 2>&1; then
    echo "self-test: a suite that passes failed the run" >&2
    exit 1
  fi
  echo "self-test passed"
}

if [ "${1:-}" = --self-test ]; then
  self_test
else
  run_suite "$1" "$2"
fi
