#!/usr/bin/env python3
"""`filtre-latex lsp` through a scripted client: the same findings as check
on the same files, ranges in UTF-16, incremental edits, the commands, the
settings, and the answers to malformed or untimely messages."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsp"))
from client import PROGRAMME, Client, trame, uri  # noqa: E402
from test_langues import SANS_HARPER, harper_present  # noqa: E402

ICI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "verification")


def grammalecte_present():
    return subprocess.run(["/usr/bin/python3", "-c", "import grammalecte"], capture_output=True).returncode == 0


def dictionnaire_present(nom):
    return any(os.path.exists(os.path.join(d, nom + ".dic")) for d in ("/usr/share/hunspell", "/usr/share/myspell"))


def offset(texte, position):
    """The UTF-16 offset of an LSP position in texte."""
    lignes = texte.encode("utf-16-le").decode("utf-16-le").split("\n")
    avant = sum(len(l.encode("utf-16-le")) // 2 + 1 for l in lignes[:position["line"]])
    return avant + position["character"]


def couvert(texte, r):
    u = texte.encode("utf-16-le")
    return u[2 * offset(texte, r["start"]):2 * offset(texte, r["end"])].decode("utf-16-le")


def enfants(pid):
    """The processes pid started; there must be some."""
    trouves = []
    for tache in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/children" % (pid, tache)) as f:
            trouves += [int(e) for e in f.read().split()]
    assert trouves, "no child process"
    return trouves


HUNSPELL = {"checkers": "hunspell", "debounce": 0}
FAUTE = "\\documentclass{article}\n\\begin{document}\n%s\n\\end{document}\n"
# An accent and a character outside the BMP before the unknown word.
LIGNE = "L'élève écrit 😀 et une fôte ici."


@unittest.skipUnless(dictionnaire_present("fr"), "hunspell-fr is not installed (tests/lancer.sh installs it)")
class Documents(unittest.TestCase):
    def setUp(self):
        self.dossier = tempfile.TemporaryDirectory()
        self.chemin = os.path.join(self.dossier.name, "doc.tex")
        self.texte = FAUTE % LIGNE
        with open(self.chemin, "w", encoding="utf-8") as f:
            f.write(self.texte)
        self.client = Client(self.dossier.name, HUNSPELL)
        self.addCleanup(self.client.tue)
        self.addCleanup(self.dossier.cleanup)

    def mots(self, publication):
        return [(couvert(self.texte, d["range"]), d["code"]) for d in publication["diagnostics"]]

    def test_ranges_in_utf16_and_incremental_edits(self):
        p = self.client.ouvre(self.chemin)
        self.assertEqual(p["version"], 1)
        [d] = p["diagnostics"]
        self.assertEqual(d["range"], {"start": {"line": 2, "character": 24}, "end": {"line": 2, "character": 28}})
        self.assertEqual((d["source"], d["code"], d["data"]["word"]), ("filtre-latex", "spelling", "fôte"))
        # Inserted before the word, after the astral character: the range moves by 5 units.
        self.client.change(self.chemin, 2, [{"range": {"start": {"line": 2, "character": 17},
                                                        "end": {"line": 2, "character": 17}}, "text": "puis "}])
        p = self.client.diagnostics(uri(self.chemin), 2)
        self.assertEqual(p["diagnostics"][0]["range"]["start"], {"line": 2, "character": 29})
        # A change across lines, then the whole text at once.
        self.client.change(self.chemin, 3, [{"range": {"start": {"line": 1, "character": 16},
                                                        "end": {"line": 2, "character": 0}}, "text": "\nUne fôte. "}])
        p = self.client.diagnostics(uri(self.chemin), 3)
        self.assertEqual([d["range"]["start"] for d in p["diagnostics"]],
                         [{"line": 2, "character": 4}, {"line": 2, "character": 39}])
        self.client.change(self.chemin, 4, [{"text": FAUTE % "Rien à redire."}])
        self.assertEqual(self.client.diagnostics(uri(self.chemin), 4)["diagnostics"], [])
        # Closed: its diagnostics cleared, the document no longer known.
        self.client.change(self.chemin, 5, [{"text": self.texte}])
        self.assertEqual(len(self.client.diagnostics(uri(self.chemin), 5)["diagnostics"]), 1)
        self.client.notifie("textDocument/didClose", {"textDocument": {"uri": uri(self.chemin)}})
        p = self.client.diagnostics(uri(self.chemin))
        self.assertEqual((p["diagnostics"], "version" in p), ([], False))
        r = self.client.reponse(self.client.demande("textDocument/codeAction", {
            "textDocument": {"uri": uri(self.chemin)}, "range": d["range"]}))
        self.assertEqual(r["error"]["code"], -32602)

    def test_edits_within_the_debounce_are_checked_once_at_their_last_version(self):
        self.client.resultat("shutdown")  # a server with a debounce
        self.client = Client(self.dossier.name, {"checkers": "hunspell", "debounce": 300})
        self.client.ouvre(self.chemin)
        for version in range(2, 6):
            self.client.change(self.chemin, version, [{"range": {"start": {"line": 2, "character": 0},
                                                                  "end": {"line": 2, "character": 0}}, "text": "Oui, "}])
        p = self.client.diagnostics(uri(self.chemin))
        self.assertEqual(p["version"], 5)
        self.assertEqual(p["diagnostics"][0]["range"]["start"]["character"], 44)
        # A change that does not apply is logged, the text left as it was.
        self.client.change(self.chemin, 6, [{"range": {"start": {"line": 40, "character": 0},
                                                        "end": {"line": 41, "character": 0}}, "text": "y"}])
        self.client.attends(lambda n: n["method"] == "window/logMessage" and "outside" in n["params"]["message"])
        p = self.client.diagnostics(uri(self.chemin))
        self.assertEqual((p["version"], p["diagnostics"][0]["range"]["start"]["character"]), (6, 44))
        self.client.notifications.clear()
        time.sleep(0.5)
        self.client.resultat("shutdown")
        self.assertEqual([n for n in self.client.notifications if n["method"].endswith("Diagnostics")], [])

    def actions(self, diagnostic):
        return self.client.resultat("textDocument/codeAction", {
            "textDocument": {"uri": uri(self.chemin)}, "range": diagnostic["range"],
            "context": {"diagnostics": [diagnostic]}})

    def commande(self, action):
        """Runs the action's command; the republished diagnostics must come before the answer."""
        ident = self.client.demande("workspace/executeCommand", {"command": action["command"]["command"],
                                                                 "arguments": action["command"]["arguments"]})
        self.client.reponse(ident)
        publiees = [n for n in self.client.notifications if n["method"] == "textDocument/publishDiagnostics"]
        self.assertTrue(publiees, "no diagnostics published before the answer")
        self.client.notifications.clear()
        return publiees[-1]["params"]

    def test_code_actions(self):
        [d] = self.client.ouvre(self.chemin)["diagnostics"]
        actions = self.actions(d)
        titres = [a["title"] for a in actions]
        self.assertIn("Replace with “côte”", titres)
        edit = next(a for a in actions if a["title"] == "Replace with “côte”")["edit"]
        self.assertEqual(edit["documentChanges"], [{"textDocument": {"uri": uri(self.chemin), "version": 1},
                                                    "edits": [{"range": d["range"], "newText": "côte"}]}])
        ajoute = next(a for a in actions if a.get("command", {}).get("command") == "filtre-latex.addWord")
        self.assertEqual(self.commande(ajoute)["diagnostics"], [])
        with open(os.path.join(self.dossier.name, ".filtre-latex-words.txt"), encoding="utf-8") as f:
            self.assertEqual(f.read(), "fôte\n")
        # A second document of the workspace knows the word too.
        autre = os.path.join(self.dossier.name, "autre.tex")
        self.assertEqual(self.client.ouvre(autre, FAUTE % "Une fôte et une fautte.")["diagnostics"][0]["data"]["word"],
                         "fautte")

    def test_hide_and_disable(self):
        texte = FAUTE % "Une fôte. Encore une fôte."
        with open(self.chemin, "w", encoding="utf-8") as f:
            f.write(texte)
        self.client.ouvre(self.chemin, FAUTE % "Une fôte. Encore une fôte. Une autre fôte.")
        d = self.client.ouvre(self.chemin, texte, 2)["diagnostics"]
        cache = next(a for a in self.actions(d[1]) if a.get("command", {}).get("command") == "filtre-latex.hideFinding")
        restent = self.commande(cache)["diagnostics"]
        self.assertEqual([x["range"] for x in restent], [d[0]["range"]])
        # Hidden for the project, in its project file: check hides it too, and so does the next session.
        projet = os.path.join(self.dossier.name, ".filtre-latex.toml")
        with open(projet, encoding="utf-8") as f:
            self.assertEqual(f.read(), '\n[[hide]]\nrule = "hunspell/spelling"\nsentence = "Encore une fôte."\n')
        r = subprocess.run([PROGRAMME, "check", "--checker", "hunspell", "--format", "json", self.chemin],
                           capture_output=True, timeout=60)
        self.assertEqual([json.loads(l)["offset"] for l in r.stdout.splitlines()], [offset(texte, d[0]["range"]["start"])])
        self.commande(cache)  # hidden once
        with open(projet, encoding="utf-8") as f:
            self.assertEqual(f.read().count("[[hide]]"), 1)
        suivant = Client(self.dossier.name, HUNSPELL)
        self.addCleanup(suivant.tue)
        self.assertEqual([x["range"] for x in suivant.ouvre(self.chemin, texte)["diagnostics"]], [d[0]["range"]])
        # Disabling a rule writes it into the project file, which check then reads as well.
        projet = os.path.join(self.dossier.name, ".filtre-latex.toml")
        with open(projet, "w") as f:
            f.write("# settings\nlanguage = \"fr\"\n\n[command.foo]\nargs = [\"prose\"]\n")
        action = {"command": {"command": "filtre-latex.disableRule",
                              "arguments": [{"uri": uri(self.chemin), "rule": "hunspell/spelling"}]}}
        self.assertEqual(self.commande(action)["diagnostics"], [])
        with open(projet) as f:
            self.assertEqual(f.read(), "# settings\nlanguage = \"fr\"\n\ndisable = [\"hunspell/spelling\"]\n"
                                       "[command.foo]\nargs = [\"prose\"]\n")
        action["command"]["arguments"][0]["rule"] = "other"
        self.commande(action)
        with open(projet) as f:
            self.assertIn("disable = [\"hunspell/spelling\", \"other\"]\n", f.read())


    def test_hunspell_first_then_with_the_grammar_checker(self):
        """A grammar checker that answers only when told: Hunspell's findings come before its answer, and the
        publication after it holds both, the findings of the paragraphs not changed kept meanwhile."""
        tube = os.path.join(self.dossier.name, "tube")
        os.mkfifo(tube)
        client = Client(self.dossier.name, {"checkers": "all", "debounce": 0}, env=dict(
            os.environ, FILTRE_LATEX_GRAMMALECTE_WORKER=os.path.join(ICI, "faux_travailleur.py"),
            FAUX_TRAVAILLEUR="attend", FAUX_TUBE=tube))
        self.addCleanup(client.tue)

        def ecris():
            with open(tube, "w") as f:
                f.write("\n")

        def libere():  # the worker opens the pipe once it reads its paragraph
            threading.Thread(target=ecris, daemon=True).start()

        def resume(publication, texte):
            return [(d["data"]["checker"], couvert(texte, d["range"])) for d in publication["diagnostics"]]

        texte = FAUTE % "Une fôte ici.\n\nBLOQUE une autre fôte."
        client.notifie("textDocument/didOpen", {"textDocument": {
            "uri": uri(self.chemin), "languageId": "latex", "version": 1, "text": texte}})
        self.assertEqual(resume(client.diagnostics(uri(self.chemin), 1, 20), texte),
                         [("hunspell", "fôte"), ("hunspell", "fôte")])
        libere()
        complete = client.publie(self.chemin, 1)
        self.assertEqual(resume(complete, texte),
                         [("grammalecte", "Une"), ("hunspell", "fôte"), ("grammalecte", "BLOQUE"), ("hunspell", "fôte")])
        self.assertIn("côte", complete["diagnostics"][1]["data"]["suggestions"])  # asked once the grammar is known
        nouveau = texte.replace("autre", "seconde")
        client.change(self.chemin, 2, [{"text": nouveau}])
        self.assertEqual(resume(client.diagnostics(uri(self.chemin), 2, 20), nouveau),
                         [("grammalecte", "Une"), ("hunspell", "fôte"), ("hunspell", "fôte")])
        libere()
        self.assertEqual(resume(client.publie(self.chemin, 2), nouveau),
                         [("grammalecte", "Une"), ("hunspell", "fôte"), ("grammalecte", "BLOQUE"), ("hunspell", "fôte")])


