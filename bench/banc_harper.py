#!/usr/bin/env python3
"""Bench of `filtre-latex check` on English: the time of check with Harper on
English LaTeX files, against the time Harper alone (harper.js in Node, the
same version) takes on the prose that check extracts from them (one run
each, same machine), and the peak resident memory of each run with its
workers.

Usage: bench/banc_harper.py PROGRAM FILE.tex... [--node node]
"""
import argparse
import os
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from banc_lsp import resident_mo  # noqa: E402

HARPER = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "outils", "verification", "harper")

SEULE = """
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
const racine = join(process.argv[2], 'node_modules', 'harper.js', 'dist');
const harper = await import(pathToFileURL(join(racine, 'index.js')).href);
const { slimBinary } = await import(pathToFileURL(join(racine, 'slimBinary.js')).href);
const linter = new harper.LocalLinter({ binary: slimBinary, dialect: harper.Dialect.American });
await linter.setup();
let n = 0;
for (const ligne of readFileSync(process.argv[3], 'utf8').split('\\n'))
  if (ligne) n += (await linter.lint(ligne, { language: 'plaintext' })).length;
console.log(n);
"""


def chrono(commande):
    """Its time, its output and the peak resident memory of it and its children (sampled every 20 ms), in MB."""
    debut = time.perf_counter()
    p = subprocess.Popen(commande, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    pic = [0.0]

    def mesure():
        while p.poll() is None:
            try:
                pic[0] = max(pic[0], resident_mo(p.pid))
            except (OSError, StopIteration):  # a process that ends while read
                pass
            time.sleep(0.02)
    t = threading.Thread(target=mesure)
    t.start()
    sortie, erreurs = p.communicate()
    duree = time.perf_counter() - debut
    t.join()
    if p.returncode not in (0, 1):
        sys.exit("failed: %s\n%s" % (" ".join(commande), erreurs.decode()))
    return duree, sortie, pic[0]


def main():
    a = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    a.add_argument("programme")
    a.add_argument("fichiers", nargs="+")
    a.add_argument("--node", default="node")
    o = a.parse_args()
    with tempfile.TemporaryDirectory() as dossier:
        prose = os.path.join(dossier, "prose.txt")
        script = os.path.join(dossier, "seule.mjs")
        _, texte, _ = chrono([o.programme, "check", "--lang", "en_US", "--print-prose", *o.fichiers])
        texte = b"".join(l.split(b"\t", 1)[-1] for l in texte.splitlines(keepends=True))  # without the languages
        with open(prose, "wb") as f:
            f.write(texte)
        with open(script, "w") as f:
            f.write(SEULE)
        print("%d files, %d bytes of LaTeX, %d paragraphs, %d bytes of prose"
              % (len(o.fichiers), sum(os.path.getsize(f) for f in o.fichiers), texte.count(b"\n"), len(texte)))
        seule, sortie, pic = chrono([o.node, script, HARPER, prose])
        print("Harper alone on the extracted prose: %.2f s  (%s findings)  peak %.0f MB"
              % (seule, sortie.decode().strip(), pic))
        coeurs = min(8, os.cpu_count() or 1)
        for libelle, args in [("check --checker harper -j 1", ["--checker", "harper", "-j", "1"]),
                              ("check -j 1 (Harper + Hunspell)", ["-j", "1"]),
                              ("check -j %d (Harper + Hunspell)" % coeurs, ["-j", str(coeurs)])]:
            duree, sortie, pic = chrono([o.programme, "check", "--lang", "en_US", *args, *o.fichiers])
            print("%-36s %.2f s  ratio %.2f  (%d findings)  peak %.0f MB"
                  % (libelle + ":", duree, duree / seule, sortie.count(b"\n"), pic))


if __name__ == "__main__":
    main()
