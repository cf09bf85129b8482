#!/usr/bin/env python3
"""End-to-end tests of `filtre-latex check` with the real Grammalecte and the
real Hunspell: every planted error reported at its exact line and column,
nothing from comments or maths, the options that silence, the exit codes."""
import json
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAMME = os.environ.get("FILTRE_LATEX", "filtre-latex")
ICI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "verification")
FR = os.path.join(ICI, "erreurs_fr.tex")
EN = os.path.join(ICI, "erreurs_en.tex")
NON_FERMES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "non_fermes_en.tex")


def grammalecte_present():
    r = subprocess.run(["/usr/bin/python3", "-c", "import grammalecte"], capture_output=True)
    return r.returncode == 0


def dictionnaire_present(nom):
    return any(os.path.exists(os.path.join(d, nom + ".dic")) for d in ("/usr/share/hunspell", "/usr/share/myspell"))


SANS_GRAMMALECTE = "python3-grammalecte is not installed (tests/lancer.sh installs it)"
SANS_DICTIONNAIRES = "hunspell-fr and hunspell-en-us are not installed (tests/lancer.sh installs them)"


def lance(*args, env=None):
    return subprocess.run([PROGRAMME, "check", *args], capture_output=True, timeout=300, env=env)


def constatations(*args, env=None):
    r = lance("--format", "json", *args, env=env)
    return r, [json.loads(l) for l in r.stdout.decode().splitlines()]


def source_utf16(chemin):
    with open(chemin, "rb") as f:
        return f.read().decode("utf-8").encode("utf-16-le")


def couvert(source, c):
    """The source text a finding covers, from its UTF-16 offset and length."""
    return source[2 * c["offset"]:2 * (c["offset"] + c["length"])].decode("utf-16-le")


def ligne_colonne(source, offset):
    """1-based line and column, in characters, of a UTF-16 offset."""
    avant = source[:2 * offset].decode("utf-16-le")
    return avant.count("\n") + 1, len(avant) - (avant.rfind("\n") + 1) + 1


def resume(chemin, liste):
    source = source_utf16(chemin)
    return [(c["line"], c["column"], couvert(source, c), c["checker"]) for c in liste]


class Positions:
    def verifie_positions(self, chemin, liste):
        source = source_utf16(chemin)
        for c in liste:
            self.assertEqual((c["line"], c["column"]), ligne_colonne(source, c["offset"]), c)
            self.assertEqual((c["end_line"], c["end_column"]), ligne_colonne(source, c["offset"] + c["length"]), c)
        debuts = [c["offset"] for c in liste]
        self.assertEqual(debuts, sorted(debuts))