@unittest.skipUnless(dictionnaire_present("fr"), "hunspell-fr is not installed (tests/lancer.sh installs it)")
class Configuration(unittest.TestCase):
    def test_the_three_doors(self):
        with tempfile.TemporaryDirectory() as dossier:
            chemin = os.path.join(dossier, "doc.tex")
            texte = FAUTE % "Une fôte et une fautte."
            # workspace/configuration, asked when the client says it can answer.
            reglages = {"checkers": "hunspell", "debounce": 0, "disable": []}

            class Repond(Client):
                def serveur_demande(self, m):
                    self.demandes = getattr(self, "demandes", []) + [m]
                    if m["method"] == "workspace/configuration":
                        self.envoie({"jsonrpc": "2.0", "id": m["id"], "result": [reglages]})

            client = Repond(dossier, {"checkers": "hunspell", "debounce": 0, "severity": {"spelling": "error"}},
                            {"workspace": {"configuration": True}})
            self.addCleanup(client.tue)
            limite = time.monotonic() + 30
            while not hasattr(client, "demandes"):
                client._suivant(limite)
            p = client.ouvre(chemin, texte)
            self.assertEqual([d["severity"] for d in p["diagnostics"]], [1, 1])
            self.assertEqual(client.demandes[0]["params"], {"items": [{"section": "filtre-latex"}]})
            self.assertIsInstance(client.demandes[0]["id"], int)
            reglages["disable"] = ["spelling"]
            client.notifie("workspace/didChangeConfiguration", {"settings": None})
            self.assertEqual(client.diagnostics(uri(chemin))["diagnostics"], [])
            # didChangeConfiguration with the section itself; a wrong key is logged and left out.
            client.notifie("workspace/didChangeConfiguration", {"settings": {"filtre-latex": {"jobs": "many"}}})
            client.attends(lambda n: n["method"] == "window/logMessage" and "jobs" in n["params"]["message"])
            client.notifie("workspace/didChangeConfiguration",
                           {"settings": {"filtre-latex": {"check": "save", "severity": {"spelling": "hint"}}}})
            self.assertEqual([d["severity"] for d in client.diagnostics(uri(chemin))["diagnostics"]], [4, 4])
            client.change(chemin, 2, [{"text": texte + "Encore une fôte.\n"}])
            client.notifie("textDocument/didSave", {"textDocument": {"uri": uri(chemin)}})
            self.assertEqual(len(client.diagnostics(uri(chemin), 2)["diagnostics"]), 3)
            self.assertEqual(client.arrete(), 0)


    def test_only_the_protocol_on_standard_output(self):
        with tempfile.TemporaryDirectory() as dossier:
            # A "Python" that writes a frame of its own to the server's standard output.
            python = os.path.join(dossier, "python")
            with open(python, "w") as f:
                f.write("#!/bin/sh\nprintf 'Content-Length: 5\\r\\n\\r\\nnoise' > /proc/$PPID/fd/1\n"
                        "echo '{\"error\": \"not Grammalecte\"}'\n")
            os.chmod(python, 0o755)
            client = Client(dossier, {"python": python, "debounce": 0})
            self.addCleanup(client.tue)
            p = client.ouvre(os.path.join(dossier, "doc.tex"), FAUTE % "Une fôte.")
            self.assertEqual([d["data"]["checker"] for d in p["diagnostics"]], ["hunspell"])
            self.assertEqual(client.arrete(), 0)


