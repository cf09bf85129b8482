#!/usr/bin/env python3
"""The corpus's documents one by one, one process per file, as people run it.

For every UTF-8 (or ASCII) file of the corpus, in turn: `filtre-latex
--format text FILE` and `untex -o -e -m FILE`, output to /dev/null, each run
alone, the two interleaved, best of RUNS (3) wall times. Each process is
started with posix_spawn and reaped with wait4, which also gives its CPU
time (user + system, all its threads). The ratio of a file is untex's time
over filtre-latex's: above 1, filtre-latex is faster.

Prints a table by size, the median ratio over all files and over those of
100 kB or more, the files of 100 kB or more slower than untex, the slowest
ratios and the total times; each tool's start-up, its time on an empty
file, and the ratio of a file net of the start-ups.

Usage: bench/documents.py [FILTRE_LATEX] [--corpus DIR] [--runs N]
           [--taskset CPUS] [--args "-j 1"] [--detex]
  FILTRE_LATEX  default build/release/outils/filtre-latex of this repository
  --corpus      default $FILTRE_CORPUS, else ../shared/corpus next to it
  --taskset     pins both programs to these cores (as taskset -c: "0", "0-3")
  --args        extra arguments for filtre-latex, before the file
  --detex       also times `detex -n -l FILE` (package texlive-binaries)
Needs untex (Debian package untex).
"""
import argparse
import os
import shlex
import shutil
import statistics
import sys
import tempfile
import time

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))  # the repository

KO = 1000
GROUPES = [("< 1 kB", 0, KO), ("1-10 kB", KO, 10 * KO), ("10-100 kB", 10 * KO, 100 * KO),
           ("100 kB-1 MB", 100 * KO, 1000 * KO), (">= 1 MB", 1000 * KO, float("inf"))]


def Coeurs(texte):
    """The cores of a taskset -c list: "0", "0-3", "0,2,4-5"."""
    coeurs = set()
    for morceau in texte.split(","):
        debut, _, fin = morceau.partition("-")
        coeurs.update(range(int(debut), int(fin or debut) + 1))
    return coeurs


def Fichiers(corpus):
    """The corpus's files that decode as UTF-8 (ASCII included), in the
    manifest's order, or every .tex file when there is no manifest; and how
    many files were looked at."""
    manifeste = os.path.join(corpus, "MANIFEST.tsv")
    if os.path.exists(manifeste):
        with open(manifeste, encoding="utf-8") as f:
            chemins = [ligne.split("\t")[0] for ligne in f.read().splitlines()[1:] if ligne]
    else:
        chemins = sorted(os.path.relpath(os.path.join(d, n), corpus)
                         for d, _, noms in os.walk(corpus) for n in noms if n.endswith(".tex"))
    gardes = []
    for c in chemins:
        with open(os.path.join(corpus, c), "rb") as f:
            octets = f.read()
        try:
            octets.decode("utf-8", errors="strict")
        except UnicodeDecodeError:
            continue
        gardes.append((c, len(octets)))
    return gardes, len(chemins)


class Lanceur:
    """Runs a command with stdin and stdout on /dev/null; the wall time
    (ns) and the CPU time (s) of the process, or None if it failed."""

    def __init__(self):
        self.nul = os.open(os.devnull, os.O_RDWR)
        self.actions = [(os.POSIX_SPAWN_DUP2, self.nul, 0), (os.POSIX_SPAWN_DUP2, self.nul, 1),
                        (os.POSIX_SPAWN_DUP2, self.nul, 2)]

    def __call__(self, argv):
        debut = time.perf_counter_ns()
        pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=self.actions)
        _, statut, usage = os.wait4(pid, 0)
        mur = time.perf_counter_ns() - debut
        if not os.WIFEXITED(statut) or os.WEXITSTATUS(statut) != 0:
            return None
        return mur, usage.ru_utime + usage.ru_stime


