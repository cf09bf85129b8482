#!/usr/bin/env python3
"""The bundled accents and letters against Unicode: every composition is what
NFC makes of the base letter and the accent's mark, no base letter is left
out, and the file is what its generator writes today. Then the program
against an independent reader of LaTeX (pandoc) on every accent command and
letter, bare, braced and spaced."""
import io
import json
import os
import subprocess
import sys
import tomllib
import unicodedata
import unittest

RACINE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
FICHIER = os.path.join(RACINE, "vocabulaire", "accents.toml")
GENERATEUR = os.path.join(RACINE, "vocabulaire", "accents.py")


def lis():
    with open(FICHIER, "rb") as f:
        return tomllib.load(f)["command"]


class Accents(unittest.TestCase):
    def test_chaque_composition_est_celle_de_nfc(self):
        lignes = lis()
        accents = {n: r for n, r in lignes.items() if "accent" in r}
        self.assertEqual(len(accents), 15)
        for nom, ligne in accents.items():
            marque = ligne["accent"]
            self.assertEqual(unicodedata.category(marque), "Mn", nom)
            paires = ligne["compose"].split()
            self.assertGreater(len(paires), 1, nom)
            for paire in paires:
                base, compose = paire
                self.assertEqual(unicodedata.normalize("NFC", base + marque), compose, (nom, paire))
                self.assertEqual(unicodedata.normalize("NFD", compose),
                                 unicodedata.normalize("NFD", base) + marque, (nom, paire))
            # No ASCII base with a precomposed letter is missing.
            avec = {p[0] for p in paires}
            for c in map(chr, [*range(0x41, 0x5B), *range(0x61, 0x7B)]):
                if len(unicodedata.normalize("NFC", c + marque)) == 1:
                    self.assertIn(c, avec, (nom, c))

    def test_les_lettres_sont_des_lettres(self):
        lettres = {n: r["replacement"] for n, r in lis().items() if r.get("letter")}
        for nom, texte in lettres.items():
            self.assertTrue(all(unicodedata.category(c).startswith("L") for c in texte), nom)
            self.assertLessEqual(len(texte.encode("utf-16-le")) // 2, 1 + len(nom), nom)
        self.assertEqual((lettres["o"], lettres["O"], lettres["aa"], lettres["l"], lettres["ss"]),
                         ("ø", "Ø", "å", "ł", "ß"))
        self.assertEqual(lettres["SS"], "SS")

    def test_le_fichier_est_celui_du_generateur(self):
        r = subprocess.run([sys.executable, GENERATEUR], capture_output=True, check=True)
        with open(FICHIER, "rb") as f:
            self.assertEqual(r.stdout, f.read(), "run vocabulaire/accents.py > vocabulaire/accents.toml")


def FormesAccentuees():
    bases = "aeiouycnsgzrAEIOUYCNSGZR"
    formes = []
    for a in "'`^\"~=.":
        for b in bases:
            formes += [f"\\{a}{b}", f"\\{a}{{{b}}}"]
    for a in "uvHckrbd":
        for b in bases:
            formes += [f"\\{a}{{{b}}}", f"\\{a} {b}"]
    lettres = ["aa", "AA", "ae", "AE", "o", "O", "l", "L", "ss", "oe", "OE", "i", "j"]
    return formes + [f"\\{l}{{}}" for l in lettres] + [f"\\{l} x" for l in lettres]


class CommePandoc(unittest.TestCase):
    """One document of all the forms, each in a paragraph between two x,
    read by both; the visible text of each paragraph compared after NFC."""

    # LaTeX prints ï for \"{\i}: the dot of the dotless i goes under the
    # accent, where pandoc keeps ı and adds the mark.
    ECARTS = {"\\\"{\\i}": ("ï", "ı̈"), "\\'{\\i}": ("í", "ı́")}

    def test_les_memes_lettres(self):
        formes = FormesAccentuees() + list(self.ECARTS)
        source = "".join(f"x{f}x\n\n" for f in formes)
        r = subprocess.run([os.environ["FILTRE_LATEX"], "--format", "json", "-"], input=source.encode(),
                           capture_output=True, check=True)
        texte = json.loads(r.stdout)["text"]
        nous, debut = [], 0
        for f in formes:
            fin = debut + len(f) + 2
            nous.append(unicodedata.normalize("NFC", texte[debut:fin].replace("\x07", "")))
            debut = fin + 2
        r = subprocess.run(["pandoc", "-f", "latex", "-t", "plain", "--wrap=none"], input=source.encode(),
                           capture_output=True, check=True)
        eux = [unicodedata.normalize("NFC", p.strip()) for p in r.stdout.decode().split("\n\n") if p.strip()]
        self.assertEqual(len(eux), len(formes))
        for f, n, e in zip(formes, nous, eux):
            if f in self.ECARTS:
                self.assertEqual((n, e), tuple(f"x{c}x" for c in self.ECARTS[f]), f)
            else:
                self.assertEqual(n, e, f)


if __name__ == "__main__":
    unittest.main()
