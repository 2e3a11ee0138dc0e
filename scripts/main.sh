#!/usr/bin/env bash
# Builds the shell and the modules, plays the example session and writes the drawing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
mkdir -p out
./build/default/bin/drawshell --registry out/registry examples/session.txt
