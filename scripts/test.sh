#!/usr/bin/env bash
# Builds everything and runs every test, in the normal build and under the sanitizers. Each
# test executable runs whole in one process (the ci-* test presets; the slowest run as a few
# shards side by side), as many at once as the machine has cores; `ctest --preset default`
# runs the same tests one process per case. The sanitizer build checks the libraries, modules
# and drawshell at -O1 and builds no benchmarks (CONTRIBUTING.md says why). The builds compile each target as one unity
# source (scripts/buildoptions.sh). Each phase prints its wall and CPU time as it ends and
# again at the end; scripts/slowest.sh shows the slowest tests and compile units afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/buildoptions.sh
cores=$(nproc)
status=0
for preset in default asan; do
  cmake --preset "$preset" "${configure_options[@]}" >/dev/null
  phase "$preset build" cmake --build --preset "$preset" -j "$cores"
  phase "$preset tests" ctest --preset "ci-$preset" -j "$cores" || status=1
done
echo "=== time per phase"
printf '%s\n' "${phase_summary[@]}"
exit $status
