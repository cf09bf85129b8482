#!/usr/bin/env bash
# Builds and runs every test of the project on a fresh Debian 12 machine,
# installing what is missing. Usage: tests/lancer.sh
set -euo pipefail
cd "$(dirname "$0")/.."

. cmake/paquets.sh
paquets=("${PAQUETS_CONSTRUCTION[@]}")
# A browser for the HTML view test.
paquets+=(chromium)
# `check`: the real checkers. Harper runs in Node: Debian's when there is
# none, with npm to install harper.js from the lock file below.
paquets+=(hunspell-fr hunspell-en-us hunspell-en-gb python3-grammalecte)
command -v node >/dev/null || paquets+=(nodejs)
command -v npm >/dev/null || paquets+=(npm)
# An independent reader of LaTeX, that the accents are compared with.
paquets+=(pandoc)
# `lsp`: the editors whose own clients drive the server.
paquets+=(neovim emacs-nox elpa-eglot)
# Installed-tree consumers, and the Windows cross build run under Wine.
paquets+=(pkg-config g++-mingw-w64-x86-64-posix wine wine64)
# The clang build and the fuzz target: clang and its libFuzzer runtime.
paquets+=(clang libclang-rt-14-dev)
installe_paquets "${paquets[@]}"
# harper.js at the exact version of outils/verification/harper/package-lock.json.
npm ci --prefix outils/verification/harper --no-audit --no-fund

jobs=$(nproc)
# `clang`: the release build with clang, whose warnings are not GCC's.
for preset in release asan clang; do
  echo "== $preset: build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done

# The build a packager or a newcomer types first, without a preset: GCC at
# -O3, which no preset uses and which warns where -O2 does not; here the
# warnings are errors, so that none comes back. The whole suite, as it takes
# seconds.
echo "== plain: build"
cmake -S . -B build/plain -DCMAKE_BUILD_TYPE=Release -DFILTRE_LATEX_WERROR=ON >/dev/null
cmake --build build/plain -j "$jobs"
echo "== plain: tests"
ctest --test-dir build/plain -j "$jobs" --output-on-failure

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

# ThreadSanitizer: the thread test filters different texts from 16 threads
# at once, and the tests of the filtering in parts run its threads. Then the
# libFuzzer target (clang, installed above with its runtime).
echo "== tsan: build"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
echo "== tsan: tests"
ctest --preset tsan

echo "== fuzz: build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
# The fuzzer writes its corpus and any finding into a scratch directory,
# never into the tree; the seeds go in as UTF-16LE, the target's encoding.
atelier=$(mktemp -d)
mkdir "$atelier/corpus"
for graine in fuzz/graines/*.tex; do
  iconv -f UTF-8 -t UTF-16LE "$graine" >"$atelier/corpus/$(basename "$graine" .tex)"
done
echo "== fuzz: ${FILTRE_FUZZ_SECONDES:-90} s"
if ! build/fuzz/fuzz/fuzz_filtre -max_total_time="${FILTRE_FUZZ_SECONDES:-90}" -timeout=10 -max_len=4096 \
    -dict=fuzz/dictionnaire.dict -artifact_prefix="$atelier/" -print_final_stats=1 \
    "$atelier/corpus" >"$atelier/journal.txt" 2>&1; then
  tail -n 60 "$atelier/journal.txt"
  echo "== fuzz: FINDING, input kept in $atelier (replay: build/release/fuzz/rejouer FILE)" >&2
  exit 1
fi
grep -E "^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)" "$atelier/journal.txt"
# check's mapping to lines and columns, from an empty corpus (its inputs are
# findings then a source, not seeds).
mkdir "$atelier/positions"
echo "== fuzz positions: ${FILTRE_FUZZ_POSITIONS_SECONDES:-30} s"
if ! build/fuzz/fuzz/fuzz_positions -max_total_time="${FILTRE_FUZZ_POSITIONS_SECONDES:-30}" -timeout=10 \
    -max_len=4096 -artifact_prefix="$atelier/" -print_final_stats=1 \
    "$atelier/positions" >"$atelier/journal_positions.txt" 2>&1; then
  tail -n 60 "$atelier/journal_positions.txt"
  echo "== fuzz positions: FINDING, input kept in $atelier (replay: build/release/fuzz/rejouer --positions FILE)" >&2
  exit 1
fi
grep -E "^stat::(number_of_executed_units|average_exec_per_sec)" "$atelier/journal_positions.txt"
rm -rf "$atelier"
echo "== all tests passed"
