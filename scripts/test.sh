#!/usr/bin/env bash
# Builds everything and runs every test, in the normal build and under the sanitizers. Each
# test executable runs whole in one process (the ci-* test presets); `ctest --preset default`
# runs the same tests one process per case.
# In CI (CI set) the builds start without a warm cache: they write line tables only as debug
# information, precompile the heavy headers once per kind of target and compile each library,
# module and test executable as one unity source. Each step's time is printed as it ends;
# scripts/slowest.sh shows the slowest tests and compile units afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
configure_options=()
if [ -n "${CI:-}" ]; then
  configure_options=(-D VEX_DEBUG_INFO=lines -D VEX_PRECOMPILE_HEADERS=ON -D VEX_UNITY_BUILD=ON)
fi
TIMEFORMAT='%R s wall, %U s user, %S s sys'
status=0
for preset in default asan; do
  echo "=== $preset build ==="
  cmake --preset "$preset" "${configure_options[@]}" >/dev/null
  time cmake --build --preset "$preset"
  echo "=== $preset tests ==="
  time ctest --preset "ci-$preset" || status=1
done
exit $status
