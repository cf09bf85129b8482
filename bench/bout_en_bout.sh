#!/usr/bin/env bash
# End to end: filtre-latex --format text on a file of about 20 MB, against
# untex and detex on the same file, in the same run; time, MB/s, peak memory.
# Usage: bench/bout_en_bout.sh [TARGET_MB]   (builds the bench preset first)
set -euo pipefail
cd "$(dirname "$0")/.."

cible_mo=${1:-20}
corpus=${FILTRE_CORPUS:-../shared/corpus}
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

paquets=(untex texlive-binaries hyperfine time)
manquants=()
for p in "${paquets[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || manquants+=("$p"); done
if ((${#manquants[@]})); then
  echo "== installing: ${manquants[*]}"
  sudo_=""; [ "$(id -u)" -ne 0 ] && sudo_="sudo"
  $sudo_ apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq --no-install-recommends "${manquants[@]}" >/dev/null
fi

cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target filtre-latex >/dev/null
filtre=build/bench/outils/filtre-latex

# The input: the corpus's UTF-8 and ASCII files, concatenated over and over
# up to the target size (cut at a line feed); a generated article when there
# is no corpus. Only the files that leave the scan at the top level after
# them are taken: a document that leaves a group or a region open changes
# how everything after it is filtered (all of it masked, or inside one
# group), and the file would not be documents one after another. A second
# file, ouverte.tex, also takes those that leave a group open without
# masking what follows: the case where the scan of the rest of the text
# cannot be split, timed below on its own.
entree=$travail/entree.tex
ouverte=$travail/ouverte.tex
origine=$(python3 - "$corpus" "$cible_mo" "$entree" "$ouverte" "$filtre" <<'PY'
import json, os, subprocess, sys
corpus, cible, sortie, sortie_ouverte, filtre = sys.argv[1], int(sys.argv[2]) * 1000 * 1000, sys.argv[3], sys.argv[4], sys.argv[5]
manifeste = os.path.join(corpus, "MANIFEST.tsv")
fermes, visibles = [], []
TEMOIN = "témoin} fin"
if os.path.exists(manifeste):
    lus = 0
    for ligne in open(manifeste, encoding="utf-8").read().splitlines()[1:]:
        champs = ligne.split("\t")
        if champs[3] in ("utf-8", "ascii"):
            lus += 1
            octets = open(os.path.join(corpus, champs[0]), "rb").read()
            r = json.loads(subprocess.run([filtre, "--format", "json", "-"],
                                          input=octets + ("\n\n\\bf " + TEMOIN + "\n").encode(),
                                          capture_output=True).stdout)
            vu = r["text"].rstrip()
            gras = bool(r["styles"]) and r["styles"][-1][2] & 2 and r["styles"][-1][1] >= r["length"] - 1
            if vu.endswith(TEMOIN) and gras:
                fermes.append(octets + b"\n")
            if vu.endswith("fin"):
                visibles.append(octets + b"\n")
    origine = f"{len(fermes)} of the {lus} UTF-8/ASCII files of {corpus}"
else:
    fermes.append("\\section{Résultats}\nNous présentons ici les résultats de l'étude, qui confirment "
                  "\\emph{en partie} les hypothèses~\\cite{d20}.\nL'échantillon de $n = 120$ participants "
                  "a été réparti en deux groupes --- témoin et expérimental.\n% À vérifier.\nLe "
                  "\\textbf{taux de réussite} passe de 42~\\% à 67~\\%.\n\n".encode())
    visibles = fermes
    origine = "generated French article"
for morceaux, chemin in ((fermes, sortie), (visibles, sortie_ouverte)):
    tout = bytearray()
    while len(tout) < cible:
        for m in morceaux:
            tout += m
            if len(tout) >= cible:
                break
    tout = tout[: tout.rfind(b"\n", 0, cible) + 1]
    open(chemin, "wb").write(tout)
print(origine)
PY
)
taille=$(stat -c %s "$entree")
mo=$(awk -v t="$taille" 'BEGIN { printf "%.1f", t / 1e6 }')

commandes=(
  "$filtre --format text $entree"
  "untex -o -e -m $entree"
  "detex -n -l $entree"
)

# Peak resident memory of one run, in kB.
pic() { /usr/bin/time -f %M sh -c "$1 > /dev/null" 2>&1 >/dev/null | tail -1; }

echo "== input: $mo MB ($origine); $(nproc) cores"
if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 1 --runs "${RUNS:-5}" --style basic --output=null --export-json "$travail/h.json" \
    "${commandes[@]}" >/dev/null
  mapfile -t moyennes < <(python3 -c 'import json,sys; [print(r["mean"]) for r in json.load(open(sys.argv[1]))["results"]]' "$travail/h.json")
else
  moyennes=()
  for c in "${commandes[@]}"; do
    debut=$(date +%s.%N); for _ in 1 2 3; do $c > /dev/null; done; fin=$(date +%s.%N)
    moyennes+=("$(awk -v d="$debut" -v f="$fin" 'BEGIN { print (f - d) / 3 }')")
  done
fi

printf '%-40s %10s %10s %14s\n' tool "mean s" "MB/s" "peak RSS MB"
for i in "${!commandes[@]}"; do
  c=${commandes[$i]}
  kb=$(pic "$c")
  nom=${c%" $entree"}; nom=${nom#build/bench/outils/}
  printf '%-40s %10.3f %10.1f %14.1f\n' "$nom" "${moyennes[$i]}" \
    "$(awk -v t="$taille" -v s="${moyennes[$i]}" 'BEGIN { print t / 1e6 / s }')" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')"
done
awk -v a="${moyennes[0]}" -v b="${moyennes[1]}" -v c="${moyennes[2]}" \
  'BEGIN { printf "speed-up of filtre-latex: %.1fx untex, %.1fx detex\n", b / a, c / a }'
awk -v t="$taille" 'BEGIN { printf "memory budget (8 B per input byte + 16 MB): %.1f MB\n", (8 * t + 16 * 1048576) / 1048576 }'

# The file whose documents may leave a group open: filtre-latex against untex.
if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 1 --runs "${RUNS:-5}" --style basic --output=null --export-json "$travail/o.json" \
    "$filtre --format text $ouverte" "untex -o -e -m $ouverte" >/dev/null
  python3 - "$travail/o.json" <<'PY'
import json, sys
a, b = (r["mean"] for r in json.load(open(sys.argv[1]))["results"])
print(f"with the documents that leave a group open: filtre-latex {a:.3f} s, untex {b:.3f} s, speed-up {b / a:.1f}x")
PY
fi

# Deep nesting: a million nested braces.
python3 -c 'import sys; n = 1000000; sys.stdout.write("{" * n + "a" + "}" * n)' > "$travail/imbrique.tex"
echo "peak RSS, 10^6 nested braces (2 MB): $(awk -v k="$(pic "$filtre --format text $travail/imbrique.tex")" 'BEGIN { printf "%.1f MB", k / 1024 }')"
