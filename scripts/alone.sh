#!/usr/bin/env bash
# Compiles sources one at a time, as a build without unity sources would, to check that each
# includes what it uses (a unity build hides a missing include when another source of the same
# target includes it first). Syntax only: nothing is written but the compile commands of build/alone
# and build/alone-sanitize.
#   bash scripts/alone.sh            the sources and headers the last three hours of commits changed
#                                    (at least those of the last commit) and the uncommitted ones
#   bash scripts/alone.sh --all      every source and header of the project
#   bash scripts/alone.sh FILE...    the files named
# A header is compiled as a source of its own, with the flags of a source that includes it,
# unless a source of the list includes it first (which checks it as well).
set -euo pipefail
cd "$(dirname "$0")/.."
code='^(platform|services|include|dcx|dax|dvx|examples)/.*\.(cpp|h)$'

changed_files() {
  local base
  base=$(git rev-list -1 --before='3 hours ago' HEAD 2>/dev/null || true)
  if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
    base=$(git rev-parse -q --verify HEAD~1 || git hash-object -t tree /dev/null)
  fi
  { git diff --name-only --diff-filter=d "$base"; git ls-files --others --exclude-standard; } | sort -u
}

if [ "${1:-}" = "--all" ]; then
  mapfile -t files < <(git ls-files | grep -E "$code")
elif [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(changed_files | grep -E "$code" || true)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "alone: no changed source to compile on its own"
  exit 0
fi

# The compile commands of a build with one object per source (configured, never built), and of
# the same build with the sanitizers for the sources only that build has (the fuzz tests).
for kind in alone alone-sanitize; do
  cmake -S . -B build/$kind -G Ninja -D CMAKE_BUILD_TYPE=Debug -D VEX_UNITY_BUILD=OFF -D VEX_UNITY_TESTS=OFF \
    -D VEX_PRECOMPILE_HEADERS=OFF -D VEX_DEBUG_INFO=none -D VEX_SANITIZE=$([ $kind = alone ] && echo OFF || echo ON) >/dev/null
done
commands=$(mktemp)
trap 'rm -f "$commands"' EXIT
python3 - "$PWD" build/alone/compile_commands.json build/alone-sanitize/compile_commands.json "${files[@]}" \
  >"$commands" <<'PLAN'
import json, os, shlex, sys
top, databases, files = sys.argv[1], sys.argv[2:4], sys.argv[4:]
entries = {}
for database in databases:
    for entry in json.load(open(database)):
        entries.setdefault(os.path.relpath(os.path.join(entry["directory"], entry["file"]), top), entry)

def includes(source, header):
    try:
        text = open(os.path.join(top, source), errors="replace").read()
    except OSError:
        return False
    return any(line.startswith("#include") and line.rstrip().endswith(os.path.basename(header) + '"')
               for line in text.splitlines())

# A header compiles with the flags of a source that includes it (the nearest such; else a
# source that includes a header including it, as a test base a fixture stands on), else of the
# nearest source of the nearest folder that has one.
def including_source(header, seen):
    folder = os.path.dirname(header)
    while folder:
        near = sorted((name for name in entries if name.startswith(folder + "/")),
                      key=lambda name: (name.count("/"), name))
        for name in near:
            if includes(name, header):
                return entries[name]
        folder = os.path.dirname(folder)
    for name in sorted(entries):
        if includes(name, header):
            return entries[name]
    for includer in sorted(h for h in headers() if h not in seen and includes(h, header)):
        seen.add(includer)
        entry = including_source(includer, seen)
        if entry is not None:
            return entry
    return None

_headers = []
def headers():
    if not _headers:
        _headers.extend(os.path.relpath(os.path.join(folder, name), top)
                        for folder, subfolders, names in os.walk(top)
                        if not os.path.relpath(folder, top).startswith(("build", "."))
                        for name in names if name.endswith(".h"))
    return _headers

def source_for(header):
    entry = including_source(header, {header})
    if entry is not None:
        return entry
    folder = os.path.dirname(header)
    while folder:
        near = sorted((name for name in entries if name.startswith(folder + "/")),
                      key=lambda name: (name.count("/"), name))
        if near:
            return entries[near[0]]
        folder = os.path.dirname(folder)
    return None

# A header that a source of the list includes before anything else is checked by that source.
def first_include(source):
    try:
        for line in open(os.path.join(top, source), errors="replace"):
            if line.startswith("#include"):
                return line.split()[1].strip('"<>') if len(line.split()) > 1 else None
    except OSError:
        pass
    return None

led = set()
for name in files:
    lead = first_include(name) if name.endswith(".cpp") else None
    if lead:
        led.add(os.path.normpath(os.path.join(os.path.dirname(name), lead)))
        led.update(header for header in files if header.endswith("/include/" + lead))
def checked_by_a_source(header):
    return header in led

for name in files:
    if name.endswith(".h") and checked_by_a_source(name):
        continue
    entry = entries.get(name) if name.endswith(".cpp") else source_for(name)
    if entry is None:
        print(f"echo 'alone: {name}: no target compiles it' >&2; false", flush=True)
        continue
    words = shlex.split(entry["command"])
    kept, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = word != "-c"
        elif word not in ("-MD", "-MMD") and not word.endswith(entry["file"]):
            kept.append(word)
    path = os.path.join(top, name)
    if name.endswith(".h"):
        include = shlex.quote('#include "' + path + '"')
        line = f"echo {include} | " + shlex.join(kept + ["-fsyntax-only", "-Werror", "-x", "c++", "-"])
    else:
        line = shlex.join(kept + ["-fsyntax-only", "-Werror", path])
    print(f"cd {shlex.quote(entry['directory'])} && {line} || {{ echo 'alone: {name} does not compile on its own' >&2; false; }}")
PLAN
echo "alone: compiling $(grep -c . "$commands") of ${#files[@]} changed files on their own (the rest: headers their own source includes first)"
tr '\n' '\0' <"$commands" | xargs -0 -P "$(nproc)" -n 1 bash -c
echo "alone: every one compiles on its own"
