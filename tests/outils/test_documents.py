#!/usr/bin/env python3
"""Documents split into files, end to end with the real Hunspell: `check` on a
root reaches every file LaTeX reads and reports each finding at its own file,
line and column; a part checked alone is read with its root's language and
macros; missing, cyclic and outside inputs are warnings; `--list-inputs`."""
import json
import os
import shutil
import subprocess
import tempfile
import unittest

PROGRAMME = os.environ.get("FILTRE_LATEX", "filtre-latex")
DOCUMENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "documents")


def dictionnaire_present(nom):
    return any(os.path.exists(os.path.join(d, nom + ".dic")) for d in ("/usr/share/hunspell", "/usr/share/myspell"))


def lance(*args, dossier=DOCUMENT):
    return subprocess.run([PROGRAMME, *args], capture_output=True, timeout=120, cwd=dossier)


def verifie(*args, dossier=DOCUMENT):
    """The run, and each finding as (file, line, column, the source it covers)."""
    r = lance("check", "-q", "--checker", "hunspell", "--format", "json", *args, dossier=dossier)
    trouvees = []
    for ligne in r.stdout.decode().splitlines():
        c = json.loads(ligne)
        with open(os.path.join(dossier, c["file"]), "rb") as f:
            source = f.read().decode("utf-8")
        # The source as UTF-16 code units: offsets and lengths are counted in them.
        unites = source.encode("utf-16-le")
        avant = unites[:2 * c["offset"]].decode("utf-16-le")
        # line and column agree with the offset, in the file the finding names
        assert (c["line"], c["column"]) == (avant.count("\n") + 1, len(avant) - avant.rfind("\n")), c
        couvert = unites[2 * c["offset"]:2 * (c["offset"] + c["length"])].decode("utf-16-le")
        trouvees.append((c["file"], c["line"], c["column"], couvert))
    return r, trouvees


# Every file the root reaches, in the order LaTeX reads them, with its planted
# error; chapters/three.tex (left out by \includeonly) and
# chapters/commented.tex (input in a comment and a comment environment) have
# one that must never show.
RACINE = [
    ("chapters/one.tex", 1, 20, "speling"),
    ("chapters/one.tex", 2, 25, "\\wrongword"),  # the root's macro, written as its text
    ("chapters/loop.tex", 1, 10, "bakc"),
    ("chapters/two.tex", 2, 5, "secnd"),
    ("appendix/appendix.tex", 3, 5, "appendx"),  # \subfile
    ("appendix/figure.tex", 1, 3, "figur"),      # input from the subfile's own folder
    ("parts/part.tex", 1, 16, "erorr"),          # \import{parts/}{part}
    ("parts/section.tex", 1, 1, "Sectoin"),      # input from the imported folder
    ("parts/sub/detail.tex", 1, 1, "Detial"),    # \subimport{sub/}{detail}
]


@unittest.skipUnless(dictionnaire_present("en_US") and dictionnaire_present("fr"),
                     "hunspell-fr and hunspell-en-us are not installed (tests/lancer.sh installs them)")
