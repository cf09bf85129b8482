#!/usr/bin/env python3
"""End-to-end tests of the filtre-latex command: formats, files, errors, exit codes."""
import html.parser
import json
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

PROGRAMME = os.environ.get("FILTRE_LATEX", "filtre-latex")
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")


def fixture(nom):
    return os.path.join(FIXTURES, nom)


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
        r = lance("--format", "json", entree=b'a"b\\textbackslash c\tx')
        doc = json.loads(r.stdout)
        self.assertEqual(doc["text"], 'a"b' + "\x07" * 13 + '\\ c x')
        self.assertEqual(doc["length"], 21)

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
        r = lance("--format", "json", "--encoding", "utf-8", mauvais, bon)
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


class PageHtml(html.parser.HTMLParser):
    """What a page shows: each visible character with its hover text and the
    styles around it, the masked code, the paragraphs and any <script>."""

    STYLES = {"em", "strong", "sup", "sub"}

    def __init__(self, texte):
        super().__init__(convert_charrefs=True)
        self.pile, self.caracteres, self.masques, self.scripts = [], [], [], 0
        self.paragraphes = 0
        self.feed(texte)

    def handle_starttag(self, balise, attributs):
        a = dict(attributs)
        if balise == "script":
            self.scripts += 1
        if balise == "p" and any(t == "main" for t, _ in self.pile):
            self.paragraphes += 1
        self.pile.append((balise, a))

    def handle_endtag(self, balise):
        while self.pile:
            t, _ = self.pile.pop()
            if t == balise:
                break

    def handle_data(self, donnees):
        if not self.pile:
            return
        balise, a = self.pile[-1]
        if a.get("class") == "m":
            self.masques.append(donnees)
        elif balise == "span" and "title" in a:
            styles = {t for t, _ in self.pile if t in self.STYLES}
            styles |= {"np" for _, x in self.pile if x.get("class") == "np"}
            self.caracteres.append((donnees, a["title"], frozenset(styles)))

    def texte(self):
        return "".join(c for c, _, _ in self.caracteres)

    def styles_de(self, mot):
        t = self.texte()
        i = t.index(mot)
        return {self.caracteres[k][2] for k in range(i, i + len(mot))}


class Html(unittest.TestCase):
    def test_styles_positions_paragraphes(self):
        source = "Un \\emph{chat} et \\textbf{gros}\n$x$ \\cite{k}.\n\nSuite \\'et\\'e."
        r = lance("--format", "html", entree=source.encode())
        self.assertEqual(r.returncode, 0, r.stderr)
        page = PageHtml(r.stdout.decode())
        self.assertEqual(page.styles_de("chat"), {frozenset({"em"})})
        self.assertEqual(page.styles_de("gros"), {frozenset({"strong"})})
        self.assertEqual(page.styles_de("Un"), {frozenset()})
        self.assertEqual(page.styles_de("k"), {frozenset({"np"})})
        self.assertEqual(page.paragraphes, 2)
        positions = {}
        for c, t, _ in page.caracteres:
            positions.setdefault(c, t)
        self.assertEqual(positions["c"], "1:10")
        self.assertEqual(positions["x"], "2:2")
        self.assertEqual(positions["S"], "4:1")
        self.assertEqual(positions["é"], "4:9")  # the e of \'e
        self.assertIn("\\emph{", page.masques)
        self.assertEqual(page.texte().split()[-1], "été.")

    def test_colonnes_en_caracteres(self):
        r = lance("--format", "html", entree="é\U0001F600x".encode())
        page = PageHtml(r.stdout.decode())
        self.assertEqual([(c, t) for c, t, _ in page.caracteres], [("é", "1:1"), ("\U0001F600", "1:2"), ("x", "1:3")])

    def test_entree_hostile_echappee(self):
        r = lance("--format", "html", fixture("hostile.tex"), fixture("hostile.tex"))
        self.assertEqual(r.returncode, 0, r.stderr)
        sortie = r.stdout.decode()
        page = PageHtml(sortie)
        self.assertEqual(page.scripts, 0)
        self.assertNotIn("<img", sortie)
        self.assertNotIn("<b>", sortie)
        self.assertIn("<script>document.title=", page.texte())
        self.assertIn("</script>", page.texte())
        self.assertIn('& "q"', page.texte())
        self.assertEqual(sortie.count("<!DOCTYPE html>"), 1)  # one page per run
        self.assertEqual(sortie.count("<section>"), 2)

    def test_page_autonome(self):
        sortie = lance("--format", "html", fixture("latin1.tex")).stdout.decode()
        self.assertNotRegex(sortie, r"(src|href)=")
        self.assertIn("<style>", sortie)


