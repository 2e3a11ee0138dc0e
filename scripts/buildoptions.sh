# Sourced by the README's commands: how they configure a build, alike for a developer and CI.
# Each library, module and test executable compiles as one unity source, with line tables
# only as debug information; a compiler warning stops the build. Without a warm compiler cache
# (in CI, or where ccache is missing) the heavy headers are also precompiled once per kind of
# target; ccache cannot serve compiles that use precompiled headers, so with ccache they stay off.
configure_options=(-D VEX_UNITY_BUILD=ON -D VEX_DEBUG_INFO=lines -D VEX_WARNINGS_AS_ERRORS=ON)
if [ -n "${CI:-}" ] || ! command -v ccache >/dev/null; then
  configure_options+=(-D VEX_PRECOMPILE_HEADERS=ON)
else
  configure_options+=(-D VEX_PRECOMPILE_HEADERS=OFF)
fi
# CI runs each test executable whole (the ci-* test presets): no entry per test case.
if [ -n "${CI:-}" ]; then
  configure_options+=(-D VEX_TEST_CASES=OFF)
else
  configure_options+=(-D VEX_TEST_CASES=ON)
fi

# The CPU time (user and system, in seconds) of the shell's finished children so far, put in
# the variable named by $1. `times` must run in this shell: a pipe or a command substitution
# would ask a fresh subshell, whose children have used nothing yet.
children_cpu_seconds() {
  local report
  report=$(mktemp)
  times >"$report"
  printf -v "$1" '%s' "$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.2f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$report")"
  rm -f "$report"
}

# phase NAME COMMAND...: runs the command and prints its wall time and the CPU time it and
# its children took (the figure that tells how long it takes on fewer cores); the line is
# also kept in phase_summary. Answers the command's exit status.
phase_summary=()
phase() {
  local name=$1 started=$SECONDS cpu_before cpu_after status=0
  shift
  echo "=== $name ==="
  children_cpu_seconds cpu_before
  "$@" || status=$?
  children_cpu_seconds cpu_after
  local line
  line=$(awk -v name="$name" -v wall=$((SECONDS - started)) -v cpu="$cpu_after" -v before="$cpu_before" \
    'BEGIN { printf "%-15s %6.1f min wall, %6.1f CPU-min", name, wall / 60, (cpu - before) / 60 }')
  echo "--- $line"
  phase_summary+=("$line")
  return $status
}
