#!/usr/bin/env bash
# Builds drawshell, the modules and their resource libraries (no tests), plays the example
# session from a fresh registry and writes the drawing as SVG, PNG and dump.
# Options are handed to the build, e.g. `bash scripts/main.sh -j 3`. The build is configured as
# the test command's (scripts/buildoptions.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/buildoptions.sh
cmake --preset default "${configure_options[@]}" >/dev/null
phase "build" cmake --build --preset default --target drawshell_runtime "$@"
mkdir -p out
# Preferences that an earlier run kept must not change this run's drawing.
rm -rf out/registry
# Every file this run writes is newer than the mark: the list below names them all.
mark=$(mktemp)
trap 'rm -f "$mark"' EXIT
# --verbose lists every class registered (the registry is fresh, so every one is new anyway),
# with a line for each module it probed, which registered.txt leaves out.
./build/default/bin/drawshell --verbose --registry out/registry examples/session.txt | { grep '^registered ' || true; } >out/registered.txt
rsvg-convert --output out/drawing.png out/drawing.svg
# Every scene side by side, in the order the session wrote them.
mapfile -t scenes < <(grep -oE '^save out/[A-Za-z0-9_]+\.svg' examples/session.txt | cut -d' ' -f2)
bash scripts/overview.sh out/overview.svg "${scenes[@]}"
rsvg-convert --output out/overview.png out/overview.svg
# The example session saved its drawing as a document file; a second run opens it: its content (elements,
# layers, relationships) must dump exactly as it did when it was saved.
./build/default/bin/drawshell --registry out/registry --open out/drawing.vxd examples/reopen.txt >/dev/null
python3 - out/saved.json out/reopened.json <<'COMPARE'
import json, sys
first, again = (json.load(open(name)) for name in sys.argv[1:3])
fields = ("elements", "layers", "relationships")
same = all(json.dumps(first[f], sort_keys=True) == json.dumps(again[f], sort_keys=True) for f in fields)
print("reopened document: " + ("its dump equals the saved drawing's" if same else "its dump DIFFERS from the saved drawing's"))
sys.exit(0 if same else 1)
COMPARE
echo "drawshell:    $PWD/build/default/bin/drawshell"
echo "wrote:"
find out -path out/registry -prune -o -type f -newer "$mark" -print | sort | while read -r file; do echo "  $PWD/$file"; done
