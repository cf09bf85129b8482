#!/usr/bin/env python3
"""End-to-end tests of `filtre-latex check` across languages, with the real
checkers: Harper on English (planted errors at exact lines and columns, its
dialects, its workers), and the checker chosen for each language."""
import os
import re
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_verification import (ICI, Positions, constatations, couvert, dictionnaire_present, lance,  # noqa: E402
                               resume, source_utf16)

RACINE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GRAMMAIRE_EN = os.path.join(ICI, "grammaire_en.tex")


def harper_present():
    modules = os.path.join(RACINE, "outils", "verification", "harper", "node_modules", "harper.js")
    return bool(shutil.which("node") or shutil.which("nodejs")) and os.path.isdir(modules)


SANS_HARPER = "Node or harper.js is missing (tests/lancer.sh installs them: npm ci in outils/verification/harper)"


def fichier(texte, suffixe=".tex"):
    with tempfile.NamedTemporaryFile("w", suffix=suffixe, delete=False, encoding="utf-8") as f:
        f.write(texte)
    return f.name


@unittest.skipUnless(harper_present(), SANS_HARPER)
@unittest.skipUnless(dictionnaire_present("en_US") and dictionnaire_present("en_GB"),
                     "hunspell-en-us and hunspell-en-gb are not installed (tests/lancer.sh installs them)")