class Documents(unittest.TestCase):
    def test_racine_chaque_fichier_a_sa_place(self):
        r, trouvees = verifie("these.tex")
        self.assertEqual(trouvees, RACINE)
        self.assertEqual(r.returncode, 1)
        messages = r.stderr.decode().splitlines()
        self.assertEqual(messages, [
            "filtre-latex: warning: chapters/loop.tex:1:31: \\input{chapters/one}: a cycle: chapters/one.tex is "
            "already being read, not followed again",
            "filtre-latex: warning: these.tex:15:1: \\input{missing}: file not found (missing.tex), not checked",
        ])
        # The same from another folder: the paths are those of the root as given.
        r, depuis = verifie(os.path.join("..", "these.tex"), dossier=os.path.join(DOCUMENT, "chapters"))
        self.assertEqual(depuis, [(os.path.join("..", t[0]),) + t[1:] for t in RACINE])

    def test_partie_seule_avec_sa_racine(self):
        cas = [
            # found by looking up to the project's folder: the root's language, its macro
            (["chapters/one.tex"], RACINE[0:3]),
            (["chapters/two.tex"], RACINE[3:4]),                # % !TeX root
            (["appendix/appendix.tex"], RACINE[4:6]),           # \documentclass[../these.tex]{subfiles}
            (["--root", "these.tex", "parts/part.tex"], RACINE[6:9]),
            (["chapters/two.tex", "these.tex"], RACINE[3:4] + RACINE[0:3] + RACINE[4:]),  # each file once
        ]
        for args, attendues in cas:
            with self.subTest(args=args):
                r, trouvees = verifie(*args)
                self.assertEqual(trouvees, attendues)
                self.assertEqual(r.returncode, 1)

    def test_partie_avec_les_sigles_de_sa_racine(self):
        # The acronyms the root defines are shown in the chapter, found or given; alone, the stand-in.
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "racine.tex"), "w", encoding="utf-8") as f:
                f.write("\\documentclass{article}\n\\newacronym{ue}{UE}{Union}\n"
                        "\\begin{document}\n\\input{chapitre}\n\\end{document}\n")
            with open(os.path.join(d, "chapitre.tex"), "w", encoding="utf-8") as f:
                f.write("Le vote de \\gls{ue}, de \\acrlong{ue} et de \\gls{autre}.\n")
            for args, attendu in [([], "UE, de Union et de ABC"), (["--root", "racine.tex"], "UE, de Union et de ABC"),
                                  (["--no-root"], "ABC, de ABC et de ABC")]:
                with self.subTest(args=args):
                    r = lance("check", "--print-prose", *args, "chapitre.tex", dossier=d)
                    self.assertEqual(r.stdout.decode(), "fr\tLe vote de %s.\n" % attendu)

    def test_sans_racine_ni_macro_ni_langue(self):
        # Alone, the chapter is French by default and \wrongword is unknown: hidden.
        r, trouvees = verifie("--no-root", "chapters/one.tex")
        self.assertNotIn(RACINE[1], trouvees)
        self.assertIn(("chapters/one.tex", 1, 1, "This"), trouvees)
        self.assertEqual(r.stderr, b"")  # its input is not followed: no cycle
        r, trouvees = verifie("--no-root", "--lang", "en_US", "chapters/one.tex")
        self.assertEqual(trouvees, RACINE[0:1])

    def test_liste_des_fichiers(self):
        r = lance("--list-inputs", "these.tex")
        self.assertEqual(r.returncode, 0)
        attendus = ["these.tex"] + list(dict.fromkeys(t[0] for t in RACINE))
        self.assertEqual(r.stdout.decode().splitlines(), attendus)
        self.assertEqual(len(r.stderr.decode().splitlines()), 2)  # the cycle, the missing file
        self.assertEqual(lance("--list-inputs", "absent.tex").returncode, 1)
        # The filter itself reads one file, inputs untouched, same length.
        r = lance("--format", "json", "these.tex")
        with open(os.path.join(DOCUMENT, "these.tex"), encoding="utf-8") as f:
            self.assertEqual(json.loads(r.stdout)["length"], len(f.read()))


@unittest.skipUnless(dictionnaire_present("en_US"), "hunspell-en-us is not installed (tests/lancer.sh installs it)")
class EntreesAbsentes(unittest.TestCase):
    def setUp(self):
        self.dossier = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dossier)
        os.mkdir(os.path.join(self.dossier, "doc"))
        self.ecris("doc/main.tex", "\\documentclass{article}\n\\usepackage[english]{babel}\n\\begin{document}\n"
                   "All good.\n\\input{absent}\n\\input{../outside}\n\\end{document}\n")
        self.ecris("outside.tex", "An outsidde file.\n")

    def ecris(self, nom, texte):
        with open(os.path.join(self.dossier, nom), "w", encoding="utf-8") as f:
            f.write(texte)

    def test_avertissements_et_code_de_sortie(self):
        r, trouvees = verifie("doc/main.tex", dossier=self.dossier)
        self.assertEqual((r.returncode, trouvees), (0, []))  # the warnings leave the status of a clean run
        self.assertEqual(r.stderr.decode().splitlines(), [
            "filtre-latex: warning: doc/main.tex:5:1: \\input{absent}: file not found (doc/absent.tex), not checked",
            "filtre-latex: warning: doc/main.tex:6:1: \\input{../outside}: outside.tex is outside the root's folder, "
            "not followed (--follow-outside)",
        ])
        r, trouvees = verifie("--follow-outside", "doc/main.tex", dossier=self.dossier)
        self.assertEqual((r.returncode, trouvees), (1, [("outside.tex", 1, 4, "outsidde")]))


if __name__ == "__main__":
    unittest.main()