@unittest.skipUnless(grammalecte_present(), SANS_GRAMMALECTE)
@unittest.skipUnless(dictionnaire_present("fr"), SANS_DICTIONNAIRES)
class Francais(unittest.TestCase, Positions):
    ATTENDUES = [
        (6, 25, "chat", "grammalecte"),          # agreement inside \emph{...}
        (7, 7, "\\'ecolle", "grammalecte"),      # misspelled word written with \'e
        (9, 47, "ils", "grammalecte"),           # right after a footnote
        (9, 51, "est", "grammalecte"),
        (9, 55, "content", "grammalecte"),
        (12, 30, "\\'ecolle", "grammalecte"),  # after an elision; the hyphen and the other elision are fine
    ]

    def test_chaque_erreur_a_sa_place_et_rien_des_commentaires_ni_des_maths(self):
        r, liste = constatations(FR)
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertEqual(resume(FR, liste), self.ATTENDUES)
        self.verifie_positions(FR, liste)
        par_mot = {couvert(source_utf16(FR), c): c for c in liste}
        self.assertEqual(par_mot["chat"]["suggestions"], ["chats"])
        self.assertIn("école", par_mot["\\'ecolle"]["suggestions"])

    def test_texte_comme_un_compilateur(self):
        r = lance(FR)
        lignes = r.stdout.decode().splitlines()
        self.assertEqual(len(lignes), len(self.ATTENDUES))
        for ligne, (l, c, _, verificateur) in zip(lignes, self.ATTENDUES):
            self.assertRegex(ligne, r"^%s:%d:%d: \[%s/[^\]]+\] \S" % (re.escape(FR), l, c, verificateur))
        self.assertIn("(suggestions: chats)", lignes[0])

    def test_espace_de_babel_a_la_demande(self):
        # babel's French adds the no-break space before ':' itself (line 8):
        # reported only when asked for.
        _, liste = constatations("--enable", "nbsp_avant_deux_points", FR)
        self.assertEqual(resume(FR, liste), sorted(self.ATTENDUES + [(8, 15, ":", "grammalecte")]))

    def test_plusieurs_travailleurs_meme_resultat(self):
        self.assertEqual(lance("-j", "1", FR).stdout, lance("-j", "3", FR).stdout)

    def test_hunspell_en_francais(self):
        r, liste = constatations("--checker", "hunspell", FR)
        self.assertEqual(resume(FR, liste), [(7, 7, "\\'ecolle", "hunspell"), (12, 30, "\\'ecolle", "hunspell")])

    def test_mots_personnels_pour_les_deux_verificateurs(self):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
            f.write("écolle\n")
        self.addCleanup(os.unlink, f.name)
        for verificateur in ("all", "grammalecte", "hunspell"):
            _, liste = constatations("--checker", verificateur, "--words", f.name, FR)
            self.assertNotIn("\\'ecolle", [couvert(source_utf16(FR), c) for c in liste], verificateur)

    def test_disable(self):
        _, liste = constatations(FR)
        regle = liste[0]["rule"]
        for forme in (regle, "grammalecte/" + regle):
            _, sans = constatations("--disable", forme, "--disable", "spelling", FR)
            self.assertEqual(resume(FR, sans), [a for a in self.ATTENDUES if a[2] not in ("chat", "\\'ecolle")])

    def test_fichier_latin1_declare(self):
        with tempfile.NamedTemporaryFile("wb", suffix=".tex", delete=False) as f:
            f.write("\\usepackage[latin1]{inputenc}\nCette \u00e9colle est l\u00e0.\n".encode("latin-1"))
        self.addCleanup(os.unlink, f.name)
        r, liste = constatations("--checker", "hunspell", f.name)
        self.assertEqual([(c["line"], c["column"], c["length"]) for c in liste], [(2, 7, 6)], r.stderr)
        r = lance("--encoding", "utf-8", f.name)
        self.assertEqual(r.returncode, 2)

    def test_aucune_constatation_code_0(self):
        with tempfile.NamedTemporaryFile("w", suffix=".tex", delete=False) as f:
            f.write("\\usepackage[french]{babel}\nLe \\emph{chat} dort dans le jardin.\n")
        self.addCleanup(os.unlink, f.name)
        r = lance(f.name)
        self.assertEqual((r.returncode, r.stdout), (0, b""), r.stderr)


