#!/usr/bin/env bash
# The long form of the fuzz campaign that CI runs briefly: thousands of scripts from the
# grammar and the mutated example, every command's fields given values of every kind ten
# times over, and texts of 100,000 characters, under the sanitizers. Options go to the
# build, e.g. `bash scripts/fuzz.sh -j 3`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan --target shell_fuzz "$@"
VEX_FUZZ_LONG=1 VEX_MODULES_DIR="$PWD/build/asan/modules" ASAN_OPTIONS=detect_leaks=1 \
  UBSAN_OPTIONS=print_stacktrace=1 ./build/asan/bin/shell_fuzz