class Harper(unittest.TestCase, Positions):
    ATTENDUES = [
        (5, 13, "the the", "harper/Repetition"),
        (5, 49, "have", "harper/Agreement"),
        (6, 11, "recieved", "harper/Spelling"),   # inside \emph{…}; Hunspell's finding on it is the same one
        (7, 54, "has", "harper/Agreement"),       # right after a footnote
        (8, 50, "go", "harper/Agreement"),        # after 𝒜, outside the BMP: one column, two code units
    ]

    def resume(self, chemin, liste):
        source = source_utf16(chemin)
        return [(c["line"], c["column"], couvert(source, c), c["checker"] + "/" + c["rule"]) for c in liste]

    def test_erreurs_plantees_a_leur_place(self):
        r, liste = constatations(GRAMMAIRE_EN)
        self.assertEqual(r.returncode, 1, r.stderr)
        # Nothing on standard error but the summary of a long run.
        self.assertEqual([l for l in r.stderr.splitlines() if not re.match(rb"filtre-latex: check: 1 file, ", l)], [])
        self.assertEqual(self.resume(GRAMMAIRE_EN, liste), self.ATTENDUES)
        self.verifie_positions(GRAMMAIRE_EN, liste)
        self.assertEqual(liste[2]["suggestions"][0], "received")
        # Harper alone, on one worker or three: the same findings.
        for j in ("1", "3"):
            _, seul = constatations("--checker", "harper", "-j", j, GRAMMAIRE_EN)
            self.assertEqual(self.resume(GRAMMAIRE_EN, seul), self.ATTENDUES, j)

    def test_disable_des_genres_de_harper(self):
        for forme in ("Agreement", "harper/Agreement"):
            _, liste = constatations("--disable", forme, GRAMMAIRE_EN)
            self.assertEqual(self.resume(GRAMMAIRE_EN, liste),
                             [a for a in self.ATTENDUES if a[3] != "harper/Agreement"], forme)
        # Harper's spelling finding off, Hunspell's on the same word stays.
        _, liste = constatations("--disable", "harper/Spelling", GRAMMAIRE_EN)
        self.assertIn((6, 11, "recieved", "hunspell/spelling"), self.resume(GRAMMAIRE_EN, liste))

    def test_dialecte_de_babel(self):
        # american, british: Harper's dialect and Hunspell's dictionary.
        texte = "\\documentclass{article}\n\\usepackage[%s]{babel}\n\\begin{document}\nThe color of the colour.\n\\end{document}\n"
        for option, signale in (("american", "colour"), ("british", "color"), ("UKenglish", "color")):
            chemin = fichier(texte % option)
            self.addCleanup(os.unlink, chemin)
            for verificateur in ("harper", "hunspell"):
                _, liste = constatations("--checker", verificateur, chemin)
                self.assertEqual([couvert(source_utf16(chemin), c) for c in liste if c["rule"] in ("Spelling", "spelling")],
                                 [signale], (option, verificateur))

    def test_travailleur_qui_meurt_est_relance(self):
        # The first worker stops at its first request: that paragraph is
        # said not checked, the one started in its place checks the others.
        # One that stops at every request stops the check.
        dossier = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, dossier)
        debut = ("import fs from 'node:fs';\n"
                 "const rl = (await import('node:readline')).createInterface({input: process.stdin});\n"
                 "console.log(JSON.stringify({ready: true}));\n")
        cas = {
            "une_fois": (debut + "const premier = !fs.existsSync(%r);\nfs.writeFileSync(%r, '');\n"
                         "for await (const l of rl) { if (premier) process.exit(0); "
                         "console.log(JSON.stringify({findings: []})); }\n"
                         % (os.path.join(dossier, "vu"), os.path.join(dossier, "vu")), 1, b"paragraph not checked"),
            "toujours": (debut + "for await (const l of rl) process.exit(0);\n", 1, b"the check stops here"),
        }
        for nom, (programme, code, message) in cas.items():
            script = fichier(programme, ".mjs")
            self.addCleanup(os.unlink, script)
            r = lance("--checker", "harper", "-j", "1", GRAMMAIRE_EN,
                      env=dict(os.environ, FILTRE_LATEX_HARPER_WORKER=script))
            self.assertEqual(r.returncode, 3, (nom, r.stderr))
            self.assertEqual(r.stderr.count(message), code, (nom, r.stderr))

    @unittest.skipUnless(dictionnaire_present("fr"), "hunspell-fr is not installed (tests/lancer.sh installs it)")
    def test_une_citation_ne_demarre_pas_harper(self):
        # An English quotation inside a French sentence goes to Hunspell
        # alone: Harper is not even started. An English paragraph starts it.
        dossier = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, dossier)
        marque = os.path.join(dossier, "demarre")
        script = fichier("import fs from 'node:fs';\nfs.writeFileSync(%r, '');\n"
                         "const rl = (await import('node:readline')).createInterface({input: process.stdin});\n"
                         "console.log(JSON.stringify({ready: true}));\n"
                         "for await (const l of rl) console.log(JSON.stringify({findings: []}));\n" % marque, ".mjs")
        self.addCleanup(os.unlink, script)
        debut = "\\documentclass{article}\n\\usepackage[english,french]{babel}\n\\begin{document}\n"
        for corps, demarre in [("Il a dit \\foreignlanguage{english}{my frend} hier.\n", False),
                               ("\\begin{otherlanguage}{english}It is my frend.\\end{otherlanguage}\n", True)]:
            chemin = fichier(debut + corps + "\\end{document}\n")
            self.addCleanup(os.unlink, chemin)
            r, liste = constatations(chemin, env=dict(os.environ, FILTRE_LATEX_HARPER_WORKER=script))
            self.assertEqual([couvert(source_utf16(chemin), c) for c in liste], ["frend"], r.stderr)
            self.assertEqual(os.path.exists(marque), demarre, corps)

    def test_harper_absent(self):
        # Named: its own error, exit status 3. By default: Hunspell alone, said once.
        env = dict(os.environ, FILTRE_LATEX_HARPER_DIR="/nonexistent")
        r = lance("--checker", "harper", GRAMMAIRE_EN, env=env)
        self.assertEqual(r.returncode, 3)
        self.assertIn(b"npm ci", r.stderr)
        r, liste = constatations(GRAMMAIRE_EN, env=env)
        self.assertEqual({c["checker"] for c in liste}, {"hunspell"})
        self.assertEqual(r.stderr.count(b"Hunspell only"), 1, r.stderr)


