#!/usr/bin/env bash
# Builds drawshell, the modules and their resource libraries (no tests), plays the example
# session from a fresh registry and writes the drawing as SVG, PNG and dump.
# Options are handed to the build, e.g. `bash scripts/main.sh -j 3`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target drawshell_runtime "$@"
mkdir -p out
# Preferences that an earlier run kept must not change this run's drawing.
rm -rf out/registry
./build/default/bin/drawshell --registry out/registry examples/session.txt >out/registered.txt
rsvg-convert --output out/drawing.png out/drawing.svg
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
for file in out/drawing.svg out/drawing.png out/drawing.json out/trimmed.svg out/trimmed.json \
  out/manipulated.svg out/manipulated.json out/related.svg out/related.json out/reshaped.svg out/reshaped.json \
  out/drawing.vxd out/saved.json out/reopened.json; do echo "  $PWD/$file"; done