@unittest.skipUnless(dictionnaire_present("en_US"), SANS_DICTIONNAIRES)
class Anglais(unittest.TestCase, Positions):
    ATTENDUES = [
        (5, 27, "mispelled", "hunspell"),
        (6, 5, "th\\'eory", "hunspell"),
        (6, 26, "recieved", "hunspell"),
        (8, 49, "weathr", "hunspell"),
    ]

    def test_langue_de_babel_et_positions(self):
        r, liste = constatations("--checker", "hunspell", EN)
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertEqual(resume(EN, liste), self.ATTENDUES)
        self.verifie_positions(EN, liste)
        self.assertEqual(liste[1]["suggestions"][0], "theory")

    def test_fichier_crlf(self):
        with open(EN, "rb") as f:
            crlf = f.read().replace(b"\n", b"\r\n")
        with tempfile.NamedTemporaryFile("wb", suffix=".tex", delete=False) as f:
            f.write(crlf)
        self.addCleanup(os.unlink, f.name)
        _, liste = constatations("--checker", "hunspell", f.name)
        self.assertEqual([(c["line"], c["column"], c["end_column"]) for c in liste],
                         [(l, c, c + len(m)) for l, c, m, _ in self.ATTENDUES])

    def test_suggestions_en_plusieurs_processus(self):
        # Some 40 distinct unknown words (a few swaps make words), each twice:
        # with -j 4 their suggestions are computed in four processes, and come
        # back the same as from one, each word in its place.
        mots = ["house", "garden", "window", "letter", "summer", "winter", "market", "number", "person", "family"]
        inconnus = [m[:i] + m[i + 1] + m[i] + m[i + 2:] for m in mots for i in (0, 1, 2, 3)]
        with tempfile.NamedTemporaryFile("w", suffix=".tex", delete=False) as f:
            f.write("\n\n".join(" ".join(inconnus[i:i + 8]) for i in range(0, 40, 8)) * 2 + "\n")
        self.addCleanup(os.unlink, f.name)
        listes = [constatations("--checker", "hunspell", "--lang", "en_US", "-j", j, f.name)[1] for j in ("1", "4")]
        self.assertGreater(len(listes[0]), 64)
        self.assertEqual(listes[1], listes[0])
        self.assertIn("house", next(c for c in listes[1] if c["message"].endswith("\u201choues\u201d"))["suggestions"])

    def test_dictionnaire_absent_code_3(self):
        r = lance("--dict", "xx_YY", EN)
        self.assertEqual(r.returncode, 3)
        self.assertIn(b"hunspell-", r.stderr)


@unittest.skipUnless(dictionnaire_present("en_US"), SANS_DICTIONNAIRES)
class OuverturesNonFermees(unittest.TestCase, Positions):
    """A `[` that a `}` closes hides nothing after it; a group and maths left
    open are reported where they open, whatever else is filtered out."""
    ATTENDUES = [
        (5, 21, "mispelled", "hunspell"),  # after \section[1}{…}
        (6, 10, "{", "filtre-latex"),      # \emph{ never closed: the rest is still prose
        (6, 48, "wrng", "hunspell"),
        (7, 6, "$", "filtre-latex"),       # nothing after it is checked
    ]

    def test_chaque_ouverture_a_sa_place(self):
        r, liste = constatations("--checker", "hunspell", NON_FERMES)
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertEqual(resume(NON_FERMES, liste), self.ATTENDUES)
        self.verifie_positions(NON_FERMES, liste)
        ouvertures = [c for c in liste if c["checker"] == "filtre-latex"]
        self.assertEqual({c["rule"] for c in ouvertures}, {"unclosed"})
        self.assertEqual([c["message"] for c in ouvertures],
                         ["`{` opened here is never closed: it runs to the end of the file (3 lines)",
                          "`$` opened here is never closed: the rest of the file (2 lines) is not checked"])

    def test_montrees_quand_le_reste_est_coupe(self):
        r = lance("--checker", "hunspell", "--disable", "spelling", NON_FERMES)
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertEqual([l.split(" [")[0] for l in r.stdout.decode().splitlines()],
                         [NON_FERMES + ":6:10:", NON_FERMES + ":7:6:"])
        self.assertIn("[filtre-latex/unclosed]", r.stdout.decode())