def trouve_chromium():
    for nom in ("chromium", "chromium-browser", "google-chrome"):
        if shutil.which(nom):
            return shutil.which(nom)
    return None


class Navigateur(unittest.TestCase):
    def test_rendu_dans_un_vrai_navigateur(self):
        chromium = trouve_chromium()
        if not chromium:
            self.skipTest("chromium is not installed (tests/lancer.sh installs it)")
        with tempfile.TemporaryDirectory() as d:
            page = os.path.join(d, "vue.html")
            r = lance("--format", "html", "-o", page, fixture("hostile.tex"))
            self.assertEqual(r.returncode, 0, r.stderr)
            options = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                       "--disable-background-networking", "--disable-component-update", "--disable-sync",
                       "--user-data-dir=" + os.path.join(d, "profil")]
            if os.geteuid() == 0:
                options.append("--no-sandbox")
            rendu = subprocess.run([chromium, *options, "--dump-dom", "file://" + page],
                                   capture_output=True, timeout=120)
            self.assertEqual(rendu.returncode, 0, rendu.stderr[-2000:])
            dom = rendu.stdout.decode()
            vue = PageHtml(dom)
            self.assertEqual(vue.styles_de("doux"), {frozenset({"em"})})
            self.assertEqual(vue.styles_de("2"), {frozenset({"np", "sup"})})
            self.assertEqual(vue.scripts, 0)
            self.assertNotIn("pwned", dom.split("<main>")[0])  # the title was not changed
            self.assertNotIn("data-pwned", dom.replace("setAttribute('data-pwned'", ""))
            self.assertIn("<script>document.title=", vue.texte())


class Encodages(unittest.TestCase):
    def texte(self, *args):
        r = lance(*args)
        return r.returncode, r.stdout.decode("utf-8"), r.stderr.decode()

    def test_declarations_et_repli(self):
        cas = [
            ("latin1.tex", (), "Café naïve ½", ""),
            ("latin9.tex", (), "cœur € ŒŠšŽžŸ", ""),
            ("cp1252.tex", (), "L’été “chaud” œ \x81", "byte offset 1"),
            ("latin9.tex", ("--encoding", "latin-1"), "c½ur ¤ ¼¦¨´¸¾", ""),
            ("cp1252.tex", ("--encoding", "cp1252"), "L’été “chaud” œ \x81", ""),
        ]
        for nom, options, attendu, avertissement in cas:
            with self.subTest(nom=nom, options=options):
                code, sortie, erreurs = self.texte(*options, fixture(nom))
                self.assertEqual(code, 0, erreurs)
                self.assertIn(attendu, sortie)
                if avertissement:
                    self.assertEqual(len(erreurs.splitlines()), 1, erreurs)
                    self.assertIn(fixture(nom), erreurs)
                    self.assertIn(avertissement, erreurs)
                    self.assertIn("cp1252", erreurs)
                else:
                    self.assertEqual(erreurs, "")

    def test_offsets_d_un_fichier_latin(self):
        with open(fixture("latin1.tex"), "rb") as f:
            octets = f.read()
        doc = json.loads(lance("--format", "json", fixture("latin1.tex")).stdout)
        self.assertEqual(doc["length"], len(octets))
        i = octets.index(b"\xe9")
        self.assertEqual(doc["text"][i], "é")
        self.assertIn([i - 3, i + 1, 1], doc["styles"])

    def test_bom_garde(self):
        doc = json.loads(lance("--format", "json", entree=b"\xef\xbb\xbfab").stdout)
        self.assertEqual(doc["text"], "\ufeffab")
        self.assertEqual(doc["length"], 3)

    def test_utf8_exige(self):
        code, sortie, erreurs = self.texte("--encoding", "utf-8", fixture("latin1.tex"))
        self.assertEqual(code, 1)
        self.assertEqual(sortie, "")
        self.assertIn("latin1.tex", erreurs)
        with open(fixture("latin1.tex"), "rb") as f:
            premier = f.read().index(b"\xe9")
        self.assertIn("byte offset %d" % premier, erreurs)

    def test_encodage_inconnu(self):
        self.assertEqual(lance("--encoding", "ebcdic", fixture("latin1.tex")).returncode, 2)