def Programme(nom):
    chemin = shutil.which(nom)
    if chemin is None:
        sys.exit(f"{nom} not found (apt-get install {'untex' if nom == 'untex' else 'texlive-binaries'})")
    return chemin


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("filtre", nargs="?", default=os.path.join(RACINE, "build/release/outils/filtre-latex"))
    p.add_argument("--corpus", default=os.environ.get("FILTRE_CORPUS", os.path.join(RACINE, "../shared/corpus")))
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--taskset", metavar="CPUS")
    p.add_argument("--args", default="", help="extra arguments for filtre-latex")
    p.add_argument("--detex", action="store_true")
    a = p.parse_args()

    filtre = os.path.realpath(a.filtre)
    if not os.access(filtre, os.X_OK):
        sys.exit(f"{a.filtre}: not found; build first: cmake --preset release && cmake --build --preset release")
    if a.taskset:
        os.sched_setaffinity(0, Coeurs(a.taskset))  # inherited by every process started below
    fichiers, vus = Fichiers(a.corpus)
    if not fichiers:
        sys.exit(f"no UTF-8 file in {a.corpus}")
    outils = {"ours": lambda f: [filtre, "--format", "text", *shlex.split(a.args), f],
              "untex": lambda f, u=Programme("untex"): [u, "-o", "-e", "-m", f]}
    if a.detex:
        outils["detex"] = lambda f, d=Programme("detex"): [d, "-n", "-l", f]

    lance = Lanceur()
    # The cost of starting each tool: best of 10 on an empty file.
    with tempfile.NamedTemporaryFile(suffix=".tex") as vide:
        depart = {n: min(lance(outils[n](vide.name))[0] for _ in range(10)) for n in outils}
    debut = time.monotonic()
    lignes = []  # (path, bytes, {tool: (best wall ns, CPU s of that run)})
    echecs = []
    for chemin, taille in fichiers:
        f = os.path.join(a.corpus, chemin)
        meilleurs = {}
        for tour in range(a.runs):
            # Interleaved, and the order turned each round.
            noms = list(outils) if tour % 2 == 0 else list(reversed(outils))
            for nom in noms:
                r = lance(outils[nom](f))
                if r is None:
                    echecs.append((nom, chemin))
                    continue
                if nom not in meilleurs or r[0] < meilleurs[nom][0]:
                    meilleurs[nom] = r
        if all(n in meilleurs for n in outils):
            lignes.append((chemin, taille, meilleurs))
    duree = time.monotonic() - debut

    def Rapport(l, autre="untex"):
        return l[2][autre][0] / l[2]["ours"][0]

    print(f"== {len(lignes)} UTF-8 files of the {vus} of {a.corpus}, one process each, best of {a.runs}; "
          f"cores: {a.taskset or 'all (%d)' % os.cpu_count()}; filtre-latex --format text {a.args}".rstrip())
    for nom, chemin in sorted(set(echecs)):
        print(f"   failed: {nom} on {chemin}")
    autres = [n for n in outils if n != "ours"]
    entete = f"{'size':<12} {'files':>5} {'ours ms':>9} {'CPU/wall':>8}"
    for n in autres:
        entete += f" {n + ' ms':>9} {'median x':>8} {'min x':>6}"
    print(entete)
    for etiquette, bas, haut in GROUPES + [("all", 0, float("inf"))]:
        g = [l for l in lignes if bas <= l[1] < haut]
        if not g:
            continue
        nous = sum(l[2]["ours"][0] for l in g) / 1e6
        cpu = statistics.median(l[2]["ours"][1] / (l[2]["ours"][0] / 1e9) for l in g)
        ligne = f"{etiquette:<12} {len(g):>5} {nous:>9.1f} {cpu:>8.2f}"
        for n in autres:
            r = [Rapport(l, n) for l in g]
            ligne += f" {sum(l[2][n][0] for l in g) / 1e6:>9.1f} {statistics.median(r):>8.2f} {min(r):>6.2f}"
        print(ligne)
    print("(ms: the sum of the best times of the group's files; x: the other tool's time over ours, "
          "per file; CPU/wall: the median per file for filtre-latex)")

    grands = [l for l in lignes if l[1] >= 100 * KO]
    print("start-up (an empty file, best of 10): " + ", ".join(f"{n} {depart[n] / 1e6:.2f} ms" for n in outils))
    print(f"median untex/ours: {statistics.median(Rapport(l) for l in lignes):.2f} over all files; "
          + (f"{statistics.median(Rapport(l) for l in grands):.2f} over the {len(grands)} of 100 kB or more"
             if grands else "no file of 100 kB or more"))
    lents = sorted((l for l in grands if Rapport(l) < 1), key=Rapport)
    print(f"files of 100 kB or more slower than untex: {len(lents)}")
    def Ligne(l):
        nous, eux = l[2]["ours"][0], l[2]["untex"][0]
        net = (eux - depart["untex"]) / max(nous - depart["ours"], 1)
        print(f"   {Rapport(l):5.2f}x  {l[1] / KO:8.1f} kB  ours {nous / 1e6:7.2f} ms  untex {eux / 1e6:7.2f} ms  "
              f"net of start-up {net:5.2f}x  {l[0]}")
    for l in lents:
        Ligne(l)
    print("slowest ratios overall:")
    for l in sorted(lignes, key=Rapport)[:5]:
        Ligne(l)
    totaux = ", ".join(f"{n} {sum(l[2][n][0] for l in lignes) / 1e9:.2f} s" for n in outils)
    print(f"total of the best times: {totaux}; the whole bench took {duree:.0f} s")


if __name__ == "__main__":
    main()
