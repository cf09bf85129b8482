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

    def test_harper_dans_le_fichier_de_projet(self):
        # checkers = "harper" as --checker harper; with hunspell, both.
        dossier = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, dossier)
        chemin = os.path.join(dossier, "grammaire_en.tex")
        shutil.copy(GRAMMAIRE_EN, chemin)
        projet = os.path.join(dossier, ".filtre-latex.toml")
        for valeur, verificateurs in (('"harper"', {"harper"}), ('["harper", "hunspell"]', {"harper", "hunspell"})):
            with open(projet, "w") as f:
                f.write("checkers = %s\n" % valeur)
            r, liste = constatations("--disable", "harper/Spelling", chemin)
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertEqual({c["checker"] for c in liste}, verificateurs, valeur)
        with open(projet, "w") as f:
            f.write('checkers = "harper"\nlanguage = "fr"\n')
        r = lance(chemin)
        self.assertEqual(r.returncode, 2)
        self.assertIn(b"Harper checks English only", r.stderr)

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

    # A French document with an English abstract and no babel; a short
    # English title inside a French sentence stays French (its words are
    # unknown French words: \\foreignlanguage would tell).
    MELANGE = ("Cette thèse étudie la croissance des levures dans les boulangeries, et nous montrons que la "
               "température est le facteur qui compte le plus pour les boulangers. Elle est aussi celle que nous "
               "pouvons régler le mieux dans un four, avec une sonde et un peu de soin.\n\n"
               "This thesis studies the growth of yeast in bakeries, and we show that the temperature is the "
               "factor that matters most; it is the one they can set with an ovn.\n\n"
               "Le livre The Art of Computer Programming est cité dans la bibliograpie de cette thèse.\n")

    def test_passage_dans_l_autre_langue(self):
        chemin = fichier(self.MELANGE)
        self.addCleanup(os.unlink, chemin)
        r, liste = constatations("--checker", "hunspell", chemin)
        self.assertEqual([(c["line"], c["column"], couvert(source_utf16(chemin), c), c["language"]) for c in liste], [
            (3, 155, "ovn", "en_US"),
            (5, 10, "The", "fr"), (5, 18, "of", "fr"), (5, 30, "Programming", "fr"),
            (5, 59, "bibliograpie", "fr"),
        ])
        self.assertIn(b"French guessed", r.stderr)
        self.assertIn(b":3: English guessed from the prose of 1 paragraph", r.stderr)
        # --lang: no guess, the abstract's words unknown French ones.
        r, liste = constatations("--checker", "hunspell", "--lang", "fr", chemin)
        self.assertNotIn(b"guessed", r.stderr)
        self.assertEqual({c["language"] for c in liste}, {"fr"})
        self.assertGreater(sum(c["line"] == 3 for c in liste), 10)
        # The languages as --print-prose shows them.
        r = lance("--print-prose", chemin)
        self.assertEqual([l.split("\t")[0] for l in r.stdout.decode().splitlines()], ["fr", "en_US", "fr"])
        # An English document with a French paragraph: the other way round.
        francais, abstract, _ = self.MELANGE.split("\n\n")
        anglais = fichier("\n\n".join([abstract, abstract, abstract, francais]) + "\n")
        self.addCleanup(os.unlink, anglais)
        r = lance("--print-prose", anglais)
        self.assertEqual([l.split("\t")[0] for l in r.stdout.decode().splitlines()], ["en_US"] * 3 + ["fr"], r.stderr)
        self.assertIn(b":7: French guessed from the prose of 1 paragraph", r.stderr)


MELANGE = os.path.join(ICI, "melange_fr_en.tex")


class ProseImprimee(unittest.TestCase):
    def test_chaque_paragraphe_apres_sa_langue(self):
        # LANGUAGE<TAB>PROSE, a line for each paragraph or piece of one.
        r = lance("--print-prose", MELANGE)
        self.assertEqual(r.returncode, 0, r.stderr)
        lignes = [l.split("\t", 1) for l in r.stdout.decode().splitlines()]
        # The quotation inside the French sentence leaves it whole, a
        # placeholder in its place, and is a piece of its own.
        self.assertEqual([l[0] for l in lignes], ["en_US", "fr", "en_US", "en_US", "fr", "de_DE"])
        self.assertEqual(lignes[1][1], "Le chat dort sur le canapé. Comme disait Shakespeare, 1, et les chat dorment.")
        self.assertEqual(lignes[2][1], "all the world is a stage, and all the men are playrs")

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