class Lots(unittest.TestCase):
    def setUp(self):
        self.dossier = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dossier)

    def ecris(self, relatif, texte):
        chemin = os.path.join(self.dossier, relatif)
        os.makedirs(os.path.dirname(chemin), exist_ok=True)
        with open(chemin, "w") as f:
            f.write(texte)
        return chemin

    def test_ordre_sous_j8(self):
        # Sizes that differ a lot, so that parallel runs finish out of order.
        noms = [self.ecris("f%03d.tex" % i, "\\emph{%d} " % i + "mot " * (5000 if i % 7 == 0 else 3))
                for i in range(120)]
        noms.reverse()
        r8 = lance("--format", "json", "-j", "8", *noms)
        r1 = lance("--format", "json", "-j", "1", *noms)
        self.assertEqual(r8.returncode, 0, r8.stderr)
        self.assertEqual(r8.stdout, r1.stdout)
        self.assertEqual([json.loads(l)["file"] for l in r8.stdout.decode().splitlines()], noms)

    def test_recursif(self):
        self.ecris("b/z.tex", "z")
        self.ecris("a.tex", "a")
        self.ecris("b/c/y.tex", "y")
        self.ecris("notes.txt", "pas du LaTeX")
        dehors = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, dehors)
        with open(os.path.join(dehors, "secret.tex"), "w") as f:
            f.write("secret")
        os.symlink(os.path.join(dehors, "secret.tex"), os.path.join(self.dossier, "lien_dehors.tex"))
        os.symlink(os.path.join(self.dossier, "a.tex"), os.path.join(self.dossier, "b", "lien_dedans.tex"))
        os.symlink(dehors, os.path.join(self.dossier, "dossier_dehors"))
        r = lance("--format", "json", "-r", self.dossier)
        self.assertEqual(r.returncode, 0, r.stderr)
        fichiers = [os.path.relpath(json.loads(l)["file"], self.dossier) for l in r.stdout.decode().splitlines()]
        self.assertEqual(fichiers, ["a.tex", "b/c/y.tex", "b/lien_dedans.tex", "b/z.tex"])
        # Without -r a folder is an error that says what to do.
        r = lance(self.dossier)
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"-r", r.stderr)

    def test_pas_de_progression_hors_terminal(self):
        noms = [self.ecris("p%d.tex" % i, "x " * 200000) for i in range(8)]
        r = lance("-j", "2", *noms)
        self.assertEqual((r.returncode, r.stderr), (0, b""))


class DansUnDossier(unittest.TestCase):
    """Tests that write their files in a temporary folder of their own."""

    def setUp(self):
        self.dossier = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dossier)

    def chemin(self, nom):
        return os.path.join(self.dossier, nom)

    def ecris(self, nom, octets):
        with open(self.chemin(nom), "wb") as f:
            f.write(octets)
        return self.chemin(nom)


