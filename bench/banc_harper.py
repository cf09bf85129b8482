#!/usr/bin/env python3
"""Bench of `filtre-latex check` on English: the time of check with Harper on
English LaTeX files, against the time Harper alone (harper.js in Node, the
same version) takes on the prose that check extracts from them (one run
each, same machine).

Usage: bench/banc_harper.py PROGRAM FILE.tex... [--node node]
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from banc_verification import chrono  # noqa: E402

HARPER = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "outils", "verification", "harper")

SEULE = """
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
const racine = join(process.argv[2], 'node_modules', 'harper.js', 'dist');
const harper = await import(pathToFileURL(join(racine, 'index.js')).href);
const { binary } = await import(pathToFileURL(join(racine, 'binary.js')).href);
const linter = new harper.LocalLinter({ binary, dialect: harper.Dialect.American });
await linter.setup();
let n = 0;
for (const ligne of readFileSync(process.argv[3], 'utf8').split('\\n'))
  if (ligne) n += (await linter.lint(ligne, { language: 'plaintext' })).length;
console.log(n);
"""


def main():
    a = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    a.add_argument("programme")
    a.add_argument("fichiers", nargs="+")
    a.add_argument("--node", default="node")
    o = a.parse_args()
    with tempfile.TemporaryDirectory() as dossier:
        prose = os.path.join(dossier, "prose.txt")
        script = os.path.join(dossier, "seule.mjs")
        _, texte = chrono([o.programme, "check", "--lang", "en_US", "--print-prose", *o.fichiers])
        texte = b"".join(l.split(b"\t", 1)[-1] for l in texte.splitlines(keepends=True))  # without the languages
        with open(prose, "wb") as f:
            f.write(texte)
        with open(script, "w") as f:
            f.write(SEULE)
        print("%d files, %d bytes of LaTeX, %d paragraphs, %d bytes of prose"
              % (len(o.fichiers), sum(os.path.getsize(f) for f in o.fichiers), texte.count(b"\n"), len(texte)))
        seule, sortie = chrono([o.node, script, HARPER, prose])
        print("Harper alone on the extracted prose: %.2f s  (%s findings)" % (seule, sortie.decode().strip()))
        coeurs = min(8, os.cpu_count() or 1)
        for libelle, args in [("check --checker harper -j 1", ["--checker", "harper", "-j", "1"]),
                              ("check -j 1 (Harper + Hunspell)", ["-j", "1"]),
                              ("check -j %d (Harper + Hunspell)" % coeurs, ["-j", str(coeurs)])]:
            duree, sortie = chrono([o.programme, "check", "--lang", "en_US", *args, *o.fichiers])
            print("%-36s %.2f s  ratio %.2f  (%d findings)" % (libelle + ":", duree, duree / seule, sortie.count(b"\n")))


if __name__ == "__main__":
    main()