@unittest.skipUnless(grammalecte_present(), "python3-grammalecte is not installed (tests/lancer.sh installs it)")
@unittest.skipUnless(dictionnaire_present("fr") and dictionnaire_present("en_US"),
                     "hunspell-fr and hunspell-en-us are not installed (tests/lancer.sh installs them)")
class CommeCheck(unittest.TestCase):
    """The server publishes what check reports, file by file, edit after edit."""

    def resume_check(self, chemin, *options):
        r = subprocess.run([PROGRAMME, "check", "--format", "json", *options, chemin], capture_output=True,
                           timeout=300)
        self.assertIn(r.returncode, (0, 1), r.stderr)
        # A root's findings are followed by those of the files it reaches.
        return [(c["offset"], c["offset"] + c["length"], c["checker"], c["rule"], c["message"], c["suggestions"])
                for c in map(json.loads, r.stdout.decode().splitlines()) if os.path.samefile(c["file"], chemin)]

    def resume_serveur(self, texte, publication):
        return [(offset(texte, d["range"]["start"]), offset(texte, d["range"]["end"]), d["data"]["checker"],
                 d["code"], d["message"], d["data"]["suggestions"]) for d in publication["diagnostics"]]

    def test_same_findings_as_check(self):
        def lis(nom):
            with open(os.path.join(os.path.dirname(ICI), nom), encoding="utf-8") as f:
                return f.read()

        # French with English stretches and a German one; English that names no language.
        fichiers = [(nom, lis(nom)) for nom in ("verification/erreurs_fr.tex", "verification/erreurs_en.tex",
                                                "fixtures/non_fermes_en.tex", "verification/melange_fr_en.tex")]
        fichiers.append(("sans_langue.tex", lis("verification/grammaire_en.tex").replace("\\usepackage[american]{babel}\n", "")))
        self.assertNotIn("babel", fichiers[-1][1])
        # What check never shows: the pieces of inclusive writing, roman numerals, an address.
        fichiers.append(("formes_fr.tex", "\\documentclass{article}\n\\usepackage[french]{babel}\n\\begin{document}\n"
                         "\\section{Formes}\nLes observateur·rice·s du XIXe siècle et les étudiant·e·s du jardin lisent "
                         "https://exemple.org/mobilite/page chaque jour, avec une errreur.\n\\end{document}\n"))
        with tempfile.TemporaryDirectory() as dossier:
            client = Client(dossier, {"debounce": 0})
            self.addCleanup(client.tue)
            for nom, texte in fichiers:
                chemin = os.path.join(dossier, os.path.basename(nom))
                version = 1
                # As opened, then with a paragraph changed and one added;
                # then each line a paragraph, a word put in the first (the
                # others move) and the first two joined again.
                debut = texte.find("\\section") if "\\section" in texte else texte.index("\\begin{document}")
                fin = texte.index("\\end{document}")
                coupe = texte[:debut] + texte[debut:fin].replace("\n", "\n\n") + texte[fin:]
                suivant = coupe.index("\n\n", debut) + 2
                avec = coupe[:suivant] + "Voici " + coupe[suivant:]
                for nouveau in (texte, texte.replace("jardin", "parc", 1).replace("weathr", "wethr", 1)
                                + "\n\nLes enfant sont partis.\n", coupe, avec,
                                avec[:suivant - 1] + avec[suivant:]):
                    with open(chemin, "w", encoding="utf-8") as f:
                        f.write(nouveau)
                    if version == 1:
                        p = client.ouvre(chemin, nouveau)
                    else:
                        client.change(chemin, version, [{"text": nouveau}])
                        p = client.publie(chemin, version)
                    attendu = self.resume_check(chemin)
                    self.assertTrue(attendu)
                    self.assertEqual(self.resume_serveur(nouveau, p), attendu, nom)
                    version += 1
            self.assertTrue([m for m in client.journal if "sans_langue.tex: no language declared, English guessed" in m])
            self.assertEqual(client.arrete(), 0)

    def test_a_part_is_checked_with_its_root_as_check_checks_it(self):
        with tempfile.TemporaryDirectory() as dossier:
            shutil.copytree(os.path.join(os.path.dirname(ICI), "fixtures", "racine"), dossier, dirs_exist_ok=True)
            racine, chapitre = os.path.join(dossier, "racine.tex"), os.path.join(dossier, "chapitres", "chapitre.tex")
            client = Client(dossier, {"debounce": 0})
            self.addCleanup(client.tue)

            def compare(publication, *options):
                with open(publication["uri"][len("file://"):], encoding="utf-8") as f:
                    texte = f.read()
                self.assertEqual(self.resume_serveur(texte, publication), self.resume_check(f.name, *options))
                return [d["data"]["word"] for d in publication["diagnostics"]]

            # In English, with the root's macro: its word is the one finding.
            self.assertEqual(compare(client.ouvre(chapitre)), ["wrnog"])
            with open(chapitre, "a", encoding="utf-8") as f:
                f.write("\nA secnd paragraph.\n")
            with open(chapitre, encoding="utf-8") as f:
                client.change(chapitre, 2, [{"text": f.read()}])
            self.assertEqual(compare(client.publie(chapitre, 2)), ["wrnog", "secnd"])
            # The root itself, with its part's definitions; saved with a new macro, its part is checked again.
            compare(client.ouvre(racine))
            with open(racine, encoding="utf-8") as f:
                nouvelle = f.read().replace("{wrnog}", "{anothr}")
            with open(racine, "w", encoding="utf-8") as f:
                f.write(nouvelle)
            client.change(racine, 2, [{"text": nouvelle}])
            client.notifie("textDocument/didSave", {"textDocument": {"uri": uri(racine)}})
            self.assertEqual(compare(client.publie(chapitre, 2)), ["anothr", "secnd"])
            # "root": false reads each file alone, as --no-root: without the root's macro.
            client.notifie("workspace/didChangeConfiguration",
                           {"settings": {"debounce": 0, "root": False, "language": "en_US"}})
            self.assertEqual(compare(client.publie(chapitre, 2), "--no-root", "--lang", "en_US"), ["secnd"])
            self.assertEqual(client.arrete(), 0)

    def test_a_worker_that_dies_is_started_again(self):
        with tempfile.TemporaryDirectory() as dossier:
            client = Client(dossier, {"debounce": 0, "checkers": "grammalecte"})
            self.addCleanup(client.tue)
            chemin = os.path.join(dossier, "doc.tex")
            texte = FAUTE % "Les enfant sont partis."
            self.assertEqual(len(client.ouvre(chemin, texte)["diagnostics"]), 1)
            for e in enfants(client.processus.pid):
                os.kill(e, 9)
            client.change(chemin, 2, [{"text": texte + "\n\nLes chat dorment.\n"}])
            client.attends(lambda n: n["method"] == "window/logMessage" and "again" in n["params"]["message"])
            self.assertEqual(len(client.diagnostics(uri(chemin), 2)["diagnostics"]), 2)
            # The client goes away without a word: the server and its new workers end.
            travailleurs = enfants(client.processus.pid)
            client.processus.stdin.close()
            self.assertEqual(client.processus.wait(30), 1)
            for e in travailleurs:
                self.assertRaises(ProcessLookupError, os.kill, e, 0)