class Erreurs(DansUnDossier):
    def test_entrees_qui_echouent(self):
        bon = self.ecris("bon.tex", b"\\emph{ok}")
        cas = [
            (self.chemin("absent.tex"), "No such file"),
            (self.dossier, "is a directory"),
            (self.ecris("binaire.tex", b"\x89PNG\r\n\x1a\n\x00\x00"), "binary"),
        ]
        illisible = self.ecris("illisible.tex", b"x")
        os.chmod(illisible, 0)
        if os.geteuid() != 0:
            cas.append((illisible, "Permission denied"))
        for nom, raison in cas:
            with self.subTest(nom=nom):
                r = lance("--format", "json", nom, bon)
                self.assertEqual(r.returncode, 1)
                lignes = r.stderr.decode().splitlines()
                self.assertEqual(len(lignes), 1, lignes)
                self.assertIn(nom, lignes[0])
                self.assertIn(raison, lignes[0])
                self.assertEqual([json.loads(l)["file"] for l in r.stdout.decode().splitlines()], [bon])

    def test_fichier_vide(self):
        vide = self.ecris("vide.tex", b"")
        r = lance("--format", "json", vide)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(json.loads(r.stdout), {"file": vide, "length": 0, "text": "", "styles": []})
        self.assertEqual(lance(vide).stdout, b"")

    def test_gros_fichier(self):
        ligne = "Le \\emph{chat} co\\^ute 5~\\% et $x^2$ \\cite{k}.\n"
        gros = self.ecris("gros.tex", (ligne * (8 * 1024 * 1024 // len(ligne))).encode())
        r = lance("--format", "json", gros)
        self.assertEqual(r.returncode, 0, r.stderr[-500:])
        self.assertEqual(json.loads(r.stdout)["length"], os.path.getsize(gros))

    def test_sortie_atomique(self):
        entree = self.ecris("a.tex", b"\\textbf{A}")
        sortie = self.chemin("sortie.jsonl")
        r = lance("--format", "json", "-o", sortie, entree)
        self.assertEqual((r.returncode, r.stdout), (0, b""), r.stderr)
        with open(sortie) as f:
            self.assertEqual(json.loads(f.read())["file"], entree)
        self.assertEqual(sorted(os.listdir(self.dossier)), ["a.tex", "sortie.jsonl"])

    def test_sortie_sur_une_entree(self):
        entree = self.ecris("a.tex", b"\\textbf{A}")
        lien = self.chemin("lien.tex")
        os.symlink(entree, lien)
        for cible in (entree, lien):
            with self.subTest(cible=cible):
                r = lance("-o", cible, "-r", self.dossier)
                self.assertEqual(r.returncode, 2)
                self.assertIn(b"over the input", r.stderr)
                with open(entree, "rb") as f:
                    self.assertEqual(f.read(), b"\\textbf{A}")
        with open(entree, "rb") as meme:
            r = subprocess.run([PROGRAMME, "-o", entree], stdin=meme, capture_output=True)
        self.assertEqual(r.returncode, 2)

    def test_echec_d_ecriture_sans_fichier_partiel(self):
        entree = self.ecris("a.tex", b"mot " * 100000)
        sortie = self.chemin("sortie.txt")

        def limite():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096))

        r = subprocess.run([PROGRAMME, "-o", sortie, entree], capture_output=True, preexec_fn=limite)
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"error writing", r.stderr)
        self.assertEqual(sorted(os.listdir(self.dossier)), ["a.tex"])
        r = lance("-o", self.chemin("absent/sortie.txt"), entree)
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"absent", r.stderr)

    def test_dev_full(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        entree = self.ecris("a.tex", b"\\emph{x}")
        r = lance("-o", "/dev/full", entree)
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"/dev/full", r.stderr)
        self.assertIn(b"No space left", r.stderr)
        with open("/dev/full", "wb") as plein:
            r = subprocess.run([PROGRAMME, "--format", "html", entree], stdout=plein, stderr=subprocess.PIPE)
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"error writing standard output", r.stderr)

    def test_descripteurs_standard_fermes(self):
        entree = self.ecris("a.tex", b"x")
        r = subprocess.run([PROGRAMME, "-"], stdin=subprocess.DEVNULL, capture_output=True)
        self.assertEqual(r.returncode, 0)
        # stdin closed: "-" fails with a message, the other file is still read.
        r = subprocess.run("exec %s --format json - %s <&-" % (PROGRAMME, entree), shell=True, capture_output=True)
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"standard input is closed", r.stderr)
        self.assertEqual(json.loads(r.stdout)["file"], entree)
        r = subprocess.run("exec %s %s >&-" % (PROGRAMME, entree), shell=True, stderr=subprocess.PIPE)
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"standard output is closed", r.stderr)