class Erreurs(unittest.TestCase):
    def test_usage_code_2(self):
        for args in ([], ["--checker", "lt", EN], ["--checker", "grammalecte", EN], ["--checker", "harper", FR],
                     ["--format", "xml", EN], ["-j", "0", EN], ["--bogus", EN]):
            self.assertEqual(lance(*args).returncode, 2, args)

    def test_aide_et_place_de_la_sous_commande(self):
        r = lance("--help")
        self.assertEqual(r.returncode, 0)
        for option in ("--checker", "--encoding", "--recursive", "--print-prose", "Exit status"):
            self.assertIn(option, r.stdout.decode())
        self.assertNotIn("--pretty", r.stdout.decode())
        for args in (["check", "--pretty", EN], ["--format", "json", "check", EN], [EN, "check", EN]):
            r = subprocess.run([PROGRAMME, *args], capture_output=True, timeout=60)
            self.assertEqual(r.returncode, 2, args)
            self.assertTrue(r.stderr.startswith(b"filtre-latex"), r.stderr)

    def test_dossier_avec_r(self):
        r = lance("-r", "--print-prose", ICI)
        self.assertEqual(r.returncode, 0, r.stderr)
        tous = sorted(os.path.join(ICI, f) for f in os.listdir(ICI) if f.endswith(".tex"))
        self.assertEqual(r.stdout, lance("--print-prose", *tous).stdout)
        self.assertEqual(lance("--print-prose", ICI).returncode, 2)

    def test_fichier_illisible_code_2(self):
        r = lance(os.path.join(ICI, "absent.tex"))
        self.assertEqual(r.returncode, 2)
        self.assertIn(b"absent.tex", r.stderr)

    def test_preambules_hostiles(self):
        # Once a stack overflow: the language is read from each in linear time.
        for source in ("\\usepackage[" + "a" * 30000,
                       "\\usepackage" + " " * 200000 + "[french]{babel}\nLe chat.",
                       "\\setmainlanguage" + " " * 200000 + "{english}\nThe cat."):
            with tempfile.NamedTemporaryFile("w", suffix=".tex", delete=False) as f:
                f.write(source + "\n")
            self.addCleanup(os.unlink, f.name)
            r = lance("--print-prose", f.name)
            self.assertEqual(r.returncode, 0, (source[:20], r.stderr))
            r = lance("--checker", "hunspell", f.name)
            self.assertIn(r.returncode, (0, 1), (source[:20], r.stderr))

    def test_grammalecte_introuvable_code_3(self):
        for python in ("/nonexistent/python3", "/bin/false"):
            r = lance("--checker", "grammalecte", "--python", python, FR)
            self.assertEqual(r.returncode, 3, python)
            self.assertIn(b"python3-grammalecte", r.stderr)

    def test_python_du_dossier_courant_par_path(self):
        # An empty entry of PATH is the current folder: its python3 is tried
        # after /usr/bin/python3, which fails here on the worker given; the
        # error shown is that of the last one tried.
        with tempfile.TemporaryDirectory() as dossier:
            python = os.path.join(dossier, "python3")
            with open(python, "w") as f:
                f.write("#!/bin/sh\necho '{\"error\": \"python3 of the current folder\"}'\n")
            os.chmod(python, 0o755)
            travailleur = os.path.join(dossier, "travailleur.py")
            with open(travailleur, "w") as f:
                f.write('print(\'{"error": "the python3 of /usr/bin"}\', flush=True)\n')
            for path in ("", "/nonexistent:", "/nonexistent::"):
                r = subprocess.run([PROGRAMME, "check", "--checker", "grammalecte", FR], capture_output=True,
                                   timeout=60, cwd=dossier,
                                   env=dict(os.environ, PATH=path, FILTRE_LATEX_GRAMMALECTE_WORKER=travailleur))
                self.assertEqual(r.returncode, 3, path)
                self.assertIn(b"python3 of the current folder", r.stderr, path)

    def test_travailleur_qui_meurt_ou_deraille_code_3(self):
        cas = {
            "meurt": ('print(\'{"ready": true}\', flush=True)', b"stopped"),
            "deraille": ('import sys\nprint(\'{"ready": true}\', flush=True)\nsys.stdin.readline()\nprint("oops")', b"not JSON"),
            "refuse": ('print(\'{"error": "no grammalecte here"}\', flush=True)', b"no grammalecte here"),
        }
        for nom, (programme, message) in cas.items():
            with tempfile.NamedTemporaryFile("w", suffix=".py", delete=False) as f:
                f.write(programme + "\n")
            self.addCleanup(os.unlink, f.name)
            r = subprocess.run([PROGRAMME, "check", "--checker", "grammalecte", "--python", sys.executable, FR],
                               capture_output=True, timeout=60,
                               env=dict(os.environ, FILTRE_LATEX_GRAMMALECTE_WORKER=f.name))
            self.assertEqual(r.returncode, 3, nom)
            self.assertIn(message, r.stderr, nom)

    def test_travailleur_qui_bloque_inonde_ou_meurt(self):
        # Each paragraph gets a finding on its first word, but the one at line
        # 5 (BLOQUE): its worker stalls past --timeout, or floods its answer
        # without a line feed; it is killed and started again for the rest,
        # the paragraph told once as not checked, exit 3. A worker that dies
        # after two answers dies again once started again: what was found
        # before is shown, then why the check stops.
        faux = os.path.join(ICI, "faux_travailleur.py")
        texte = "Un chat.\n\nDeux chats.\n\nTrois BLOQUE.\n\nQuatre chats.\n\nCinq chats.\n\nSix chats.\n"
        with tempfile.NamedTemporaryFile("w", suffix=".tex", delete=False) as f:
            f.write(texte)
        self.addCleanup(os.unlink, f.name)
        tous = [1, 3, 7, 9, 11]
        cas = [("bloque", ["-j", "1"], tous, [b"5: paragraph not checked: the Grammalecte worker gave no answer within 2 s"]),
               ("bloque", ["-j", "3"], tous, [b"5: paragraph not checked: the Grammalecte worker gave no answer"]),
               ("inonde", ["-j", "1"], tous, [b"5: paragraph not checked: the Grammalecte worker wrote more than 64 MB"]),
               ("meurt", ["-j", "1"], [1, 3, 7, 9], [b"5: paragraph not checked: the Grammalecte worker has stopped",
                                                     b"11: paragraph not checked: the Grammalecte worker has stopped",
                                                     b"the check stops"])]
        for mode, args, lignes, messages in cas:
            r = subprocess.run([PROGRAMME, "check", "--checker", "grammalecte", "--python", sys.executable,
                                "--timeout", "2", "--format", "json", *args, f.name], capture_output=True, timeout=60,
                               env=dict(os.environ, FILTRE_LATEX_GRAMMALECTE_WORKER=faux, FAUX_TRAVAILLEUR=mode))
            self.assertEqual(r.returncode, 3, (mode, r.stderr))
            self.assertEqual([json.loads(l)["line"] for l in r.stdout.decode().splitlines()], lignes, mode)
            erreurs = r.stderr.splitlines()
            self.assertEqual(len(erreurs), len(messages), (mode, r.stderr))
            for ligne, message in zip(erreurs, messages):
                self.assertIn(message, ligne, mode)

    def test_memoire_epuisee_code_2(self):
        # Once an abort (exit 134): an endless standard input under a memory limit.
        def limite():
            resource.setrlimit(resource.RLIMIT_AS, (400 << 20, 400 << 20))
        if subprocess.run([PROGRAMME, "--version"], capture_output=True, preexec_fn=limite).returncode != 0:
            self.skipTest("the program cannot start under a memory limit (a sanitizer build)")
        yes = subprocess.Popen(["yes", "Le chat dort."], stdout=subprocess.PIPE)
        r = subprocess.run([PROGRAMME, "check", "--checker", "hunspell", "-"], stdin=yes.stdout, capture_output=True,
                           timeout=120, preexec_fn=limite)
        yes.stdout.close()
        yes.kill()
        yes.wait()
        self.assertEqual(r.returncode, 2, r.stderr)
        self.assertIn(b"out of memory", r.stderr)

    def test_sortie_standard_fermee_code_2(self):
        # Once silent, exit 1: the findings were lost, or written into a worker's pipe.
        for verificateur in ("hunspell", "grammalecte"):
            r = subprocess.run(["sh", "-c", '"$0" check --checker "$1" "$2" >&-', PROGRAMME, verificateur, FR],
                               capture_output=True, timeout=60)
            self.assertEqual(r.returncode, 2, verificateur)
            self.assertIn(b"standard output is closed", r.stderr, verificateur)

    def test_sans_grammalecte_le_defaut_se_rabat_sur_hunspell(self):
        if not dictionnaire_present("fr"):
            self.skipTest(SANS_DICTIONNAIRES)
        r, liste = constatations("--python", "/bin/false", FR)
        self.assertEqual({c["checker"] for c in liste}, {"hunspell"})
        self.assertIn(b"python3-grammalecte", r.stderr)


