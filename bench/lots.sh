#!/usr/bin/env bash
# Times filtre-latex on batches: 1,000 generated .tex files with -j 1 and
# with -j N (outputs must be identical), then one 200 MB file.
# Usage: bench/lots.sh [path/to/filtre-latex]   (default: the release build)
set -euo pipefail
cd "$(dirname "$0")/.."
programme=${1:-build/release/outils/filtre-latex}
[ -x "$programme" ] || { echo "build first: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
programme=$(realpath "$programme")
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT

# 1,000 files of about 25 kB: the sample document repeated, each file
# numbered so that no two are the same.
mkdir -p "$temp/lot"
for i in $(seq -w 1 1000); do
  d="$temp/lot/d$((10#$i % 10))"
  mkdir -p "$d"
  { echo "% file $i"; for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30; do cat examples/exemple.tex; done; } > "$d/f$i.tex"
done
taille=$(du -sb "$temp/lot" | cut -f1)
coeurs=$(nproc)

chrono() {  # chrono OUT ARGS...: runs the command 3 times, prints the best time in seconds
  local sortie=$1; shift
  local debut fin meilleur=""
  for _ in 1 2 3; do
    debut=$(date +%s.%N)
    "$programme" -q "$@" -o "$sortie"
    fin=$(date +%s.%N)
    meilleur=$(awk -v a="$debut" -v b="$fin" -v m="$meilleur" 'BEGIN { t = b - a; if (m != "" && m < t) t = m; printf "%.3f", t }')
  done
  echo "$meilleur"
}

echo "files: 1000, $((taille / 1000)) kB in all, $coeurs cores (best of 3 runs each)"
taches=(4 "$coeurs")
[ "$coeurs" -gt 4 ] || taches=("$coeurs")
for format in json text; do
  t1=$(chrono "$temp/j1.$format" --format "$format" -r -j 1 "$temp/lot")
  awk -v f="$format" -v t="$t1" -v o="$taille" 'BEGIN { printf "%-5s -j 1:  %6.2f s (%6.1f MB/s)\n", f, t, o / t / 1e6 }'
  for n in "${taches[@]}"; do
    tn=$(chrono "$temp/jn.$format" --format "$format" -r -j "$n" "$temp/lot")
    cmp -s "$temp/j1.$format" "$temp/jn.$format" && meme=identical || meme=DIFFERENT
    awk -v f="$format" -v t1="$t1" -v tn="$tn" -v n="$n" -v o="$taille" -v m="$meme" 'BEGIN {
      printf "%-5s -j %-2d: %6.2f s (%6.1f MB/s)   speed-up %.1fx   output %s to -j 1\n", f, n, tn, o / tn / 1e6, t1 / tn, m }'
    [ "$meme" = identical ] || exit 1
  done
done

# One file of 200 MB.
gros="$temp/gros.tex"
while [ "$(stat -c %s "$gros" 2>/dev/null || echo 0)" -lt 200000000 ]; do
  cat "$temp"/lot/d1/*.tex >> "$gros"
done
mega=$(( $(stat -c %s "$gros") / 1000000 ))
if command -v /usr/bin/time >/dev/null; then
  /usr/bin/time -f "%e s, max resident %M kB" -o "$temp/temps" "$programme" -q --format json "$gros" -o "$temp/gros.json"
  echo "one file of $mega MB, json: $(cat "$temp/temps"), exit 0"
else
  "$programme" -q --format json "$gros" -o "$temp/gros.json"
  echo "one file of $mega MB, json: exit 0"
fi
