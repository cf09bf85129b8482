#!/usr/bin/env bash
# Peak memory (maximum resident set) of filtre-latex in each format on 16 MB
# of prose and of hostile inputs, against 8 bytes per input byte + 16 MB.
# Usage: bench/memoire.sh [path/to/filtre-latex] [MB]   (default: the release build, 16)
set -euo pipefail
cd "$(dirname "$0")/.."
programme=${1:-build/release/outils/filtre-latex}
mo=${2:-16}
[ -x "$programme" ] || { echo "build first: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 2; }
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT

# Each input is its motif repeated to exactly mo MB.
genere() {  # genere NAME MOTIF
  python3 -c 'import sys; n = int(sys.argv[2]) << 20; m = sys.argv[1]; sys.stdout.write((m * (n // len(m) + 1))[:n])' \
    "$2" "$mo" > "$temp/$1.tex"
}
genere prose "Le chat dort sur le tapis, et il rêve d'une souris qui danse. "
genere accolades "{"
genere emph '\emph{'
genere exposants "a^"
# Nesting that does not repeat at equal intervals: a record per open level.
genere accolades2 "{{a"
genere accolades3 "{a{aa"
genere emph2 '\emph{a\emph{bb'
genere crochets "["
genere vides "{{}"
genere indices "a^{b}_c"

budget=$(( (8 * mo + 16) * 1024 ))
printf "%-10s %-5s %10s %8s\n" input format "peak KB" "x input"
for entree in prose accolades emph exposants accolades2 accolades3 emph2 crochets vides indices; do
  for format in text json html; do
    kb=$(/usr/bin/time -f %M "$programme" -q --format "$format" -o "$temp/sortie" "$temp/$entree.tex" 2>&1 >/dev/null | tail -1)
    printf "%-10s %-5s %10s %8.1f%s\n" "$entree" "$format" "$kb" "$(echo "$kb / ($mo * 1024)" | bc -l)" \
      "$([ "$kb" -le "$budget" ] && echo "" || echo "  over $budget")"
  done
done
