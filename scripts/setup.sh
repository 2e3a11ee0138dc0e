#!/usr/bin/env bash
# Installs what the build needs when it is missing (Debian packages).
set -euo pipefail
# ccache and lld only make builds faster: the build finds and uses them when present.
# libslvs1-dev is only the solver benchmark's reference, never linked into the product.
# libgsf-bin (the gsf tool) only checks in the tests that the compound files written here read elsewhere.
packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev
          libeigen3-dev libboost-dev nlohmann-json3-dev librsvg2-bin ccache lld
          libfontconfig-dev libfreetype-dev libharfbuzz-dev fonts-dejavu-core fonts-dejavu-extra
          libslvs1-dev libgsf-1-dev libgsf-bin libstb-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