@unittest.skipUnless(dictionnaire_present("en_US"), "hunspell-en-us is not installed (tests/lancer.sh installs it)")
class Adresses(unittest.TestCase):
    """URLs, e-mail addresses, paths and identifiers left visible are not
    words: nothing in them is reported, the misspelled word after them is."""
    TEXTE = ("\\documentclass{article}\n\\usepackage[american]{babel}\n\\begin{document}\n"
             "See https://search.worldcat.org/title/abcdefgh or www.exampel.org/xyzzy, write to jdoe@exampel.org,\n"
             "open ~/docs/notez.txt, outils/verificaton/paragrafes.cpp or reportt.pdf, and read my\\_snake\\_casse\n"
             "and std::vectr here; and/or the wrod.\n\\end{document}\n")

    def test_rien_dans_les_adresses(self):
        chemin = fichier(self.TEXTE)
        self.addCleanup(os.unlink, chemin)
        verificateurs = ["hunspell"] + (["harper"] if harper_present() else [])
        for verificateur in verificateurs:
            for vocabulaire in ("default", "none"):
                r, liste = constatations("--checker", verificateur, "--vocabulary", vocabulaire, chemin)
                self.assertEqual([(c["line"], c["column"], couvert(source_utf16(chemin), c)) for c in liste],
                                 [(6, 33, "wrod")], (verificateur, vocabulaire, r.stderr))


def grammalecte_present():
    import subprocess
    return subprocess.run(["/usr/bin/python3", "-c", "import grammalecte"], capture_output=True).returncode == 0


@unittest.skipUnless(grammalecte_present(), "python3-grammalecte is not installed (tests/lancer.sh installs it)")
class EspacementDeBabel(unittest.TestCase):
    """babel's French puts the no-break spaces before : ; ! ? itself, and
    inside « » typed as characters when told to (og and fg): Grammalecte's
    rules for them are off where it does, on elsewhere or when the document
    switches that spacing off."""
    CORPS = "\\begin{document}\nIl a dit : « oui » ; puis il est parti ! Pourquoi ? Voici: rien.\n\\end{document}\n"
    GUILLEMETS = {"nbsp_après_chevrons_ouvrants", "nbsp_avant_chevrons_fermants1"}
    TOUTES = {"nbsp_avant_deux_points", "nbsp_avant_double_ponctuation"} | GUILLEMETS

    def regles(self, preambule, *args):
        chemin = fichier("\\documentclass{article}\n" + preambule + self.CORPS)
        self.addCleanup(os.unlink, chemin)
        r, liste = constatations("--checker", "grammalecte", "--lang", "fr", *args, chemin)
        self.assertIn(r.returncode, (0, 1), r.stderr)
        return {c["rule"] for c in liste}

    def test_avec_et_sans_l_espacement(self):
        g = self.GUILLEMETS
        cas = [
            ("", set(), self.TOUTES),
            ("\\usepackage[french]{babel}\n", set(), g),
            ("\\usepackage[french]{babel}\n\\frenchsetup{og=«, fg=»}\n", set(), set()),
            ("\\usepackage[english,main=french]{babel}\n", set(), g),
            ("\\usepackage[english,french]{babel}\n", set(), g),
            ("\\usepackage{polyglossia}\n\\setmainlanguage{french}\n", set(), g),
            ("\\usepackage[french]{babel}\n% \\frenchsetup{AutoSpacePunctuation=false}\n", set(), g),
            ("\\usepackage[french]{babel}\n\\frenchsetup{og=«, AutoSpacePunctuation = false}\n", set(), self.TOUTES),
            ("\\usepackage[french]{babel}\n\\NoAutoSpacing\n", set(), self.TOUTES),
            ("\\usepackage[french]{babel}\n\\newcommand\\url[1]{{\\NoAutoSpacing #1}}\n", set(), g),
            ("\\usepackage{polyglossia}\n\\setmainlanguage[autospacepunctuation=false]{french}\n", set(), self.TOUTES),
            ("\\usepackage[french]{babel}\n", {"nbsp_avant_deux_points"}, {"nbsp_avant_deux_points"} | g),
            ("\\usepackage[french]{babel}\n\\frenchsetup{og=«, fg=»}\n", {"grammalecte/nbsp_après_chevrons_ouvrants"},
             {"nbsp_après_chevrons_ouvrants"}),
        ]
        for preambule, activees, attendues in cas:
            args = [a for r in activees for a in ("--enable", r)]
            self.assertEqual(self.regles(preambule, *args) & self.TOUTES, attendues, (preambule, activees))