@unittest.skipUnless(harper_present(), SANS_HARPER)
@unittest.skipUnless(grammalecte_present(), "python3-grammalecte is not installed (tests/lancer.sh installs it)")
@unittest.skipUnless(dictionnaire_present("fr") and dictionnaire_present("en_US"),
                     "hunspell-fr and hunspell-en-us are not installed (tests/lancer.sh installs them)")
class PhrasesAvecTrous(unittest.TestCase, Positions):
    """A note's text is checked as a paragraph of its own, the sentence
    around it as one sentence without it; a short foreign stretch inside a
    sentence leaves that sentence whole, a placeholder in its place, and is
    spelled in its own language. Each case: a document's body, and its
    findings (line, column, text, checker); the sentences that run on
    across a note or a stretch give none at the join."""
    CAS = {
        "notes_fr": ("french", [
            "Les enfants\\footnote{Voir la page trois pour les détails.} joue dans le jardin.",
            "Le chat dort\\footnote{Il dort beaucoup, comme les chat.} sur le canapé du salon.",
            "Il est parti\\footnote{Voir plus bas.}, puis il est revenu avec une errreur.",
        ], [(4, 60, "joue", "grammalecte"), (5, 51, "chat", "grammalecte"), (6, 68, "errreur", "grammalecte")]),
        "notes_en": ("american", [
            "The pump was fast\\footnote{See the appendx for the the details.} and we has a quiet pump.",
            "It runs all day\\footnote{Mostly at night.} and it is cheap.",
        ], [(4, 36, "appendx", "harper"), (4, 48, "the the", "harper"), (4, 73, "has", "harper")]),
        "passages_fr": ("english,french", [
            "Les enfant disent \\foreignlanguage{english}{hello} à tout le monde.",
            "Il a lu \\foreignlanguage{english}{The Old Man and the Sea} hier soir.",
            "Nous avons vu un \\foreignlanguage{english}{happy endd} très réussi.",
            "Les \\foreignlanguage{english}{data scientists} sont nombreux ici, comme le \\textenglish{deadline}.",
        ], [(4, 5, "enfant", "grammalecte"), (6, 50, "endd", "hunspell")]),
        "passages_en": ("french,english", [
            "It was a \\foreignlanguage{french}{fait accompli} by then.",
            "She was the \\foreignlanguage{french}{enfant terrible} of the group, and everyone knew it.",
            "We are \\foreignlanguage{french}{très contentss} with the the results.",
        ], [(6, 38, "contentss", "hunspell"), (6, 54, "the the", "harper")]),
    }

    def test_notes_et_passages(self):
        for nom, (babel, lignes, attendues) in self.CAS.items():
            chemin = fichier("\\documentclass{article}\n\\usepackage[%s]{babel}\n\\begin{document}\n%s\n"
                             "\\end{document}\n" % (babel, "\n".join(lignes)))
            self.addCleanup(os.unlink, chemin)
            r, liste = constatations(chemin)
            source = source_utf16(chemin)
            self.assertEqual([(c["line"], c["column"], couvert(source, c), c["checker"]) for c in liste], attendues,
                             (nom, r.stderr))
            self.verifie_positions(chemin, liste)