# The program itself, also when the tests above run through the wrapper that
# adds --vocabulary none (tests/outils/sans_vocabulaire.sh): what follows
# tests the vocabulary and the project file, once.
REEL = os.environ.get("FILTRE_LATEX_PROGRAMME", PROGRAMME)
UNE_FOIS = "FILTRE_LATEX_PROGRAMME" in os.environ
VOCABULAIRE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "vocabulaire")


def constatations_reelles(*args, cwd=None):
    r = subprocess.run([REEL, "check", "--format", "json", *args], capture_output=True, timeout=300, cwd=cwd)
    return r, [json.loads(l) for l in r.stdout.decode().splitlines()]


@unittest.skipIf(UNE_FOIS, "run once, with the program itself")
@unittest.skipUnless(grammalecte_present(), SANS_GRAMMALECTE)
@unittest.skipUnless(dictionnaire_present("fr") and dictionnaire_present("en_US"), SANS_DICTIONNAIRES)
class FichierDeProjet(unittest.TestCase):
    def setUp(self):
        self.dossier = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dossier)
        with open(FR, encoding="utf-8") as f:
            self.fr = self.ecris("erreurs_fr.tex", f.read())

    def ecris(self, nom, texte):
        chemin = os.path.join(self.dossier, nom)
        with open(chemin, "w", encoding="utf-8") as f:
            f.write(texte)
        return chemin

    def resume(self, *args):
        r, liste = constatations_reelles(*args)
        self.assertIn(r.returncode, (0, 1), r.stderr)
        return resume(self.fr, liste)

    def test_cles_et_options_qui_les_remplacent(self):
        sans = self.resume("--no-config", self.fr)
        self.assertEqual(sans, Francais.ATTENDUES)
        self.ecris("mots.txt", "écolle\n")
        self.ecris(".filtre-latex.toml", 'checkers = "hunspell"\nwords = "mots.txt"\n')
        self.assertEqual(self.resume(self.fr), [])
        self.assertEqual(self.resume("--words", os.devnull, self.fr),
                         [(7, 7, "\\'ecolle", "hunspell"), (12, 30, "\\'ecolle", "hunspell")])
        self.assertEqual(self.resume("--checker", "all", self.fr),
                         [a for a in Francais.ATTENDUES if a[2] != "\\'ecolle"])
        # disable: the file's rules and the command line's add up.
        _, liste = constatations_reelles("--no-config", self.fr)
        regle_chat = liste[0]["rule"]
        self.ecris(".filtre-latex.toml", 'checkers = ["grammalecte", "hunspell"]\ndisable = ["%s"]\n' % regle_chat)
        self.assertEqual(self.resume(self.fr), Francais.ATTENDUES[1:])
        self.assertEqual(self.resume("--disable", "spelling", self.fr),
                         [a for a in Francais.ATTENDUES[1:] if a[2] != "\\'ecolle"])

    def test_langue(self):
        anglais = self.ecris("sans_babel.tex", "The weathr is fine today, and the sun is out for the day.\n")
        # Guessed English from its prose, but French for the project.
        self.assertEqual(resume(anglais, constatations_reelles("--no-config", "--checker", "hunspell", anglais)[1]),
                         [(1, 5, "weathr", "hunspell")])
        self.ecris(".filtre-latex.toml", 'language = "fr"\n')
        self.assertNotEqual(resume(anglais, constatations_reelles("--checker", "hunspell", anglais)[1]),
                            [(1, 5, "weathr", "hunspell")])
        # --lang wins over the file, the file over the document's babel.
        self.assertEqual(resume(anglais, constatations_reelles("--lang", "en_US", "--checker", "hunspell", anglais)[1]),
                         [(1, 5, "weathr", "hunspell")])
        self.ecris(".filtre-latex.toml", 'language = "en_US"\n')
        # The French file read as English: no Grammalecte.
        verificateurs = {c["checker"] for c in constatations_reelles(self.fr)[1]}
        self.assertTrue(verificateurs)
        self.assertNotIn("grammalecte", verificateurs)

    def test_directive_disable(self):
        _, liste = constatations_reelles("--no-config", self.fr)
        regle_chat = liste[0]["rule"]
        with open(FR, encoding="utf-8") as f:
            texte = f.read()
        doc = self.ecris("avec_directive.tex",
                         texte.replace("\\begin{document}\n", "\\begin{document}\n%% filtre-latex: disable %s, spelling\n"
                                       % ("grammalecte/" + regle_chat)))
        r, liste = constatations_reelles("--no-config", doc)
        decale = [(l - 1, c, m, v) for l, c, m, v in resume(doc, liste)]
        self.assertEqual(decale, [a for a in Francais.ATTENDUES[1:] if a[2] != "\\'ecolle"])
        # In that file only.
        r, liste = constatations_reelles("--no-config", doc, self.fr)
        self.assertEqual([c for c in liste if c["file"] == self.fr][0]["rule"], regle_chat)


