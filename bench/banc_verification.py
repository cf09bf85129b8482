#!/usr/bin/env python3
"""Bench of `filtre-latex check`: the time of check on a generated French
document of about 100 pages, against the time Grammalecte alone takes on the
prose that check extracts from it (one run each, same machine).

Usage: bench/banc_verification.py PROGRAM [--pages N] [--python /usr/bin/python3]
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

PHRASES = [
    "Le \\emph{jardin} de la maison est tr\\`es agr\\'eable au printemps, quand les arbres fleurissent.",
    "Les enfants jouent souvent pr\\`es de la rivi\\`ere\\footnote{Voir la carte de la r\\'egion.} avec leurs amis.",
    "On mesure une hauteur $h \\approx 12$~m pour le plus grand ch\\^ene, selon \\cite{durand2019}.",
    "Cette \\'etude montre que la temp\\'erature moyenne a augment\\'e de deux degr\\'es en vingt ans.",
    "\\og Il faut prot\\'eger ces esp\\`eces \\fg{}, r\\'ep\\`ete la biologiste \\`a chaque r\\'eunion.",
    "Les r\\'esultats sont pr\\'esent\\'es dans le tableau suivant ; ils confirment nos hypoth\\`eses.",
    "La m\\'ethode repose sur des mesures r\\'ep\\'et\\'ees, faites chaque semaine par la m\\^eme \\'equipe.",
    "Nous remercions les habitants du village pour leur accueil et leur patience.",
    "Les oiseaux migrateurs reviennent en mars ; leur nombre varie fortement d'une ann\\'ee \\`a l'autre.",
    "Une erreur fr\\'equente consiste \\`a confondre les deux esp\\`eces, qui se ressemblent beaucoup.",
]
CARACTERES_PAR_PAGE = 2500


def document(pages):
    lignes = ["\\documentclass{article}", "\\usepackage[french]{babel}", "\\begin{document}"]
    taille, n = 0, 0
    while taille < pages * CARACTERES_PAR_PAGE:
        if n % 40 == 0:
            lignes.append("\\section{Partie %d}" % (n // 40 + 1))
        paragraphe = " ".join(PHRASES[(n + k * 3) % len(PHRASES)] for k in range(5))
        lignes += [paragraphe, ""]
        taille += len(paragraphe)
        n += 1
    lignes.append("\\end{document}")
    return "\n".join(lignes) + "\n"


SEULE = """
import sys, grammalecte
correcteur = grammalecte.GrammarChecker("fr")
n = 0
for ligne in open(sys.argv[1], encoding="utf-8"):
    grammaire, orthographe = correcteur.getParagraphErrors(ligne.rstrip("\\n"))
    n += len(list(grammaire)) + len(orthographe)
print(n)
"""


def chrono(commande):
    debut = time.perf_counter()
    r = subprocess.run(commande, capture_output=True)
    duree = time.perf_counter() - debut
    if r.returncode not in (0, 1):
        sys.exit("failed: %s\n%s" % (" ".join(commande), r.stderr.decode()))
    return duree, r.stdout


def main():
    a = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    a.add_argument("programme")
    a.add_argument("--pages", type=int, default=100)
    a.add_argument("--python", default="/usr/bin/python3")
    o = a.parse_args()
    with tempfile.TemporaryDirectory() as dossier:
        tex = os.path.join(dossier, "document.tex")
        prose = os.path.join(dossier, "prose.txt")
        with open(tex, "w", encoding="utf-8") as f:
            f.write(document(o.pages))
        _, texte = chrono([o.programme, "check", "--print-prose", tex])
        texte = b"".join(l.split(b"\t", 1)[-1] for l in texte.splitlines(keepends=True))  # without the languages
        with open(prose, "wb") as f:
            f.write(texte)
        print("document: %d pages, %d bytes of LaTeX, %d paragraphs, %d bytes of prose"
              % (o.pages, os.path.getsize(tex), texte.count(b"\n"), len(texte)))
        seule, _ = chrono([o.python, "-c", SEULE, prose])
        print("Grammalecte alone on the extracted prose: %.2f s" % seule)
        coeurs = os.cpu_count() or 1
        for libelle, args in [("check --checker grammalecte -j 1", ["--checker", "grammalecte", "-j", "1"]),
                              ("check -j 1 (Grammalecte + Hunspell)", ["-j", "1"]),
                              ("check -j %d (Grammalecte + Hunspell)" % coeurs, ["-j", str(coeurs)])]:
            duree, sortie = chrono([o.programme, "check", "--python", o.python, *args, tex])
            print("%-40s %.2f s  ratio %.2f  (%d findings)" % (libelle + ":", duree, duree / seule, sortie.count(b"\n")))


if __name__ == "__main__":
    main()
