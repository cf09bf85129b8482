#!/usr/bin/env bash
# Builds the command line (installing what the build needs when missing) and
# filters the sample document. Usage: examples/essayer.sh [OPTIONS...]
# e.g. examples/essayer.sh --format json
set -euo pipefail
cd "$(dirname "$0")/.."
. cmake/paquets.sh
installe_paquets "${PAQUETS_CONSTRUCTION[@]}"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target filtre-latex >/dev/null
exec build/release/outils/filtre-latex "$@" examples/exemple.tex
