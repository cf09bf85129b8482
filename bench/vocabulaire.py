#!/usr/bin/env python3
"""The cost of the vocabulary end to end: the corpus's documents with
`--vocabulary default` and `--vocabulary none`, by one or more builds.

For every .tex file of the corpus, one process per file and per run:
`FILTRE --format text -j 1 --vocabulary V FILE`, output to /dev/null, the
runs of one file interleaved. Prints, per size group, the total CPU time
(user + system) of each run and the ratio of default to none; then one
process given every file at once (`-j 1`), its user time, best of RUNS.

Usage: bench/vocabulaire.py [FILTRE ...] [--corpus DIR] [--runs N]
  FILTRE  builds to compare (default build/release/outils/filtre-latex)
  --runs  runs of the one-process measure (default 3); the files one by one
          are run once each
"""
import argparse
import os
import resource
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from documents import GROUPES, RACINE, Lanceur  # noqa: E402

VOCABULAIRES = ("none", "default")


def Fichiers(corpus):
    """Every .tex file of the corpus, whatever its encoding, sorted, with its size."""
    chemins = sorted(os.path.relpath(os.path.join(d, n), corpus)
                     for d, _, noms in os.walk(corpus) for n in noms if n.endswith(".tex"))
    return [(c, os.path.getsize(os.path.join(corpus, c))) for c in chemins]


def Groupe(taille):
    return next(nom for nom, bas, haut in GROUPES if bas <= taille < haut)


def UnProcessus(filtre, vocabulaire, fichiers, runs):
    """The user time (s) of one process that filters every file, best of runs."""
    meilleur = None
    for _ in range(runs):
        avant = resource.getrusage(resource.RUSAGE_CHILDREN).ru_utime
        subprocess.run([filtre, "--format", "text", "-j", "1", "--vocabulary", vocabulaire, *fichiers],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        temps = resource.getrusage(resource.RUSAGE_CHILDREN).ru_utime - avant
        meilleur = temps if meilleur is None else min(meilleur, temps)
    return meilleur


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("filtres", nargs="*", default=[os.path.join(RACINE, "build/release/outils/filtre-latex")])
    p.add_argument("--corpus", default=os.environ.get("FILTRE_CORPUS", os.path.join(RACINE, "../shared/corpus")))
    p.add_argument("--runs", type=int, default=3)
    a = p.parse_args()
    filtres = [os.path.realpath(f) for f in a.filtres]
    for f in filtres:
        if not os.access(f, os.X_OK):
            sys.exit(f"{f}: not found; build first: cmake --preset release && cmake --build --preset release")
    fichiers = Fichiers(a.corpus)
    if not fichiers:
        sys.exit(f"no .tex file in {a.corpus}")
    lance = Lanceur()
    essais = [(f, v) for f in filtres for v in VOCABULAIRES]
    cpu = {}  # (group, build, vocabulary) -> seconds
    nombres = {}
    for chemin, taille in fichiers:
        g = Groupe(taille)
        nombres[g] = nombres.get(g, 0) + 1
        for filtre, v in essais:
            r = lance([filtre, "--format", "text", "-j", "1", "--vocabulary", v, os.path.join(a.corpus, chemin)])
            if r is None:
                sys.exit(f"{filtre} failed on {chemin}")
            cpu[g, filtre, v] = cpu.get((g, filtre, v), 0.0) + r[1]

    print(f"{len(fichiers)} files one by one, CPU seconds (user + system), one run each")
    for k, f in enumerate(filtres):
        print(f"  build {k + 1}: {f}")
    entete = ["group", "files"] + [f"{k + 1} {v}" for k in range(len(filtres)) for v in VOCABULAIRES]
    entete += [f"{k + 1} default/none" for k in range(len(filtres))]
    print("| " + " | ".join(entete) + " |")
    print("|" + "---|" * len(entete))
    groupes = [nom for nom, _, _ in GROUPES if nom in nombres] + ["all"]
    for g in groupes:
        somme = lambda f, v: (sum(cpu[x, f, v] for x in nombres) if g == "all" else cpu[g, f, v])
        ligne = [g, str(sum(nombres.values()) if g == "all" else nombres[g])]
        ligne += [f"{somme(f, v):.2f}" for f in filtres for v in VOCABULAIRES]
        ligne += [f"{somme(f, 'default') / somme(f, 'none'):.2f}" for f in filtres]
        print("| " + " | ".join(ligne) + " |")

    chemins = [os.path.join(a.corpus, c) for c, _ in fichiers]
    print(f"\nevery file in one process, -j 1, user seconds, best of {a.runs}")
    for k, f in enumerate(filtres):
        temps = {v: UnProcessus(f, v, chemins, a.runs) for v in VOCABULAIRES}
        print(f"  build {k + 1}: none {temps['none']:.3f}, default {temps['default']:.3f}"
              f" ({temps['default'] / temps['none']:.2f}x)")


if __name__ == "__main__":
    main()
