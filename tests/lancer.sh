#!/usr/bin/env bash
# Builds and runs every test of the project on a fresh Debian 12 machine,
# installing what is missing. Usage: tests/lancer.sh
set -euo pipefail
cd "$(dirname "$0")/.."

paquets=(cmake g++ make libgtest-dev python3)
# The command line: its option parser, and a browser for the HTML view test.
paquets+=(libcli11-dev chromium)
# `check`: the real checkers and the headers it builds with.
paquets+=(libhunspell-dev hunspell-fr hunspell-en-us python3-grammalecte nlohmann-json3-dev)
# Installed-tree consumers, and the Windows cross build run under Wine.
paquets+=(pkg-config g++-mingw-w64-x86-64-posix wine wine64)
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

# Windows: the DLL, filtre-latex.exe and the unit tests, cross-built with
# mingw-w64 and run under Wine. One persistent wineserver serves every test
# (without it CTest stalls); it is stopped however the script ends.
export WINEPREFIX="$PWD/build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
echo "== windows: build"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
echo "== windows: tests under Wine"
mkdir -p "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true' EXIT
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1
ctest --preset windows -j "$jobs"
echo "== all tests passed"
