#!/usr/bin/env bash
# Builds and runs every test of the project on a fresh Debian 12 machine,
# installing what is missing. Usage: tests/lancer.sh
set -euo pipefail
cd "$(dirname "$0")/.."

paquets=(cmake g++ make libgtest-dev python3)
# The command line: its option parser, and a browser for the HTML view test.
paquets+=(libcli11-dev chromium)
manquants=()
for p in "${paquets[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || manquants+=("$p")
done
if ((${#manquants[@]})); then
  echo "== installing: ${manquants[*]}"
  sudo_=""; [ "$(id -u)" -ne 0 ] && sudo_="sudo"
  $sudo_ apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi

jobs=$(nproc)
for preset in release asan; do
  echo "== $preset: build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done
echo "== all tests passed"
