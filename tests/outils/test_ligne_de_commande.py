#!/usr/bin/env python3
"""End-to-end tests of the filtre-latex command: formats, files, errors, exit codes."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

PROGRAMME = os.environ.get("FILTRE_LATEX", "filtre-latex")


def lance(*args, entree=b""):
    return subprocess.run([PROGRAMME, *args], input=entree, capture_output=True, timeout=60)


class Formats(unittest.TestCase):
    def test_json_exact(self):
        r = lance("--format", "json", "-", entree="\\emph{é}~x $y$".encode())
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(
            r.stdout.decode(),
            '{"file": "-", "length": 14, "text": "\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007é\\u0007\\u00a0x '
            '\\u0007y\\u0007", "styles": [[6, 7, 1], [12, 13, 16]]}\n'.replace("\\u00a0", "\u00a0"),
        )

    def test_json_echappe_guillemets_et_barres(self):
        r = lance("--format", "json", entree=b'a"b\\\\c\tx')
        doc = json.loads(r.stdout)
        self.assertEqual(doc["text"], 'a"b\x07\\c x')
        self.assertEqual(doc["length"], 8)

    def test_texte_sans_masques(self):
        r = lance(entree="Le \\emph{chat} co\\^ute 5~\\% % note\n".encode())
        self.assertEqual(r.returncode, 0)
        self.assertEqual(r.stdout.decode(), "Le chat coûte 5\u00a0%  ")

    def test_paire_de_surrogats(self):
        r = lance("--format", "json", entree="x\U0001F600".encode())
        self.assertEqual(json.loads(r.stdout)["text"], "x\U0001F600")
        self.assertEqual(json.loads(r.stdout)["length"], 3)


class Fichiers(unittest.TestCase):
    def setUp(self):
        self.dossier = tempfile.TemporaryDirectory()
        self.addCleanup(self.dossier.cleanup)

    def ecris(self, nom, octets):
        chemin = os.path.join(self.dossier.name, nom)
        with open(chemin, "wb") as f:
            f.write(octets)
        return chemin

    def test_plusieurs_fichiers_dans_l_ordre(self):
        a = self.ecris("a.tex", b"\\textbf{A}")
        b = self.ecris("b.tex", b"B")
        r = lance("--format", "json", a, b)
        lignes = r.stdout.decode().splitlines()
        self.assertEqual([json.loads(l)["file"] for l in lignes], [a, b])

    def test_utf8_invalide(self):
        bon = self.ecris("bon.tex", b"ok")
        mauvais = self.ecris("mauvais.tex", b"ab\xe9cd")
        r = lance("--format", "json", mauvais, bon)
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"mauvais.tex", r.stderr)
        self.assertIn(b"byte offset 2", r.stderr)
        lignes = r.stdout.decode().splitlines()
        self.assertEqual(len(lignes), 1)
        self.assertEqual(json.loads(lignes[0])["file"], bon)

    def test_fichier_absent_et_dossier(self):
        r = lance(os.path.join(self.dossier.name, "absent.tex"))
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"absent.tex", r.stderr)
        self.assertEqual(r.stdout, b"")
        r = lance(self.dossier.name)
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"directory", r.stderr)


class Usage(unittest.TestCase):
    def test_aide_et_version(self):
        self.assertEqual(lance("--help").returncode, 0)
        self.assertIn(b"--format", lance("--help").stdout)
        self.assertTrue(lance("--version").stdout.startswith(b"filtre-latex "))

    def test_erreurs_d_usage(self):
        self.assertEqual(lance("--format", "xml").returncode, 2)
        self.assertEqual(lance("--inconnu").returncode, 2)
        self.assertEqual(lance("--format").returncode, 2)

    def test_ecriture_impossible(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        with open("/dev/full", "wb") as plein:
            r = subprocess.run([PROGRAMME, "-"], input=b"x" * 100000, stdout=plein, stderr=subprocess.PIPE)
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"error writing", r.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=1)