@unittest.skipUnless(dictionnaire_present("fr") and dictionnaire_present("en_US"),
                     "hunspell-fr and hunspell-en-us are not installed (tests/lancer.sh installs them)")
class Devine(unittest.TestCase):
    """A document that names no language: its prose tells, and check says
    what it guessed; --lang sets it."""
    ANGLAIS = "The weathr is fine today, and the children are playing in the park with their dog.\n"
    FRANCAIS = "Le tempps est beau aujourd'hui, et les enfants jouent dans le parc avec le chien.\n"

    def test_langue_devinee(self):
        cas = [
            (self.ANGLAIS, [], "weathr", b"English guessed"),
            (self.FRANCAIS, [], "tempps", b"French guessed"),
            (self.ANGLAIS, ["--lang", "en_US"], "weathr", b""),
            ("Bonjour.\n", [], "", b""),  # too short to tell: French, said nowhere
        ]
        for texte, args, mot, message in cas:
            chemin = fichier(texte)
            self.addCleanup(os.unlink, chemin)
            r, liste = constatations("--checker", "hunspell", *args, chemin)
            self.assertEqual([couvert(source_utf16(chemin), c) for c in liste], [mot] if mot else [], (texte, args))
            self.assertEqual(r.stderr.count(b"guessed"), 1 if message else 0, r.stderr)
            self.assertIn(message, r.stderr)


MELANGE = os.path.join(ICI, "melange_fr_en.tex")


@unittest.skipUnless(harper_present(), SANS_HARPER)
@unittest.skipUnless(grammalecte_present(), "python3-grammalecte is not installed (tests/lancer.sh installs it)")
@unittest.skipUnless(dictionnaire_present("fr") and dictionnaire_present("en_US"),
                     "hunspell-fr and hunspell-en-us are not installed (tests/lancer.sh installs them)")
class Melange(unittest.TestCase, Positions):
    """A French document with an English abstract (otherlanguage), an English
    quotation (\\foreignlanguage) and an English sentence (\\selectlanguage
    in a group): each stretch checked in its language."""

    def resume(self, liste):
        source = source_utf16(MELANGE)
        return [(c["line"], c["column"], couvert(source, c), c["checker"]) for c in liste]

    def test_chaque_passage_dans_sa_langue(self):
        r, liste = constatations(MELANGE)
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertEqual(self.resume(liste), [
            (5, 40, "the the", "harper"),
            (9, 73, "playrs", "hunspell"),   # a quotation inside a French sentence: spelling only
            (9, 89, "chat", "grammalecte"),  # the French sentence goes on after it
            (11, 31, "weathr", "harper"),    # \\selectlanguage until the end of its group
            (12, 22, "écolle", "grammalecte"),
        ])
        self.verifie_positions(MELANGE, liste)
        self.assertEqual([c["language"] for c in liste], ["en_US", "en_US", "fr", "en_US", "fr"])
        # German has no dictionary here: said once, with the package.
        if not dictionnaire_present("de_DE"):
            self.assertEqual(r.stderr.count(b"hunspell-de-de"), 1, r.stderr)
        # No English word reported as French, whatever the checker.
        _, liste = constatations("--checker", "hunspell", MELANGE)
        self.assertEqual([m for _, _, m, _ in self.resume(liste)], ["playrs", "weathr", "écolle"])


if __name__ == "__main__":
    unittest.main()