def instrumente():
    """Whether the program is built with a sanitizer, which reserves more
    address space than any limit these tests set."""
    with open(os.environ.get("FILTRE_LATEX_PROGRAMME", PROGRAMME), "rb") as f:
        contenu = f.read()
    return b"__asan_init" in contenu or b"__tsan_init" in contenu


def limite_memoire(octets):
    def limite():
        resource.setrlimit(resource.RLIMIT_AS, (octets, octets))
    return limite


def sans_fin(*args, memoire):
    """Runs the program on a standard input that never ends, under a memory
    limit; gives the exit status, standard output and error."""
    p = subprocess.Popen([PROGRAMME, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, preexec_fn=limite_memoire(memoire))
    sorties = {}
    lecteurs = [threading.Thread(target=lambda n=n, f=f: sorties.__setitem__(n, f.read()))
                for n, f in (("out", p.stdout), ("err", p.stderr))]
    for t in lecteurs:
        t.start()
    ligne = b"Le chat \\emph{dort}.\n" * 4096
    try:
        while p.poll() is None:
            p.stdin.write(ligne)
    except (BrokenPipeError, ConnectionResetError):
        pass
    try:
        p.stdin.close()
    except BrokenPipeError:
        pass
    for t in lecteurs:
        t.join(60)
    code = p.wait(60)
    p.stdout.close()
    p.stderr.close()
    return code, sorties["out"], sorties["err"]


def signaux_par_defaut():
    # A job started in the background ignores SIGINT and SIGQUIT, and its
    # children inherit that: the signals tested are given their default.
    for numero in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
        signal.signal(numero, signal.SIG_DFL)


class Defaillances(DansUnDossier):
    """Faults of the machine: memory, signals, a closed output."""

    @unittest.skipIf(instrumente(), "a sanitizer's address space exceeds any limit")
    def test_memoire_epuisee_jamais_un_succes(self):
        # Out of memory while reading or while filtering, whatever the limit:
        # either the whole result and 0, or the message, 1 and nothing written.
        source = self.ecris("groupes.tex", b"\\emph{x " * 1000000)
        complet = lance("--format", "json", source)
        self.assertEqual(complet.returncode, 0, complet.stderr)
        issues = set()
        for mo in range(16, 400, 16):
            with self.subTest(mo=mo):
                r = subprocess.run([PROGRAMME, "--format", "json", source], capture_output=True,
                                   preexec_fn=limite_memoire(mo << 20), timeout=60)
                issues.add(r.returncode)
                if r.returncode == 0:
                    self.assertEqual(r.stdout, complet.stdout)
                else:
                    self.assertEqual((r.returncode, r.stdout), (1, b""))
                    self.assertEqual(r.stderr.decode(), "filtre-latex: out of memory while filtering %s\n" % source)
        self.assertEqual(issues, {0, 1})

    @unittest.skipIf(instrumente(), "a sanitizer's address space exceeds any limit")
    def test_entree_sans_fin(self):
        # The filter and check name the input, with their error status.
        for args, statut in ((["-"], 1), (["check", "--checker", "hunspell", "-"], 2)):
            with self.subTest(args=args):
                code, sortie, erreurs = sans_fin(*args, memoire=256 << 20)
                self.assertEqual((code, sortie), (statut, b""), erreurs)
                self.assertIn(b"out of memory while filtering -", erreurs)

    def test_check_sortie_fermee(self):
        entree = self.ecris("a.tex", b"Le chat.")
        r = subprocess.run("exec %s check %s >&-" % (REEL, entree), shell=True, stderr=subprocess.PIPE)
        self.assertEqual(r.returncode, 2)
        self.assertIn(b"standard output is closed", r.stderr)

    def test_signal_efface_le_temporaire(self):
        # Each signal that ends a run mid-way removes the file being written,
        # keeps the target as it was, and still shows in the exit status.
        sortie = self.ecris("sortie.txt", b"ancien")
        for numero in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(signal=numero):
                # Standard input left open: the run waits, its output begun.
                p = subprocess.Popen([PROGRAMME, "-o", sortie, "-"], stdin=subprocess.PIPE, stderr=subprocess.PIPE,
                                     preexec_fn=signaux_par_defaut)
                self.addCleanup(p.stdin.close)
                while len(os.listdir(self.dossier)) < 2 and p.poll() is None:
                    time.sleep(0.01)
                self.assertTrue(any(".tmp-" in n for n in os.listdir(self.dossier)))
                p.send_signal(numero)
                self.assertEqual(p.wait(60), -numero)
                p.stderr.close()
                self.assertEqual(os.listdir(self.dossier), ["sortie.txt"])
                with open(sortie, "rb") as f:
                    self.assertEqual(f.read(), b"ancien")

    def test_sortie_garde_mode_et_proprietaire(self):
        entree = self.ecris("a.tex", b"\\emph{x}")
        sortie = self.chemin("sortie.txt")
        umask = lambda: os.umask(0o022)
        for mode in (0o600, 0o640, 0o444, 0o755, 0o666):
            with self.subTest(mode=oct(mode)):
                self.ecris("sortie.txt", b"ancien")
                os.chmod(sortie, mode)
                r = subprocess.run([PROGRAMME, "-o", sortie, entree], capture_output=True, preexec_fn=umask)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(os.stat(sortie).st_mode & 0o7777, mode)
        # A new file: what the umask leaves.
        os.unlink(sortie)
        subprocess.run([PROGRAMME, "-o", sortie, entree], preexec_fn=lambda: os.umask(0o027))
        self.assertEqual(os.stat(sortie).st_mode & 0o7777, 0o640)
        # A hard link is replaced, as by sed -i: the other name keeps the old text.
        lien = self.chemin("lien.txt")
        os.link(sortie, lien)
        self.ecris("b.tex", b"neuf")
        self.assertEqual(lance("-o", sortie, self.chemin("b.tex")).returncode, 0)
        with open(lien, "rb") as ancien, open(sortie, "rb") as neuf:
            self.assertEqual((ancien.read(), neuf.read()), (b"x", b"neuf"))
        if os.geteuid() != 0:
            return
        # Another user's file keeps its owner and group; one the caller cannot
        # give back is not replaced.
        os.chown(sortie, 12345, 54321)
        self.assertEqual(lance("-o", sortie, entree).returncode, 0)
        self.assertEqual((os.stat(sortie).st_uid, os.stat(sortie).st_gid), (12345, 54321))
        os.chmod(self.dossier, 0o777)
        os.chmod(entree, 0o644)
        os.chown(sortie, 0, 0)
        os.chmod(sortie, 0o640)

        def autre():
            os.setgid(54321)
            os.setuid(12345)

        r = subprocess.run([PROGRAMME, "-o", sortie, entree], capture_output=True, preexec_fn=autre)
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"cannot keep the owner", r.stderr)
        self.assertEqual(sorted(os.listdir(self.dossier)), ["a.tex", "b.tex", "lien.txt", "sortie.txt"])
        self.assertEqual((os.stat(sortie).st_uid, os.stat(sortie).st_mode & 0o777), (0, 0o640))

    def test_nom_qui_n_est_pas_utf8(self):
        # Each bad sequence of the name becomes U+FFFD, as Python decodes it.
        nom = os.path.join(os.fsencode(self.dossier), b"caf\xe9-\xe2\x82-\xf0\x9f\x98\x80-\xed\xa0\x80.tex")
        with open(nom, "wb") as f:
            f.write(b"\\emph{x}")
        attendu = nom.decode("utf-8", "replace")
        r = subprocess.run([PROGRAMME, "--format", "json", nom], capture_output=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(json.loads(r.stdout.decode("utf-8"))["file"], attendu)
        r = subprocess.run([PROGRAMME, "--format", "html", nom], capture_output=True)
        self.assertIn("<h2>%s</h2>" % attendu, r.stdout.decode("utf-8"))


class Options(unittest.TestCase):
    def test_json_indente_meme_objet(self):
        une = lance("--format", "json", fixture("latin9.tex"))
        indente = lance("--format", "json", "--pretty", fixture("latin9.tex"))
        self.assertEqual(json.loads(indente.stdout), json.loads(une.stdout))
        self.assertGreater(indente.stdout.count(b"\n"), 5)
        self.assertEqual(lance("--pretty", fixture("latin9.tex")).returncode, 2)

    def test_aide_documente_chaque_option(self):
        aide = lance("--help").stdout.decode()
        for option in ("--format", "--pretty", "--encoding", "--recursive", "--jobs", "--output",
                       "--quiet", "--version", "latin-9", "html", "Exit status", "Example", "check --help"):
            self.assertIn(option, aide)
        self.assertEqual(lance("-j", "0", fixture("latin1.tex")).returncode, 2)


# The program itself, also when the tests above run through the wrapper that
# adds --vocabulary none (tests/outils/sans_vocabulaire.sh): what follows
# tests the vocabulary, once.
REEL = os.environ.get("FILTRE_LATEX_PROGRAMME", PROGRAMME)
UNE_FOIS = "FILTRE_LATEX_PROGRAMME" in os.environ


def lance_reel(*args, entree=b"", cwd=None):
    return subprocess.run([REEL, *args], input=entree, capture_output=True, timeout=60, cwd=cwd)


@unittest.skipIf(UNE_FOIS, "run once, with the program itself")
class ProjetEtVocabulaire(unittest.TestCase):
    DOCUMENT = "\\newcommand{\\nom}[1]{\\textsc{#1}}\nLe \\espece{chat} de \\nom{Martin} \\textcite{k}.\n"

    def setUp(self):
        self.dossier = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dossier)

    def ecris(self, nom, texte):
        chemin = os.path.join(self.dossier, nom)
        os.makedirs(os.path.dirname(chemin), exist_ok=True)
        with open(chemin, "w", encoding="utf-8") as f:
            f.write(texte)
        return chemin

    def texte(self, *args, **kw):
        r = lance_reel(*args, **kw)
        self.assertEqual(r.returncode, 0, r.stderr)
        return r.stdout.decode()

    def test_le_fichier_de_projet_le_plus_proche(self):
        self.ecris(".filtre-latex.toml", '[command.espece]\nargs = ["prose"]\n')
        doc = self.ecris("chapitres/un/a.tex", self.DOCUMENT)
        self.assertIn("Le chat de", self.texte(doc))
        # A nearer one wins, and it is the only one read.
        self.ecris("chapitres/.filtre-latex.toml", "language = \"fr\"\n")
        self.assertIn("Le  de", self.texte(doc))
        # Standard input: from the current folder.
        self.assertIn("Le chat de", self.texte("-", entree=self.DOCUMENT.encode(), cwd=self.dossier))
        self.assertIn("Le  de", self.texte("-", entree=self.DOCUMENT.encode(),
                                           cwd=os.path.join(self.dossier, "chapitres")))

    def test_config_et_no_config(self):
        projet = self.ecris("ailleurs/projet.toml", '[command.espece]\nargs = ["prose"]\n')
        doc = self.ecris("a.tex", self.DOCUMENT)
        self.ecris(".filtre-latex.toml", "[environment.x]\nhidden = true\n")
        self.assertIn("Le  de", self.texte(doc))
        self.assertIn("Le chat de", self.texte("--config", projet, doc))
        self.ecris(".filtre-latex.toml", '[command.espece]\nargs = ["prose"]\n')
        self.assertIn("Le  de", self.texte("--no-config", doc))

    def test_erreur_du_fichier_de_projet_code_2(self):
        doc = self.ecris("a.tex", self.DOCUMENT)
        projet = self.ecris(".filtre-latex.toml", 'language = "fr"\n\n[command.espece]\nargs = ["prosaic"]\n')
        for args in ([doc], ["--config", projet, doc], ["check", doc]):
            r = lance_reel(*args)
            self.assertEqual(r.returncode, 2, args)
            self.assertIn(("%s:4:" % projet).encode(), r.stderr, args)
            self.assertEqual(r.stdout, b"", args)
        r = lance_reel("--config", os.path.join(self.dossier, "absent.toml"), doc)
        self.assertEqual(r.returncode, 2)
        self.assertIn(b"absent.toml", r.stderr)
        self.assertEqual(lance_reel("--no-config", doc).returncode, 0)

    def test_vocabulary_none_est_la_table_integree(self):
        self.ecris(".filtre-latex.toml", '[command.espece]\nargs = ["prose"]\n')
        doc = self.ecris("a.tex", self.DOCUMENT)
        defaut = self.texte("--format", "json", doc)
        aucun = self.texte("--format", "json", "--vocabulary", "none", doc)
        # The document's \nom, the project's \espece and biblatex's \textcite
        # are hidden whole by the built-in tables alone.
        self.assertEqual(json.loads(aucun)["text"].replace("\x07", ""), " Le  de  . ")
        texte = json.loads(defaut)["text"].replace("\x07", "")
        self.assertIn("Le chat de Martin ", texte)  # \nom, from its definition
        self.assertTrue(texte.endswith(" Martin. "), texte)  # biblatex's placeholder
        self.assertEqual(lance_reel("--vocabulary", "all", doc).returncode, 2)

    def test_print_vocabulary(self):
        self.ecris(".filtre-latex.toml", '[command.espece]\nargs = ["prose"]\nstyle = "italic"\n'
                                         '[command.textcite]\nargs = ["hidden"]\n')
        doc = self.ecris("a.tex", self.DOCUMENT)
        sortie = self.texte("--print-vocabulary", doc)
        projet = os.path.join(self.dossier, ".filtre-latex.toml")
        groupes = [l for l in sortie.splitlines() if l.startswith("# ")]
        self.assertEqual(len(groupes), 4, sortie)
        self.assertIn("bundled", groupes[0])
        self.assertIn(doc, groupes[1])
        self.assertIn("guessed", groupes[2])
        self.assertIn(projet, groupes[3])
        fourni, definitions, devinees, du_projet = re.split(r"^# .*\n", sortie, flags=re.M)[1:]
        self.assertEqual(devinees, "")  # every command of the document is known
        self.assertIn('[command.nom]\nargs = ["prose"]\n', definitions)
        self.assertIn('[command.espece]\nargs = ["prose"]\nstyle = "italic"\n', du_projet)
        # A row the project replaces is shown once, with the project's rows.
        self.assertIn("[command.textcite]", du_projet)
        self.assertNotIn("[command.textcite]", fourni)
        self.assertIn("[command.autocite]", fourni)
        # The same with check; nothing is checked.
        self.assertEqual(lance_reel("check", "--print-vocabulary", doc).stdout.decode(), sortie)

    def test_directives(self):
        doc = self.ecris("a.tex", "Un.\n% filtre-latex: ignore begin\nDeux \\emph{mots}.\n\nTrois.\n"
                                  "% filtre-latex: ignore end\nQuatre.\n%filtre-latex: ignorer\n"
                                  "%% filtre-latex: ignore begin\nCinq.\n")
        for vocabulaire in ("default", "none"):
            r = lance_reel("--no-config", "--vocabulary", vocabulaire, doc)
            self.assertEqual(r.returncode, 0)
            self.assertEqual(r.stdout.decode().split(), ["Un.", "Quatre."])
            self.assertEqual(r.stderr.decode().splitlines(), [
                "filtre-latex: warning: %s:8: unknown filtre-latex directive 'ignorer' "
                "(known: ignore begin, ignore end, disable RULE)" % doc,
                "filtre-latex: warning: %s:9: 'ignore begin' without 'ignore end': "
                "ignored to the end of the file" % doc])
        r = json.loads(lance_reel("--format", "json", doc).stdout)
        self.assertEqual(r["styles"], [])  # \emph{mots} is in the region
        self.assertIn("Un. \n\n", r["text"])
        self.assertIn("\n\nQuatre.", r["text"])


if __name__ == "__main__":
    unittest.main(verbosity=1)
