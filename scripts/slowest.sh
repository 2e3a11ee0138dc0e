#!/usr/bin/env bash
# Prints, per preset that has been built, the 15 slowest tests of the last test run, the 15
# slowest compile units of the build and the compile minutes of each folder (from ninja's log:
# a unit that ccache served shows its cache time; build with CCACHE_DISABLE=1 to see what
# compiling it costs).
# Usage: bash scripts/slowest.sh [PRESET...]   (default: default asan)
set -eu
cd "$(dirname "$0")/.."
count=15

slowest_tests() {
  awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
       /^Test time = / { printf "%10.2f s  %s\n", $4, name }' "$1" | sort -rn | head -n $count
}

# ninja's log keeps every build of an output; the last line of each output is its latest build.
slowest_units() {
  awk -F'\t' 'NR > 1 && $4 ~ /\.o$/ { ms[$4] = $2 - $1 }
              END { for (o in ms) printf "%10.2f s  %s\n", ms[o] / 1000, o }' "$1" | sort -rn | head -n $count
}

step_totals() {
  awk -F'\t' 'NR > 1 { last[$4] = $2 - $1 }
              END { for (o in last) if (o ~ /\.o$/) { c += last[o]; n++ } else if (o ~ /(bin|lib|modules)\//) { l += last[o]; m++ }
                    printf "compiles: %d units, %.0f s summed; links: %d outputs, %.0f s summed\n", n, c / 1000, m, l / 1000 }' "$1"
}

# Compile minutes per folder (platform/drawcore, dcx/shapepen, ...): what each library or module
# and its tests cost a cold build, most first.
folder_totals() {
  awk -F'\t' 'NR > 1 && $4 ~ /\.o$/ { ms[$4] = $2 - $1 }
              END { for (o in ms) { n = split(o, p, "/"); f = (n > 2 && p[1] != "CMakeFiles") ? p[1] "/" p[2] : "(top)"
                                    sum[f] += ms[o]; all += ms[o] }
                    for (f in sum) printf "%8.1f min  %5.1f%%  %s\n", sum[f] / 60000, 100 * sum[f] / all, f }' "$1" | sort -rn
}

presets=("$@")
[ $# -gt 0 ] || presets=(default asan)
for p in "${presets[@]}"; do
  dir=build/$p
  [ -d "$dir" ] || { echo "=== $p: not built"; continue; }
  log=$dir/Testing/Temporary/LastTest.log
  echo "=== $p: slowest $count tests of the last run"
  if [ -f "$log" ]; then slowest_tests "$log"; else echo "  (no test run yet)"; fi
  echo "=== $p: slowest $count compile units of the last build"
  slowest_units "$dir/.ninja_log"
  step_totals "$dir/.ninja_log"
  echo "=== $p: compile minutes per folder"
  folder_totals "$dir/.ninja_log"
done
