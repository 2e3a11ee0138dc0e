#!/usr/bin/env bash
# Full benchmark runs (the test command runs each benchmark only once, briefly).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
for b in build/default/bin/bench_*; do
  echo "=== $(basename "$b") ==="
  "$b" "$@"
done
