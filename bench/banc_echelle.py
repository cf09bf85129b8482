#!/usr/bin/env python3
"""Bench of `filtre-latex check` where its own work grows with the input:
many findings on one long line and in one long paragraph (the mapping back
to lines and columns), and many distinct unknown words (their suggestions).

  line        a 2 MB line holding 62,500 unknown words (Hunspell), against
              the same text cut into short lines
  paragraph   a 5 MB paragraph with a finding every 250 characters, from a
              stand-in Grammalecte worker that answers at once, so that the
              time is check's own
  suggestions 10,000 distinct misspelt French words (Hunspell), -j 1 and -j N

Usage: bench/banc_echelle.py PROGRAM [--only line,paragraph,suggestions] [-j N]
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

# Answers every paragraph with a finding every 250 code points.
TRAVAILLEUR = r"""
import json, sys
print(json.dumps({"ready": True}), flush=True)
for ligne in sys.stdin:
    requete = json.loads(ligne)
    if "text" not in requete:
        print(json.dumps({"suggestions": []}), flush=True)
        continue
    n = len(requete["text"])
    constatations = [{"start": k, "end": k + 3, "rule": "banc", "message": "m", "suggestions": []}
                     for k in range(0, n - 3, 250)]
    print(json.dumps({"findings": constatations}), flush=True)
"""


def chrono(commande, env=None):
    debut = time.perf_counter()
    r = subprocess.run(commande, capture_output=True, env=env)
    duree = time.perf_counter() - debut
    if r.returncode not in (0, 1):
        sys.exit("failed (%d): %s\n%s" % (r.returncode, " ".join(commande), r.stderr.decode()[-2000:]))
    return duree, r.stdout.count(b"\n")


def ecris(dossier, nom, texte):
    chemin = os.path.join(dossier, nom)
    with open(chemin, "w", encoding="utf-8") as f:
        f.write(texte)
    return chemin


def mots_mal_ecrits(n):
    """n distinct words of the French dictionary, two neighbouring letters swapped."""
    mots = set()
    with open("/usr/share/hunspell/fr.dic", encoding="utf-8") as f:
        next(f)
        for ligne in f:
            mot = ligne.split("/")[0].split()[0] if ligne.strip() else ""
            if len(mot) >= 6 and mot.isalpha() and mot.islower():
                mots.add(mot)
    hasard = random.Random(0)
    faux = set()
    for mot in sorted(mots):
        i = hasard.randrange(1, len(mot) - 2)
        autre = mot[:i] + mot[i + 1] + mot[i] + mot[i + 2:]
        if autre not in mots:
            faux.add(autre)
    return hasard.sample(sorted(faux), n)


def main():
    a = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    a.add_argument("programme")
    a.add_argument("--only", default="line,paragraph,suggestions")
    a.add_argument("-j", type=int, default=min(8, os.cpu_count() or 1))
    o = a.parse_args()
    quoi = o.only.split(",")
    with tempfile.TemporaryDirectory() as dossier:
        if "line" in quoi:
            phrase = "le chat dort sur le lit zorglub "  # 32 characters, one unknown word
            longue = ecris(dossier, "ligne.tex", phrase * 62500 + "\n")
            courtes = ecris(dossier, "lignes.tex", (phrase + "\n") * 62500)
            for libelle, chemin in (("one 2 MB line", longue), ("62,500 short lines", courtes)):
                duree, n = chrono([o.programme, "check", "--checker", "hunspell", "--lang", "fr", chemin])
                print("%-40s %8.2f s  (%d findings)" % ("line: " + libelle + ":", duree, n))
        if "paragraph" in quoi:
            travailleur = ecris(dossier, "travailleur.py", TRAVAILLEUR)
            mots = "le chat dort sur le lit de la maison depuis ce matin ".split()
            texte = "\n".join(" ".join(mots[(i + k) % len(mots)] for k in range(12)) for i in range(100000))
            chemin = ecris(dossier, "paragraphe.tex", texte[:5 * 1024 * 1024] + "\n")
            env = dict(os.environ, FILTRE_LATEX_GRAMMALECTE_WORKER=travailleur)
            aide = subprocess.run([o.programme, "check", "--help"], capture_output=True).stdout
            delai = ["--timeout", "600"] if b"--timeout" in aide else []
            duree, n = chrono([o.programme, "check", "--checker", "grammalecte", "--python", sys.executable,
                               *delai, chemin], env=env)
            print("%-40s %8.2f s  (%d findings)" % ("paragraph: 5 MB, stand-in worker:", duree, n))
        if "suggestions" in quoi:
            mots = mots_mal_ecrits(10000)
            chemin = ecris(dossier, "mots.tex", "\n\n".join(" ".join(mots[i:i + 10]) for i in range(0, len(mots), 10)))
            for j in sorted({1, o.j}):
                duree, n = chrono([o.programme, "check", "--checker", "hunspell", "--lang", "fr", "-j", str(j), chemin])
                print("%-40s %8.2f s  (%d findings)" % ("suggestions: 10,000 words, -j %d:" % j, duree, n))


if __name__ == "__main__":
    main()