@unittest.skipIf(UNE_FOIS, "run once, with the program itself")
@unittest.skipUnless(grammalecte_present(), SANS_GRAMMALECTE)
@unittest.skipUnless(dictionnaire_present("fr") and dictionnaire_present("en_US"), SANS_DICTIONNAIRES)
class Documents(unittest.TestCase, Positions):
    """Short real-looking documents, each error planted in the prose of a
    command that the vocabulary covers: each is found at its place, and
    nothing else is reported. Their project files (one in the folder, a
    nearer one for the English report) disable babel's French spacing rules
    and know a word."""
    ATTENDUES = {
        "these/these.tex": [
            (21, 27, "taile", "grammalecte"),       # right after \textcite{…}
            (25, 58, "innatendue", "grammalecte"),  # inside \enquote{…}
            (40, 56, "complett", "grammalecte"),    # the text of \href{url}{…}
            (49, 36, "mesurés", "grammalecte"),     # after \parencite{…}
            (58, 35, "lentte", "grammalecte"),      # a table cell
            (60, 60, "détaill", "grammalecte"),     # \important{…}, which the document defines
            (66, 36, "génétiqe", "grammalecte"),    # \motcle{…}, which nothing defines
        ],
        "diapos.tex": [
            (28, 58, "cellulles", "grammalecte"),   # \alert<3>{…}
            (37, 30, "simpple", "grammalecte"),     # \frametitle{…}
            (45, 46, "trés", "grammalecte"),        # \onslide<3>{… \textbf{…}}
            (50, 33, "apprit", "grammalecte"),      # the title of \begin{frame}{…}
        ],
        "rapport/rapport.tex": [
            (20, 30, "measurments", "hunspell"),    # after \cref{…}
            (32, 21, "recreatonal", "hunspell"),    # a table cell
            (43, 48, "Concentraton", "hunspell"),   # \multicolumn{2}{c}{…}
            (50, 25, "excelent", "hunspell"),       # the last cell of a row
            (53, 49, "secnd", "hunspell"),          # \textbf{…} in \caption{…}
            (61, 9, "reprots", "hunspell"),         # the text of \href, on its second line
        ],
    }

    def test_chaque_erreur_plantee_et_rien_d_autre(self):
        for nom, attendues in self.ATTENDUES.items():
            with self.subTest(nom):
                chemin = os.path.join(VOCABULAIRE, nom)
                r, liste = constatations_reelles("-q", chemin)
                self.assertEqual(r.returncode, 1, r.stderr)
                self.assertEqual(resume(chemin, liste), attendues)
                self.verifie_positions(chemin, liste)
                self.assertEqual(r.stderr, b"")

    def test_sans_le_vocabulaire_ni_les_projets(self):
        # The built-in tables alone hide the prose of \enquote and leave the
        # URL of \href visible, where no word is reported.
        chemin = os.path.join(VOCABULAIRE, "these/these.tex")
        _, liste = constatations_reelles("--vocabulary", "none", chemin)
        trouves = [m for _, _, m, _ in resume(chemin, liste)]
        self.assertNotIn("innatendue", trouves)
        self.assertNotIn("example", trouves)
        # The project files: the French spacing rules, the English report's
        # language and word list.
        _, liste = constatations_reelles("--no-config", "--enable", "nbsp_avant_double_ponctuation", chemin)
        self.assertIn("nbsp_avant_double_ponctuation", {c["rule"] for c in liste})
        rapport = os.path.join(VOCABULAIRE, "rapport/rapport.tex")
        _, liste = constatations_reelles("--no-config", "--lang", "en_US", "--checker", "hunspell", rapport)
        self.assertIn((19, 5, "Kervallon", "hunspell"), resume(rapport, liste))