@unittest.skipUnless(harper_present(), SANS_HARPER)
class HarperAuRepos(unittest.TestCase):
    def test_harper_stops_when_unused_and_starts_again_with_the_same_findings(self):
        with open(os.path.join(ICI, "grammaire_en.tex"), encoding="utf-8") as f:
            texte = f.read()
        with tempfile.TemporaryDirectory() as dossier:
            client = Client(dossier, {"debounce": 0, "checkers": "harper", "harperIdle": 2})
            self.addCleanup(client.tue)
            chemin = os.path.join(dossier, "doc.tex")
            comme = CommeCheck()

            def compare(nouveau, publication):
                with open(chemin, "w", encoding="utf-8") as f:
                    f.write(nouveau)
                attendu = CommeCheck.resume_check(comme, chemin, "--checker", "harper")
                self.assertTrue(attendu)
                self.assertEqual(CommeCheck.resume_serveur(comme, nouveau, publication), attendu)

            publication = client.ouvre(chemin, texte)
            self.assertTrue(enfants(client.processus.pid))
            compare(texte, publication)
            limite = time.monotonic() + 30
            while sans_enfant(client.processus.pid) is False and time.monotonic() < limite:
                time.sleep(0.05)
            self.assertTrue(sans_enfant(client.processus.pid), "Harper still running after its rest")
            # An edit of English prose starts it again.
            nouveau = texte.replace("\\end{document}", "He have gone.\n\\end{document}")
            client.change(chemin, 2, [{"text": nouveau}])
            publication = client.publie(chemin, 2)
            self.assertTrue(enfants(client.processus.pid))
            compare(nouveau, publication)
            self.assertEqual(client.arrete(), 0)


