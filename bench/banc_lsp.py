#!/usr/bin/env python3
"""Bench of `filtre-latex lsp`: a scripted client opens one long chapter,
makes one-word edits in its paragraphs and times each publication; the
server's memory (with its workers) and its CPU time when idle.

Usage: bench/banc_lsp.py PROGRAM [FILE] [--checkers hunspell|all] [--edits 100] [--harper-idle S]
                         [--compare PROGRAM ...]
FILE defaults to the corpus's 419 kB first chapter of fr/moinse-these. When
the chapter starts Harper, the memory once Harper's workers are at rest
(after harperIdle seconds unused), and the time of the first edit of English
prose after. --compare: other builds, which open the chapter too and are given
each edit in turn, the one first to go first alternating, so that the
machine's load weighs on all alike; memory and idle CPU are the first's.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "outils", "lsp"))
import client as lsp  # noqa: E402

CHAPITRE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shared", "corpus", "fr",
                        "moinse-these", "src", "Corps", "Chap-1-Cadre-theorique.tex")


def processus(pid):
    """pid and its descendants."""
    tous, a_voir = [], [pid]
    while a_voir:
        p = a_voir.pop()
        tous.append(p)
        for tache in os.listdir("/proc/%d/task" % p):
            with open("/proc/%d/task/%s/children" % (p, tache)) as f:
                a_voir += [int(e) for e in f.read().split()]
    return tous


def resident_mo(pid):
    total = 0
    for p in processus(pid):
        with open("/proc/%d/status" % p) as f:
            total += next((int(l.split()[1]) for l in f if l.startswith("VmRSS:")), 0)  # none once a zombie
    return total / 1024


def harper(pid):
    """Whether a Harper worker runs under pid."""
    for p in processus(pid):
        with open("/proc/%d/cmdline" % p, "rb") as f:
            if b"harper_worker" in f.read():
                return True
    return False


def cpu_s(pid):
    total = 0
    for p in processus(pid):
        with open("/proc/%d/stat" % p) as f:
            champs = f.read().rsplit(")", 1)[1].split()
        total += int(champs[11]) + int(champs[12])
    return total / os.sysconf("SC_CLK_TCK")


def cpu_seul_s(pid):
    """The CPU time of pid alone, without its workers."""
    with open("/proc/%d/stat" % pid) as f:
        champs = f.read().rsplit(")", 1)[1].split()
    return (int(champs[11]) + int(champs[12])) / os.sysconf("SC_CLK_TCK")


def lignes_de_prose(texte):
    return [i for i, l in enumerate(texte.split("\n"))
            if len(l) > 80 and l[0].isalpha() and "\\" not in l[:20] and "%" not in l]


def proses(programme, texte):
    """The paragraphs as the checkers read them, one a line (without the language before each)."""
    r = subprocess.run([programme, "check", "--print-prose", "-"], input=texte.encode(), capture_output=True)
    return [l.split("\t", 1)[-1] for l in r.stdout.decode().splitlines()]


class Grammalecte:
    """One worker of check's, to time Grammalecte alone on one paragraph."""

    def __init__(self, programme):
        script = os.path.join(os.path.dirname(os.path.abspath(programme)), "grammalecte_worker.py")
        self.p = subprocess.Popen(["/usr/bin/python3", "-u", script], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  env=dict(os.environ, PYTHONHASHSEED="0"))
        self.p.stdout.readline()

    def temps_ms(self, prose):
        debut = time.monotonic()
        self.p.stdin.write((json.dumps({"text": prose}) + "\n").encode())
        self.p.stdin.flush()
        self.p.stdout.readline()
        return 1000 * (time.monotonic() - debut)


class Mesures:
    """The times of one server's edits."""

    def __init__(self, client):
        self.client = client
        self.delais, self.complets, self.exces, self.exces_lus = [], [], [], []
        self.cpu_avant = cpu_seul_s(client.processus.pid)  # idle between the edits

    def edite(self, fichier, version, ligne, seul):
        """Inserts a word at the start of ligne; seul: Grammalecte's time alone on what it changes."""
        client = self.client
        debut = time.monotonic()
        client.change(fichier, version, [{"range": {"start": {"line": ligne, "character": 0},
                                                    "end": {"line": ligne, "character": 0}}, "text": "Voici "}])
        premiere = client.diagnostics(lsp.uri(fichier), version)
        self.delais.append(1000 * (time.monotonic() - debut))
        if seul is not None:
            complete = client.publie(fichier, version, deja=premiere)  # with Grammalecte's
            self.complets.append(1000 * (time.monotonic() - debut))
            lu = 1000 * (client.lus.get(id(complete), time.monotonic()) - debut)
            self.exces.append(self.complets[-1] - seul)
            self.exces_lus.append(lu - seul)

    def resume(self, edits):
        def resume(v):
            v = sorted(v)
            return "median %.1f ms, 90th percentile %.1f ms, max %.1f ms" % (
                statistics.median(v), v[int(0.9 * len(v))], v[-1])
        cpu_serveur = cpu_seul_s(self.client.processus.pid) - self.cpu_avant
        print("one-word edit to its first diagnostics (Hunspell's), %d edits: %s" % (
            len(self.delais), resume(self.delais)))
        if self.exces:
            print("to the diagnostics with Grammalecte's: %s" % resume(self.complets))
            print("the same, less the time Grammalecte alone takes on the changed paragraph: %s" % resume(self.exces))
            print("the same, to the publication read but not yet decoded by the client: %s" % resume(self.exces_lus))
        print("the server's own CPU time (its workers left out): %.1f ms an edit" % (1000 * cpu_serveur / edits))


