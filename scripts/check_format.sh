#!/usr/bin/env bash
# Checks, without changing anything, that C++ sources follow the repository's
# .clang-format.
#   scripts/check_format.sh             every tracked .cpp and .h
#   scripts/check_format.sh FILE...     just these files
#   scripts/check_format.sh --self-test shows that a badly formatted file fails
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
style="--style=file:$root/.clang-format"

if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed (scripts/deps.sh installs it)" >&2
  exit 2
fi

check() {
  clang-format "$style" --dry-run -Werror "$@"
}

tracked_sources() {
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -z -- '*.cpp' '*.h'
  else # an unpacked copy without its history
    (cd "$root" && find . -mindepth 1 \( -name '.*' -o -name 'build*' \) -prune -o \
      \( -name '*.cpp' -o -name '*.h' \) -print0)
  fi
}

self_test() {
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  printf 'int main() {\n    return 0;\n}\n' >"$tmp/good.cpp"
  printf 'int  main( ) {return 0;}\n' >"$tmp/bad.cpp"
  if ! check "$tmp/good.cpp"; then
    echo "self-test: a well formatted file was refused" >&2
    exit 1
  fi
  if check "$tmp/bad.cpp" 2>/dev/null; then
    echo "self-test: a badly formatted file passed" >&2
    exit 1
  fi
  echo "self-test: the check passes good.cpp and fails bad.cpp"
}

if [ "${1:-}" = --self-test ]; then
  self_test
elif [ $# -gt 0 ]; then
  check "$@"
else
  cd "$root"
  files=()
  while IFS= read -r -d '' f; do
    # A file deleted but not yet committed is no longer there to check.
    [ -e "$f" ] && files+=("$f")
  done < <(tracked_sources)
  if [ ${#files[@]} -eq 0 ]; then
    echo "no sources found under $root" >&2
    exit 2
  fi
  check "${files[@]}"
  echo "${#files[@]} sources follow .clang-format"
fi