def sans_enfant(pid):
    return all(not open("/proc/%d/task/%s/children" % (pid, t)).read().split() for t in os.listdir("/proc/%d/task" % pid))


class Protocole(unittest.TestCase):
    """Malformed and untimely messages: an error with the right code, never a crash."""

    def setUp(self):
        self.client = Client(initialise=False)
        self.addCleanup(self.client.tue)

    def erreur(self, octets):
        self.client.ecris(octets)
        limite = time.monotonic() + 30
        while None not in self.client.reponses:
            self.client._suivant(limite)
        return self.client.reponses.pop(None)["error"]["code"]

    def test_malformed_messages(self):
        self.assertEqual(self.client.reponse(self.client.demande("textDocument/codeAction"))["error"]["code"], -32002)
        self.client.resultat("initialize", {"capabilities": {}})
        for octets, code in [(trame(b"{not json"), -32700),
                             (b"Content-Type: x\r\n\r\n", -32700),
                             (b"Content-Length: abc\r\n\r\n", -32700),
                             (trame(b"[1, 2]"), -32600),
                             (trame(b'{"jsonrpc": "2.0", "id": [1], "method": "x"}'), -32600)]:
            self.assertEqual(self.erreur(octets), code, octets)
        for message, code in [({"id": 50, "method": "shutdown"}, -32600),  # no "jsonrpc"
                              ({"jsonrpc": "2.0", "id": 51, "method": "textDocument/hover"}, -32601),
                              ({"jsonrpc": "2.0", "id": 52, "method": "textDocument/codeAction",
                                "params": {"textDocument": {"uri": "file:///nowhere.tex"}}}, -32602),
                              ({"jsonrpc": "2.0", "id": 53, "method": "textDocument/codeAction", "params": 3}, -32602),
                              ({"jsonrpc": "2.0", "id": 54, "method": "workspace/executeCommand",
                                "params": {"command": "filtre-latex.nothing", "arguments": [{}]}}, -32602)]:
            self.client.envoie(message)
            self.assertEqual(self.client.reponse(message["id"])["error"]["code"], code, message)
        self.client.notifie("textDocument/unknown", {})  # a notification gets no answer
        self.client.notifie("textDocument/didChange", {"textDocument": {"uri": "file:///nowhere.tex"}})
        self.client.attends(lambda n: n["method"] == "window/logMessage" and "not open" in n["params"]["message"])
        self.assertEqual(self.client.arrete(), 0)

    def test_a_range_outside_the_document(self):
        self.client.resultat("initialize", {"capabilities": {}, "initializationOptions": {"check": "manual"}})
        self.client.notifie("textDocument/didOpen", {"textDocument": {
            "uri": "file:///tmp/x.tex", "languageId": "latex", "version": 1, "text": "a\nb\n"}})
        r = self.client.reponse(self.client.demande("textDocument/codeAction", {
            "textDocument": {"uri": "file:///tmp/x.tex"},
            "range": {"start": {"line": 9, "character": 0}, "end": {"line": 9, "character": 1}}}))
        self.assertEqual(r["error"]["code"], -32602)

    @unittest.skipUnless(dictionnaire_present("fr"), "hunspell-fr is not installed")
    def test_cancelled_request(self):
        self.client.resultat("initialize", {"capabilities": {}, "initializationOptions": HUNSPELL})
        # The request and its cancellation arrive while a long document is checked.
        texte = FAUTE % "\n\n".join("Paragraphe %d avec une fôte." % i for i in range(3000))
        ouvre = trame({"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {
            "uri": "file:///tmp/long.tex", "languageId": "latex", "version": 1, "text": texte}}})
        demande = trame({"jsonrpc": "2.0", "id": 7, "method": "textDocument/codeAction", "params": {
            "textDocument": {"uri": "file:///tmp/long.tex"},
            "range": {"start": {"line": 2, "character": 0}, "end": {"line": 2, "character": 1}}}})
        annule = trame({"jsonrpc": "2.0", "method": "$/cancelRequest", "params": {"id": 7}})
        self.client.ecris(ouvre + demande + annule)
        self.assertEqual(self.client.reponse(7)["error"]["code"], -32800)
        self.assertEqual(len(self.client.diagnostics("file:///tmp/long.tex", 1)["diagnostics"]), 3000)

    def test_exit_codes(self):
        self.client.resultat("initialize", {"capabilities": {}})
        self.client.notifie("exit", None)  # without shutdown
        self.assertEqual(self.client.processus.wait(30), 1)
        client = Client()
        self.addCleanup(client.tue)
        client.resultat("shutdown")
        self.assertEqual(client.reponse(client.demande("textDocument/codeAction"))["error"]["code"], -32600)
        client.processus.stdin.close()  # the client goes away: the server ends too
        self.assertEqual(client.processus.wait(30), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