def main():
    a = argparse.ArgumentParser()
    a.add_argument("programme")
    a.add_argument("fichier", nargs="?", default=CHAPITRE)
    a.add_argument("--checkers", default="hunspell")
    a.add_argument("--edits", type=int, default=100)
    a.add_argument("--jobs", type=int, default=1)
    a.add_argument("--harper-idle", type=int, help="the server's harperIdle (its default: 60 s)")
    a.add_argument("--compare", nargs="*", default=[], metavar="PROGRAM",
                   help="other builds, each opening the chapter too and given each edit in turn")
    o = a.parse_args()
    lsp.PROGRAMME = o.programme
    with open(o.fichier, encoding="utf-8") as f:
        texte = f.read()

    debut = time.monotonic()
    r = subprocess.run([o.programme, "check", "--checker", o.checkers, "-j", str(o.jobs), o.fichier],
                       capture_output=True)
    check = time.monotonic() - debut

    reglages = {"checkers": o.checkers, "debounce": 0, "jobs": o.jobs}
    if o.harper_idle is not None:
        reglages["harperIdle"] = o.harper_idle
    client = lsp.Client(os.path.dirname(o.fichier), reglages)
    debut = time.monotonic()
    client.notifie("textDocument/didOpen", {"textDocument": {
        "uri": lsp.uri(o.fichier), "languageId": "latex", "version": 1, "text": texte}})
    p = client.diagnostics(lsp.uri(o.fichier), 1, delai=3600)  # Hunspell's, the grammar checker's to follow
    ouverture = time.monotonic() - debut
    p = client.publie(o.fichier, 1, delai=3600, deja=p)
    ouverture_complete = time.monotonic() - debut
    memoire_ouvert = resident_mo(client.processus.pid)
    harper_ouvert = harper(client.processus.pid)
    print("%s, %d kB, checkers %s, %d Grammalecte workers" % (os.path.basename(o.fichier), len(texte.encode()) // 1000,
                                                                o.checkers, o.jobs))
    print("check -j %d: %.2f s (%d findings); first diagnostics after didOpen: %.2f s, all of them: %.2f s (%d)" % (
        o.jobs, check, len(r.stdout.splitlines()), ouverture, ouverture_complete, len(p["diagnostics"])))

    autres = []  # the builds compared, the chapter open in each
    for programme in o.compare:
        lsp.PROGRAMME = programme
        autres.append(lsp.Client(os.path.dirname(o.fichier), reglages))
        autres[-1].notifie("textDocument/didOpen", {"textDocument": {
            "uri": lsp.uri(o.fichier), "languageId": "latex", "version": 1, "text": texte}})
        autres[-1].publie(o.fichier, 1, delai=3600)
    lignes = lignes_de_prose(texte)
    grammalecte = Grammalecte(o.programme) if o.checkers == "all" else None
    avant = set(proses(o.programme, texte)) if grammalecte else None
    mesures = [Mesures(client)] + [Mesures(c) for c in autres]
    for k in range(o.edits):
        ligne = lignes[(k * 7919) % len(lignes)]
        seul = None
        if grammalecte:  # Grammalecte alone on the paragraph the edit changes
            decoupe = texte.split("\n")
            decoupe[ligne] = "Voici " + decoupe[ligne]
            texte = "\n".join(decoupe)
            apres = proses(o.programme, texte)
            nouveaux = [p for p in apres if p not in avant]
            avant = set(apres)
            seul = sum(grammalecte.temps_ms(p) for p in nouveaux)
        # With two servers, each in turn goes first.
        for m in (mesures if k % 2 == 0 else mesures[::-1]):
            m.edite(o.fichier, k + 2, ligne, seul)

    for m, programme in zip(mesures, [o.programme] + o.compare):
        if o.compare:
            print("-- %s" % programme)
        m.resume(o.edits)
    print("resident memory with the workers: %.0f MB after opening%s, %.0f MB after %d edits%s" % (
        memoire_ouvert, " (Harper running)" if harper_ouvert else "", resident_mo(client.processus.pid), o.edits,
        " (Harper running)" if harper(client.processus.pid) else ""))
    avant = cpu_s(client.processus.pid)
    time.sleep(3)
    print("CPU time over 3 s idle: %.2f s" % (cpu_s(client.processus.pid) - avant))
    if harper_ouvert:
        debut = time.monotonic()
        while harper(client.processus.pid):
            time.sleep(0.1)
        print("Harper at rest %.0f s after the last edit: %.0f MB" % (time.monotonic() - debut + 3,
                                                                      resident_mo(client.processus.pid)))
        # The first edit of English prose after, at the start of the longest English paragraph found as is in
        # the source: Harper is started again for it.
        r = subprocess.run([o.programme, "check", "--print-prose", "-"], input=texte.encode(), capture_output=True)
        anglais = sorted((l.split("\t", 1)[1] for l in r.stdout.decode().splitlines() if l.startswith("en")),
                         key=len, reverse=True)
        lignes = texte.split("\n")
        ligne, debut_anglais = next((i, p[:40]) for p in anglais for i, l in enumerate(lignes) if p[:40] in l)
        colonne = len(lignes[ligne][:lignes[ligne].index(debut_anglais)].encode("utf-16-le")) // 2
        debut = time.monotonic()
        version = o.edits + 2
        client.change(o.fichier, version, [{"range": {"start": {"line": ligne, "character": colonne},
                                                       "end": {"line": ligne, "character": colonne}}, "text": "the "}])
        client.publie(o.fichier, version, delai=3600)
        print("first edit of English prose after: %.0f ms to its diagnostics%s, %.0f MB" % (
            1000 * (time.monotonic() - debut), " (Harper started again)" if harper(client.processus.pid) else "",
            resident_mo(client.processus.pid)))
    for c in [client] + autres:
        c.arrete()


if __name__ == "__main__":
    main()
