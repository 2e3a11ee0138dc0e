#!/usr/bin/env bash
# Builds and runs every test. Every test executable runs under AddressSanitizer and
# UndefinedBehaviorSanitizer (the libraries, modules and drawshell at -O1), each whole in one
# process (the ci-asan test preset; the slowest as a few shards side by side), as many at once
# as the machine has cores. The optimised build adds what only optimised code shows: the
# benchmarks, each run once, and drawshell playing the example session; its test executables
# are not built (`ctest --preset default` after a whole build runs them too). Last, the
# sources the latest commits changed are compiled one at a time (scripts/alone.sh): a unity
# build hides a missing include. A compiler warning stops the build. Each phase prints its wall
# and CPU time as it ends and again at the end; scripts/slowest.sh shows the slowest tests and
# compile units afterwards, and the compile minutes of each folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/buildoptions.sh
cores=$(nproc)
status=0
cmake --preset default "${configure_options[@]}" >/dev/null
phase "default build" cmake --build --preset default -j "$cores" --target drawshell_runtime vex_benchmarks
phase "default tests" ctest --preset ci-default -j "$cores" || status=1
cmake --preset asan "${configure_options[@]}" >/dev/null
phase "asan build" cmake --build --preset asan -j "$cores"
phase "asan tests" ctest --preset ci-asan -j "$cores" || status=1
phase "alone" bash scripts/alone.sh || status=1
echo "=== time per phase"
printf '%s\n' "${phase_summary[@]}"
exit $status
