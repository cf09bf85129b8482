#!/usr/bin/env python3
"""Where filtering in parts starts to pay, by size and number of cores.

Runs build/bench/bench/bench_parties (see its opening comment) under
`taskset -c 0-(N-1)` for N in CORES (1, 2, 4, 8 and 15 by default), the core
sets in turn, ROUNDS (3) times over, and keeps the best time of each size,
way and N. The plain scan on one thread is timed in every run, interleaved
with the parts; a way's crossover for N cores is the smallest size from
which it beats that scan (wall time) at every larger size.

Then, on the same texts written to files, the command line end to end:
`filtre-latex --format text -j 1 FILE` under the same core sets, and
`untex -o -e -m FILE`, interleaved, best of ROUNDS.

Usage: bench/parties.py [--cores 1,2,4,8,15] [--rounds 3] [--seconds 0.3]
           [--sizes 64K,...] [--filtre build/bench/outils/filtre-latex]
  --cores  default 1, 2, 4, 8 below the number of cores, and that number
The corpus is $FILTRE_CORPUS, else ../shared/corpus next to the repository.
Build the bench preset first (cmake --preset bench && cmake --build --preset
bench). Needs untex for the end-to-end table.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))  # the repository

TAILLES = "64K,128K,256K,512K,1M,2M,4M,8M,20M"
FACONS = ["un_fil", "parties", "filtrer"]


def Lance(argv, nul, coeurs):
    """Wall time in ms of one run with stdout on /dev/null, on the cores
    coeurs (None: those this script may use)."""
    avant = os.sched_getaffinity(0)
    if coeurs is not None:
        os.sched_setaffinity(0, coeurs)  # posix_spawn has no affinity: the child inherits ours
    try:
        debut = time.perf_counter_ns()
        pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, nul, 1)])
        _, statut, _ = os.wait4(pid, 0)
        ms = (time.perf_counter_ns() - debut) / 1e6
    finally:
        os.sched_setaffinity(0, avant)
    if not os.WIFEXITED(statut) or os.WEXITSTATUS(statut) != 0:
        sys.exit(f"failed: {' '.join(argv)}")
    return ms


def Croisement(tailles, un_fil, autre):
    """The smallest size from which autre beats un_fil at every size, or
    None; and every size where it beats it."""
    croise = None
    for t in reversed(tailles):
        if autre[t] >= un_fil[t]:
            break
        croise = t
    return croise, [t for t in tailles if autre[t] < un_fil[t]]


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    tous = os.cpu_count() or 1
    p.add_argument("--cores", default=",".join(str(n) for n in [1, 2, 4, 8] if n < tous) + f",{tous}")
    p.add_argument("--rounds", type=int, default=3)
    p.add_argument("--seconds", default="0.3")
    p.add_argument("--sizes", default=TAILLES)
    p.add_argument("--bench", default=os.path.join(RACINE, "build/bench/bench/bench_parties"))
    p.add_argument("--filtre", default=os.path.join(RACINE, "build/bench/outils/filtre-latex"))
    a = p.parse_args()
    coeurs = [int(n) for n in a.cores.lstrip(",").split(",")]
    tailles = a.sizes.split(",")
    for chemin in (a.bench, a.filtre):
        if not os.access(chemin, os.X_OK):
            sys.exit(f"{chemin}: build first: cmake --preset bench && cmake --build --preset bench")

    meilleur = {}  # (way, N, size) -> ms
    unites = {}
    parts = {}
    with tempfile.TemporaryDirectory() as dossier:
        for tour in range(a.rounds):
            for n in coeurs:
                argv = ["taskset", "-c", f"0-{n - 1}", a.bench, "--tailles", a.sizes, "--secondes", a.seconds]
                if tour == 0 and n == coeurs[0]:
                    argv += ["--ecris", dossier]
                sortie = subprocess.run(argv, check=True, capture_output=True, text=True).stdout
                for ligne in sortie.splitlines():
                    if ligne.startswith("#"):
                        if tour == 0 and n == coeurs[0] and ";" in ligne:
                            print(f"== {ligne[2:].split(';')[0]}; {os.cpu_count()} cores")
                        continue
                    champs = ligne.split()
                    taille, facon, ms = champs[0], champs[2], float(champs[4])
                    unites[taille] = int(champs[1])
                    if facon == "parties":
                        parts[(n, taille)] = champs[6].lstrip("(")
                    cle = (facon, n, taille)
                    meilleur[cle] = min(ms, meilleur.get(cle, ms))

        print(f"\nbest of {a.rounds} runs of bench_parties under taskset -c 0-(N-1), ms (each run: best of "
              f"{a.seconds} s per way)")
        entete = f"{'size':>5} {'units':>9} {'1 thread':>9} |"
        entete += "".join(f" {f'parts N={n}':>11}" for n in coeurs if n > 1) + " |"
        entete += "".join(f" {f'Filtrer N={n}':>12}" for n in coeurs)
        print(entete)
        for t in tailles:
            # The plain scan does not depend on the cores allowed: the best over all runs.
            un = min(meilleur[("un_fil", n, t)] for n in coeurs)
            ligne = f"{t:>5} {unites[t]:>9} {un:>9.3f} |"
            ligne += "".join(f" {meilleur[('parties', n, t)]:>11.3f}" for n in coeurs if n > 1) + " |"
            ligne += "".join(f" {meilleur[('filtrer', n, t)]:>12.3f}" for n in coeurs)
            print(ligne)
        print("(parts N=n: n parts of about equal size on n threads; Filtrer: its own parts of about 2^17 "
              "code units from 2^18 on, on as many threads as the hardware has, on the n cores allowed)")
        for facon, titre in (("parties", "n equal parts"), ("filtrer", "Filtrer")):
            morceaux = []
            for n in coeurs:
                if facon == "parties" and n == 1:
                    continue
                # Below 2^18 code units, Filtrer is the plain scan itself.
                ici = [t for t in tailles if facon == "parties" or unites[t] >= 1 << 18]
                un = {t: meilleur[("un_fil", n, t)] for t in ici}
                autre = {t: meilleur[(facon, n, t)] for t in ici}
                c, gagnantes = Croisement(ici, un, autre)
                morceaux.append(f"  {n:>2} cores: from {c or '-'} on (faster at: {' '.join(gagnantes) or 'none'})")
            print(f"crossover, {titre} faster than one thread (same runs):")
            print("\n".join(morceaux))

        untex = shutil.which("untex")
        filtre = os.path.realpath(a.filtre)
        nul = os.open(os.devnull, os.O_WRONLY)
        bout = {}
        for tour in range(a.rounds):
            for t in tailles:
                f = os.path.join(dossier, t + ".tex")
                essais = [("untex", None, [untex, "-o", "-e", "-m", f])] if untex else []
                essais += [(n, set(range(n)), [filtre, "--format", "text", "-j", "1", f]) for n in coeurs]
                for nom, jeu, argv in essais:
                    ms = Lance(argv, nul, jeu)
                    bout[(nom, t)] = min(ms, bout.get((nom, t), ms))
        print(f"\nend to end, best of {a.rounds}, ms: filtre-latex --format text -j 1 on n cores, untex -o -e -m")
        print(f"{'size':>5} {'untex':>8} |" + "".join(f" {f'n={n}':>8}" for n in coeurs) + " | untex/ours on all")
        for t in tailles:
            u = bout.get(("untex", t))
            ligne = f"{t:>5} {u if u else float('nan'):>8.2f} |" + "".join(f" {bout[(n, t)]:>8.2f}" for n in coeurs)
            if u:
                ligne += f" | {u / bout[(coeurs[-1], t)]:.2f}x"
            print(ligne)


if __name__ == "__main__":
    main()
