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
./build/default/bin/drawshell --registry out/registry examples/session.txt >out/registered.txt
rsvg-convert --output out/drawing.png out/drawing.svg
echo "drawshell:    $PWD/build/default/bin/drawshell"
echo "wrote:"
for file in out/drawing.svg out/drawing.png out/drawing.json out/trimmed.svg out/trimmed.json \
  out/manipulated.svg out/manipulated.json out/related.svg out/related.json out/reshaped.svg out/reshaped.json; do echo "  $PWD/$file"; done