@unittest.skipUnless(grammalecte_present(), "python3-grammalecte is not installed (tests/lancer.sh installs it)")
@unittest.skipUnless(dictionnaire_present("fr"), "hunspell-fr is not installed (tests/lancer.sh installs it)")
class MotsEntiers(unittest.TestCase):
    """Inclusive writing is one word for every checker, and roman numerals
    are not misspelt words: only the misspelt word is reported, whole and
    once; Grammalecte's findings on the writing itself stay."""
    FRANCAIS = ("\\documentclass{article}\n\\usepackage[french]{babel}\n\\begin{document}\n"
                "Les étudiant·e·s et les acteur·rices sont venu·e·s, tou·te·s, avec l’ami·e de ceux·celles-ci.\n"
                "Les étudiabt·e·s sont là.\n"
                "Au XIXe siècle, sous Louis XIV, au XIVᵉ, François Ier, (iv) et iii, page xii, mais Xiv.\n"
                "\\end{document}\n")
    ANGLAIS = ("\\documentclass{article}\n\\usepackage[american]{babel}\n\\begin{document}\n"
               "Chapter XIV, part iii, item (iv), Henry VIII's reign in the XIXth century, the MCMXCIV edition;\n"
               "but not the IIII one nor the vix.\n\\end{document}\n")

    def orthographe(self, texte, *args):
        chemin = fichier(texte)
        self.addCleanup(os.unlink, chemin)
        r, liste = constatations(*args, chemin)
        self.assertIn(r.returncode, (0, 1), r.stderr)
        source = source_utf16(chemin)
        return [(c["line"], c["column"], couvert(source, c), c["checker"]) for c in liste if c["rule"].lower() == "spelling"], \
            {c["rule"] for c in liste}

    def test_francais(self):
        # Hunspell judges a word of inclusive writing whole; Grammalecte
        # alone keeps its own findings on its pieces.
        cas = [
            ("all", [(5, 5, "étudiabt·e·s", "hunspell"), (6, 84, "Xiv", "grammalecte")]),
            ("hunspell", [(5, 5, "étudiabt·e·s", "hunspell"), (6, 84, "Xiv", "hunspell")]),
            ("grammalecte", [(4, 32, "rices", "grammalecte"), (4, 53, "tou", "grammalecte"),
                             (5, 5, "étudiabt", "grammalecte"), (6, 84, "Xiv", "grammalecte")]),
        ]
        for verificateur, attendues in cas:
            trouvees, regles = self.orthographe(self.FRANCAIS, "--checker", verificateur)
            self.assertEqual(trouvees, attendues, verificateur)
            if verificateur != "hunspell":  # its rules on inclusive writing and ordinals
                self.assertIn("eepi_écriture_épicène_pluriel_eur_divers", regles)

    @unittest.skipUnless(harper_present(), SANS_HARPER)
    @unittest.skipUnless(dictionnaire_present("en_US"), "hunspell-en-us is not installed")
    def test_anglais(self):
        for verificateur in ("all", "hunspell", "harper"):
            trouvees, _ = self.orthographe(self.ANGLAIS, "--checker", verificateur)
            self.assertEqual([m for _, _, m, _ in trouvees], ["IIII", "vix"], verificateur)


@unittest.skipUnless(grammalecte_present(), "python3-grammalecte is not installed (tests/lancer.sh installs it)")
class Listes(unittest.TestCase):
    """Each list item is a piece of its own: after its list's lead-in it
    may start with a small letter, and two items are not one run of text;
    an error inside an item is found, and a paragraph still wants its
    capital; a blank before an item's last comma is found (after a
    character beyond the BMP too), not one that hidden text stands
    between. Code and file names after a blank, and a letter's ordinal,
    draw nothing."""
    TEXTE = ("\\documentclass{article}\n\\usepackage[french]{babel}\n\\begin{document}\n"
             "Les règles de ce document sont :\n\\begin{enumerate}\n"
             "\\item les formats acceptés sont petits. Ils sont beaux ;\n"
             "\\item les formats sont petit ;\n"
             "\\item le premier nœud ,\n\\item le second \\enquote{$x$}.\n\\item la lettre 𝒜 ,\n"
             "\\item[--] \\emph{nom}\n\\item \\emph{nom}, \\emph{prénom} ;\n"
             "\\item le le chat dort.\n\\end{enumerate}\n"
             "on lance \\texttt{pdflatex} : option \\texttt{-shell-escape} du fichier \\emph{.tex}, le i\\ieme{} label."
             " Il dort.\n\\end{document}\n")

    def trouvees(self, texte, verificateur):
        chemin = fichier(texte)
        self.addCleanup(os.unlink, chemin)
        r, liste = constatations("--checker", verificateur, chemin)
        self.assertEqual(r.returncode, 1, r.stderr)
        return [(c["line"], c["column"], couvert(source_utf16(chemin), c), c["rule"]) for c in liste]

    def test_items_et_paragraphes(self):
        self.assertEqual(self.trouvees(self.TEXTE, "grammalecte"), [
            (7, 24, "petit", "gv1__ppas_sujet_être_accord_pluriel__b1_a4_1"),
            (8, 22, " ,", "typo_virgule_entre_deux_espaces"),
            (10, 17, "𝒜", "spelling"),
            (10, 18, " ,", "typo_virgule_entre_deux_espaces"),
            (13, 7, "le le", "doublon"),
            (15, 1, "on", "majuscule_début_paragraphe"),
        ])

    @unittest.skipUnless(harper_present(), SANS_HARPER)
    def test_items_en_anglais(self):
        texte = ("\\documentclass{article}\n\\usepackage[american]{babel}\n\\begin{document}\nThe rules are:\n"
                 "\\begin{itemize}\n\\item the formats are small. They are nice;\n\\item \\emph{name}\n"
                 "\\item \\emph{name}, \\emph{surname}\n\\end{itemize}\nthe text. It goes on.\n\\end{document}\n")
        self.assertEqual(self.trouvees(texte, "harper"), [(10, 1, "the", "Capitalization")])


if __name__ == "__main__":
    unittest.main()