@unittest.skipIf(UNE_FOIS, "run once, with the program itself")
@unittest.skipUnless(dictionnaire_present("en_US"), SANS_DICTIONNAIRES)
class Accents(unittest.TestCase):
    """Names written with LaTeX's accents and letters, in running English:
    Hunspell says of each what it says of the same name typed in UTF-8."""
    NOMS = [
        (r"Erd\H{o}s", "Erdős"), (r'G\"odel', "Gödel"), (r"Dvo\v{r}\'ak", "Dvořák"), (r"Mu\~noz", "Muñoz"),
        (r'\AA ngstr\"om', "Ångström"), (r"{\L}ukasiewicz", "Łukasiewicz"), (r"S\o ren", "Søren"),
        (r"Stra\ss{}e", "Straße"), (r"Ca\~{n}\'on", "Cañón"), (r'na\"{\i}ve', "naïve"), (r"Pe\v{c}e", "Peče"),
    ]

    def mots_signales(self, *args, noms):
        texte = "".join("The work of %s is known.\n" % n for n in noms)
        with tempfile.NamedTemporaryFile("w", suffix=".tex", delete=False, encoding="utf-8") as f:
            f.write(texte)
        self.addCleanup(os.unlink, f.name)
        r, liste = constatations_reelles("--no-config", "--checker", "hunspell", "--lang", "en_US", *args, f.name)
        self.assertIn(r.returncode, (0, 1), r.stderr)
        return [(c["line"], c["message"]) for c in liste]

    def test_comme_en_utf8(self):
        latex = self.mots_signales(noms=[l for l, _ in self.NOMS])
        self.assertEqual(latex, self.mots_signales(noms=[u for _, u in self.NOMS]))
        # The built-in tables alone cut or strip most of them.
        sans = self.mots_signales("--vocabulary", "none", noms=[l for l, _ in self.NOMS])
        self.assertGreater(len(set(sans) - set(latex)), 5)


if __name__ == "__main__":
    unittest.main()
