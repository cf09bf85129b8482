#!/usr/bin/env python3
"""The reports of `filtre-latex check` that people and CI read: the HTML page
(parsed, and rendered in headless Chromium), SARIF checked against what the
2.1.0 schema and code-scanning tools require, GitHub Actions annotations
decoded back, the baseline round trip, the summary and the progress line.
Hunspell gives the spelling findings; a stand-in for the Grammalecte worker
gives findings of every kind with messages full of characters to escape."""
import html.parser
import json
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_verification import couvert, dictionnaire_present, source_utf16  # noqa: E402

PROGRAMME = os.environ.get("FILTRE_LATEX", "filtre-latex")
ICI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "rapports")
EN = os.path.join(ICI, "rapport_en.tex")
FR = os.path.join(ICI, "rapport_fr.tex")
FAUX = os.path.join(ICI, "faux_grammalecte.py")
POLITIQUE = "default-src 'none'; style-src 'unsafe-inline'"
GENRES = {"spelling": "spelling", "g3__gn_zorglub__b1_a1": "grammar", "typo_espace_manquante": "typography",
          "pleo_monter_en_haut": "style", "g2__conf_un__b1": "grammar", "unclosed": "markup"}
NIVEAUX = {"spelling": "warning", "grammar": "warning", "typography": "note", "style": "note", "markup": "warning"}


def lance(*args, cwd=None, env=None):
    return subprocess.run([PROGRAMME, "check", *args], capture_output=True, timeout=120, cwd=cwd,
                          env=dict(os.environ, **(env or {})))


def hunspell(*args, **kw):
    return lance("--checker", "hunspell", "--lang", "en_US", *args, **kw)


def faux(*args, **kw):
    """Through the stand-in worker, as Grammalecte (the files are French)."""
    env = dict(kw.pop("env", {}), FILTRE_LATEX_GRAMMALECTE_WORKER=FAUX)
    return lance("--checker", "grammalecte", "--python", sys.executable, *args, env=env, **kw)


def en_json(verifie, *args, **kw):
    r = verifie("--format", "json", "-q", *args, **kw)
    return [json.loads(l) for l in r.stdout.decode().splitlines()]


def lignes_de(chemin):
    """The lines of a source as the page shows them: CR LF as LF, a lone CR
    as its control picture."""
    with open(chemin, "rb") as f:
        texte = f.read().decode("utf-8").replace("\r\n", "\n").replace("\r", "\u240d")
    return texte[:-1].split("\n") if texte.endswith("\n") else texte.split("\n")


class Page(html.parser.HTMLParser):
    """What the report page holds: for each file, its source lines as runs of
    (text, findings over it, faint, classes, id), its list of findings, and
    everything that could run or load."""

    def __init__(self, texte):
        super().__init__(convert_charrefs=True)
        self.pile, self.fichiers, self.scripts, self.evenements, self.liens = [], [], 0, [], []
        self.politique = None
        self.feed(texte)
        self.close()

    def handle_starttag(self, balise, attributs):
        a = dict(attributs)
        classes = (a.get("class") or "").split()
        self.scripts += balise in ("script", "iframe", "object", "embed")
        self.evenements += [n for n in a if n.startswith("on")]
        self.liens += [a[n] for n in ("href", "src", "action", "srcset") if n in a]
        if balise == "meta" and a.get("http-equiv") == "Content-Security-Policy":
            self.politique = a.get("content")
        if balise == "section":
            self.fichiers.append({"lignes": [], "liste": []})
        if balise == "div" and "l" in classes:
            self.fichiers[-1]["lignes"].append([])
        if balise == "li" and self.dans("ol", "liste"):
            self.fichiers[-1]["liste"].append({"classes": classes, "href": None, "lieu": ""})
        if balise == "a" and self.dans("ol", "liste"):
            self.fichiers[-1]["liste"][-1]["href"] = a.get("href")
        if balise not in ("meta", "br"):
            self.pile.append((balise, a, classes))

    def handle_endtag(self, balise):
        while self.pile:
            if self.pile.pop()[0] == balise:
                break

    def dans(self, balise, classe):
        return any(t == balise and classe in c for t, _, c in self.pile)

    def handle_data(self, donnees):
        if self.dans("div", "l"):
            marque = next(((a, c) for t, a, c in reversed(self.pile) if t == "mark"), None)
            pale = any("m" in c for _, _, c in self.pile)
            a, classes = marque or ({}, [])
            f = {int(k) for k in a.get("data-f", "").split()}
            self.fichiers[-1]["lignes"][-1].append((donnees, f, pale, classes, a.get("id"), a.get("title")))
        elif self.pile and self.pile[-1][0] == "a" and self.dans("ol", "liste"):
            self.fichiers[-1]["liste"][-1]["lieu"] += donnees

    def handle_startendtag(self, balise, attributs):
        self.handle_starttag(balise, attributs)
        self.handle_endtag(balise)


def ancres(texte):
    """The id of every empty mark, which html.parser gives no data for."""
    return set(re.findall(r'<mark [^>]*id="([^"]+)"[^>]*></mark>', texte))


class VerifiePage:
    def verifie_page(self, texte, fichiers):
        """fichiers: (path, findings in JSON) of each file, in order."""
        page = Page(texte)
        self.assertEqual(page.scripts, 0)
        self.assertEqual(page.evenements, [])
        self.assertTrue(all(l.startswith("#") for l in page.liens), page.liens)
        self.assertEqual(page.politique, POLITIQUE)
        self.assertEqual(len(page.fichiers), len(fichiers))
        for vu, (chemin, liste) in zip(page.fichiers, fichiers):
            # Every character of the source, escaped and back.
            self.assertEqual(["".join(r[0] for r in l) for l in vu["lignes"]], lignes_de(chemin))
            source = source_utf16(chemin)
            ids = {r[4] for l in vu["lignes"] for r in l if r[4]} | ancres(texte)
            self.assertEqual(len(vu["liste"]), len(liste))
            for k, c in enumerate(liste, 1):
                morceaux = [(n, len("".join(r[0] for r in ligne[:i])) + 1, r)
                            for n, ligne in enumerate(vu["lignes"], 1) for i, r in enumerate(ligne) if k in r[1]]
                self.assertTrue(morceaux, c)
                n, colonne, premier = morceaux[0]
                self.assertEqual((n, colonne), (c["line"], c["column"]), c)
                attendu = couvert(source, c).replace("\r\n", "\n")
                lu = "".join(("\n" if m[0] != morceaux[i - 1][0] else "") + m[2][0] if i else m[2][0]
                             for i, m in enumerate(morceaux))
                self.assertEqual(lu, attendu, c)
                genre = GENRES[c["rule"]]
                self.assertIn("g-" + genre, premier[3], c)
                self.assertIn(c["message"], premier[5])
                for s in c["suggestions"]:
                    self.assertIn(s, premier[5])
                article = vu["liste"][k - 1]
                self.assertEqual(article["lieu"], "%d:%d" % (c["line"], c["column"]))
                self.assertIn(article["href"][1:], ids)
                self.assertEqual(premier[4], article["href"][1:])
                self.assertIn("g-" + genre, article["classes"])
        return page

    def pale(self, page, n=0):
        return "".join(r[0] for l in page.fichiers[n]["lignes"] for r in l if r[2])


@unittest.skipUnless(dictionnaire_present("en_US"), "hunspell-en-us is not installed (tests/lancer.sh installs it)")
class Html(unittest.TestCase, VerifiePage):
    def test_chaque_constatation_a_sa_place_et_la_source_echappee(self):
        r = hunspell("--format", "html", "-q", EN)
        self.assertEqual(r.returncode, 1, r.stderr)
        liste = en_json(hunspell, EN)
        self.assertTrue({"wrng", "anothr", "nicee", "secnd", "paragraf"} <= {couvert(source_utf16(EN), c) for c in liste})
        page = self.verifie_page(r.stdout.decode(), [(EN, liste)])
        pale = self.pale(page)
        self.assertIn("% a <b>comment</b> with a mistkae", pale)  # a comment: faint, and not checked
        self.assertIn("\\emph{", pale)
        self.assertIn("\\section{", pale)  # the paragraph break written over it is not text either
        self.assertNotIn("wrng", pale)
        self.assertEqual(r.stdout.decode().count("<!DOCTYPE html>"), 1)

    def test_plusieurs_fichiers_crlf_et_chevauchements(self):
        with tempfile.TemporaryDirectory() as d:
            crlf = os.path.join(d, "crlf <&>.tex")
            with open(EN, "rb") as f, open(crlf, "wb") as g:
                g.write(f.read().replace(b"\n", b"\r\n").replace(b"x.", b"x\rx."))
            r = hunspell("--format", "html", "-q", EN, crlf)
            fichiers = [(EN, en_json(hunspell, EN)), (crlf, en_json(hunspell, crlf))]
            self.verifie_page(r.stdout.decode(), fichiers)
            self.assertIn("crlf &lt;&amp;&gt;.tex", r.stdout.decode())
        # The stand-in's findings: every kind, one over two lines, messages
        # with markup and line ends, the two spellings of one word twice.
        r = faux("--format", "html", "-q", FR)
        self.assertEqual(r.returncode, 1, r.stderr)
        liste = en_json(faux, FR)
        self.assertEqual({GENRES[c["rule"]] for c in liste}, {"grammar", "typography", "style"})
        self.assertTrue(any(c["end_line"] > c["line"] for c in liste))
        page = self.verifie_page(r.stdout.decode(), [(FR, liste)])
        self.assertNotIn("<b>&amp;", r.stdout.decode())
        comptes = re.findall(r'<td>grammalecte/([^<]+)</td><td>[a-z]+</td><td class="n">(\d+)</td>',
                             r.stdout.decode())
        self.assertEqual(dict(comptes), {"pleo_monter_en_haut": "2", "g2__conf_un__b1": "2",
                                         "g3__gn_zorglub__b1_a1": "1", "typo_espace_manquante": "1"})
        chevauchees = [r for l in page.fichiers[0]["lignes"] for r in l if len(r[1]) > 1]
        self.assertEqual({r[0] for r in chevauchees}, {"pleonasme"})
        self.assertTrue(all({"g-grammar", "g-style"} <= set(r[3]) for r in chevauchees))
        self.assertIn("\\emph{", self.pale(page))


def trouve_chromium():
    return next((shutil.which(n) for n in ("chromium", "chromium-browser", "google-chrome") if shutil.which(n)), None)


def chromium(page, *options, dossier):
    args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--user-data-dir=" + os.path.join(dossier, "profil"),
            "--window-size=1280,900"]
    if os.geteuid() == 0:
        args.append("--no-sandbox")
    return subprocess.run([trouve_chromium(), *args, *options, "file://" + page], capture_output=True, timeout=120)


@unittest.skipUnless(dictionnaire_present("en_US"), "hunspell-en-us is not installed (tests/lancer.sh installs it)")
class Navigateur(unittest.TestCase, VerifiePage):
    def test_rendu_dans_chromium(self):
        if not trouve_chromium():
            self.skipTest("chromium is not installed (tests/lancer.sh installs it)")
        with tempfile.TemporaryDirectory() as d:
            page = os.path.join(d, "rapport.html")
            with open(page, "wb") as f:
                f.write(hunspell("--format", "html", "-q", EN).stdout)
            image = os.path.join(d, "rapport.png")
            r = chromium(page, "--screenshot=" + image, dossier=d)
            self.assertEqual(r.returncode, 0, r.stderr[-2000:])
            with open(image, "rb") as f:
                self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
            self.assertGreater(os.path.getsize(image), 10000)  # drawn, not blank
            r = chromium(page, "--dump-dom", dossier=d)
            self.assertEqual(r.returncode, 0, r.stderr[-2000:])
            dom = r.stdout.decode()
            self.verifie_page(dom, [(EN, en_json(hunspell, EN))])
            self.assertIn("<title>filtre-latex check</title>", dom)  # the source's script did not run
            self.assertNotIn("<script", dom.replace("&lt;script", ""))


# What the SARIF 2.1.0 schema lets each object hold, for the objects the
# report writes (the schema forbids other properties), and what it requires.
PROPRIETES = {
    "log": ({"$schema", "version", "runs", "inlineExternalProperties", "properties"}, {"version", "runs"}),
    "run": ({"tool", "invocations", "conversion", "language", "versionControlProvenance", "originalUriBaseIds",
             "artifacts", "logicalLocations", "graphs", "results", "automationDetails", "runAggregates",
             "baselineGuid", "redactionTokens", "defaultEncoding", "defaultSourceLanguage", "newlineSequences",
             "columnKind", "externalPropertyFileReferences", "threadFlowLocations", "taxonomies", "addresses",
             "translations", "policies", "webRequests", "webResponses", "specialLocations", "properties"}, {"tool"}),
    "driver": ({"guid", "name", "organization", "product", "productSuite", "shortDescription", "fullDescription",
                "fullName", "version", "semanticVersion", "dottedQuadFileVersion", "releaseDateUtc", "downloadUri",
                "informationUri", "globalMessageStrings", "notifications", "rules", "taxa", "locations", "language",
                "contents", "isComprehensive", "localizedDataSemanticVersion", "minimumRequiredLocalizedDataSemanticVersion",
                "associatedComponent", "translationMetadata", "supportedTaxonomies", "properties"}, {"name"}),
    "rule": ({"id", "deprecatedIds", "guid", "deprecatedGuids", "name", "deprecatedNames", "shortDescription",
              "fullDescription", "messageStrings", "defaultConfiguration", "helpUri", "help", "relationships",
              "properties"}, {"id"}),
    "result": ({"ruleId", "ruleIndex", "rule", "kind", "level", "message", "analysisTarget", "locations", "guid",
                "correlationGuid", "occurrenceCount", "partialFingerprints", "fingerprints", "stacks", "codeFlows",
                "graphs", "graphTraversals", "relatedLocations", "suppressions", "baselineState", "rank",
                "attachments", "hostedViewerUri", "workItemUris", "provenance", "fixes", "taxa", "webRequest",
                "webResponse", "properties"}, {"message"}),
    "region": ({"startLine", "startColumn", "endLine", "endColumn", "charOffset", "charLength", "byteOffset",
                "byteLength", "snippet", "message", "sourceLanguage", "properties"}, set()),
    "fix": ({"description", "artifactChanges", "properties"}, {"artifactChanges"}),
    "change": ({"artifactLocation", "replacements", "properties"}, {"artifactLocation", "replacements"}),
    "replacement": ({"deletedRegion", "insertedContent", "properties"}, {"deletedRegion"}),
    "artifactLocation": ({"uri", "uriBaseId", "index", "description", "properties"}, set()),
}


class VerifieSarif:
    def objet(self, nom, o):
        permises, requises = PROPRIETES[nom]
        self.assertIsInstance(o, dict, nom)
        self.assertLessEqual(set(o), permises, nom)
        self.assertLessEqual(requises, set(o), nom)

    def region(self, r):
        self.objet("region", r)
        for k in ("startLine", "startColumn", "endLine", "endColumn"):  # code scanning wants all four
            self.assertIsInstance(r[k], int)
            self.assertGreaterEqual(r[k], 1)
        self.assertGreaterEqual((r["endLine"], r["endColumn"]), (r["startLine"], r["startColumn"]))

    def lieu(self, a, bases):
        self.objet("artifactLocation", a)
        if "uriBaseId" in a:
            self.assertIn(a["uriBaseId"], bases)
            self.assertNotRegex(a["uri"], r"^[a-z]+:|^/")
        else:
            self.assertRegex(a["uri"], r"^file:///")
        self.assertNotRegex(a["uri"], r"[^A-Za-z0-9\-._~/%:]")  # a URI, every other byte percent-encoded

    def verifie_sarif(self, log):
        self.objet("log", log)
        self.assertEqual(log["version"], "2.1.0")
        self.assertIn("sarif-2.1.0", log["$schema"])
        categories = [run["automationDetails"]["id"] for run in log["runs"]]
        self.assertEqual(len(set(categories)), len(categories))  # code scanning wants one category per run
        for run in log["runs"]:
            self.objet("run", run)
            self.assertEqual(run["columnKind"], "utf16CodeUnits")
            bases = run.get("originalUriBaseIds", {})
            for b in bases.values():
                self.assertRegex(b["uri"], r"^file:///.*/$")
            driver = run["tool"]["driver"]
            self.objet("driver", driver)
            ids = [regle["id"] for regle in driver["rules"]]
            self.assertEqual(len(set(ids)), len(ids))
            for regle in driver["rules"]:
                self.objet("rule", regle)
                self.assertTrue(regle["shortDescription"]["text"])
                self.assertIn(regle["defaultConfiguration"]["level"], ("none", "note", "warning", "error"))
            for res in run["results"]:
                self.objet("result", res)
                self.assertEqual(driver["rules"][res["ruleIndex"]]["id"], res["ruleId"])
                self.assertIn(res["level"], ("none", "note", "warning", "error"))
                self.assertTrue(res["message"]["text"])
                self.assertEqual(len(res["locations"]), 1)
                physique = res["locations"][0]["physicalLocation"]
                self.lieu(physique["artifactLocation"], bases)
                self.region(physique["region"])
                for fix in res.get("fixes", []):
                    self.objet("fix", fix)
                    self.assertGreaterEqual(len(fix["artifactChanges"]), 1)
                    for changement in fix["artifactChanges"]:
                        self.objet("change", changement)
                        self.lieu(changement["artifactLocation"], bases)
                        self.assertGreaterEqual(len(changement["replacements"]), 1)
                        for remplacement in changement["replacements"]:
                            self.objet("replacement", remplacement)
                            self.region(remplacement["deletedRegion"])
                            self.assertIsInstance(remplacement["insertedContent"]["text"], str)


def colonne_utf16(source, offset):
    avant = source[:2 * offset].decode("utf-16-le")
    debut = avant.rfind("\n") + 1
    return avant.count("\n") + 1, len(avant[debut:].encode("utf-16-le")) // 2 + 1


class Sarif(unittest.TestCase, VerifieSarif, VerifiePage):
    def compare(self, log, liste, dossier):
        """Each result is the finding of the JSON output, in order, per checker."""
        for run in log["runs"]:
            nom = run["tool"]["driver"]["name"]
            les_siennes = [c for c in liste if c["checker"] == nom]
            self.assertEqual(len(run["results"]), len(les_siennes))
            for res, c in zip(run["results"], les_siennes):
                source = source_utf16(os.path.join(dossier, c["file"]))
                physique = res["locations"][0]["physicalLocation"]
                region = physique["region"]
                self.assertEqual(physique["artifactLocation"]["uri"], c["file"].replace(" ", "%20"))
                self.assertEqual((region["startLine"], region["startColumn"]), colonne_utf16(source, c["offset"]))
                self.assertEqual((region["endLine"], region["endColumn"]),
                                 colonne_utf16(source, c["offset"] + c["length"]))
                self.assertEqual(res["ruleId"], c["rule"])
                self.assertEqual(res["message"]["text"], c["message"])
                self.assertEqual(res["level"], NIVEAUX[GENRES[c["rule"]]])
                self.assertEqual([f["artifactChanges"][0]["replacements"][0]["insertedContent"]["text"]
                                  for f in res.get("fixes", [])], c["suggestions"][:5])
                for f in res.get("fixes", []):
                    self.assertEqual(f["artifactChanges"][0]["replacements"][0]["deletedRegion"], region)

    @unittest.skipUnless(dictionnaire_present("en_US"), "hunspell-en-us is not installed")
    def test_structure_et_regions_en_unites_utf16(self):
        with tempfile.TemporaryDirectory() as d:
            os.mkdir(os.path.join(d, "sous dossier"))
            shutil.copy(EN, os.path.join(d, "sous dossier", "a.tex"))
            r = hunspell("--format", "sarif", "-q", "sous dossier/a.tex", cwd=d)
            self.assertEqual(r.returncode, 1, r.stderr)
            log = json.loads(r.stdout)
            self.verifie_sarif(log)
            self.assertEqual([run["tool"]["driver"]["name"] for run in log["runs"]], ["hunspell"])
            self.assertEqual(log["runs"][0]["originalUriBaseIds"]["%SRCROOT%"]["uri"],
                             "file://" + os.path.realpath(d) + "/")
            liste = en_json(hunspell, "sous dossier/a.tex", cwd=d)
            self.assertTrue(any(c["column"] != colonne_utf16(source_utf16(EN), c["offset"])[1] for c in liste))
            self.compare(log, liste, d)
            # An absolute path below the working folder is given relative to
            # it; one outside by its file: URI.
            log = json.loads(hunspell("--format", "sarif", "-q", os.path.join(d, "sous dossier/a.tex"), cwd=d).stdout)
            self.assertEqual(log["runs"][0]["results"][0]["locations"][0]["physicalLocation"]["artifactLocation"],
                             {"uri": "sous%20dossier/a.tex", "uriBaseId": "%SRCROOT%"})
            log = json.loads(hunspell("--format", "sarif", "-q", EN, cwd=d).stdout)
            self.verifie_sarif(log)
            self.assertEqual(log["runs"][0]["results"][0]["locations"][0]["physicalLocation"]["artifactLocation"],
                             {"uri": "file://" + EN})

    def test_niveaux_par_genre_et_corrections(self):
        with tempfile.TemporaryDirectory() as d:
            shutil.copy(FR, os.path.join(d, "fr.tex"))
            r = faux("--format", "sarif", "fr.tex", cwd=d)
            self.assertEqual(r.returncode, 1, r.stderr)
            log = json.loads(r.stdout)
            self.verifie_sarif(log)
            self.compare(log, en_json(faux, "fr.tex", cwd=d), d)
            regles = {r["id"]: r["defaultConfiguration"]["level"] for r in log["runs"][0]["tool"]["driver"]["rules"]}
            self.assertEqual(regles, {"g3__gn_zorglub__b1_a1": "warning", "typo_espace_manquante": "note",
                                      "pleo_monter_en_haut": "note", "g2__conf_un__b1": "warning"})

    @unittest.skipUnless(dictionnaire_present("en_US"), "hunspell-en-us is not installed")
    def test_sans_constatation_une_execution_vide(self):
        with tempfile.NamedTemporaryFile("w", suffix=".tex", delete=False) as f:
            f.write("\\usepackage[english]{babel}\nThe cat sleeps.\n")
        self.addCleanup(os.unlink, f.name)
        r = hunspell("--format", "sarif", f.name)
        self.assertEqual(r.returncode, 0, r.stderr)
        log = json.loads(r.stdout)
        self.verifie_sarif(log)
        self.assertEqual([(run["tool"]["driver"]["name"], run["results"]) for run in log["runs"]], [("hunspell", [])])

    @unittest.skipUnless(dictionnaire_present("en_US"), "hunspell-en-us is not installed")
    def test_groupe_jamais_ferme_dans_la_page_et_le_log(self):
        # The filter's own finding, over the brace that is never closed.
        with tempfile.TemporaryDirectory() as d:
            chemin = os.path.join(d, "ouvert.tex")
            with open(chemin, "w", encoding="utf-8") as f:
                f.write("\\usepackage[english]{babel}\nSome \\textbf{wrng text\n\nand more.\n")
            liste = en_json(hunspell, chemin)
            self.assertIn("unclosed", {c["rule"] for c in liste})
            self.verifie_page(hunspell("--format", "html", "-q", chemin).stdout.decode(), [(chemin, liste)])
            log = json.loads(hunspell("--format", "sarif", "-q", chemin, cwd=d).stdout)
            self.verifie_sarif(log)
            self.compare(log, en_json(hunspell, "ouvert.tex", cwd=d), d)


def decode_github(ligne):
    """A workflow command read back as the runner reads it."""
    m = re.fullmatch(r"::(\w+) ([^:]*)::(.*)", ligne)
    assert m, ligne
    proprietes = {}
    for p in m.group(2).split(","):
        cle, _, valeur = p.partition("=")
        proprietes[cle] = re.sub("%(25|0D|0A|3A|2C)", lambda e: bytes.fromhex(e.group(1)).decode(), valeur)
    message = re.sub("%(25|0D|0A)", lambda e: bytes.fromhex(e.group(1)).decode(), m.group(3))
    return m.group(1), proprietes, message


class Github(unittest.TestCase):
    def lignes(self, verifie, nom, d):
        r = verifie("--format", "github", "-q", nom, cwd=d)
        lignes = r.stdout.decode().split("\n")
        self.assertEqual(lignes.pop(), "")  # every line ends with LF, and no line holds another
        return r, lignes

    def compare(self, lignes, liste):
        self.assertEqual(len(lignes), len(liste))
        for ligne, c in zip(lignes, liste):
            self.assertNotIn("\r", ligne)
            commande, p, message = decode_github(ligne)
            self.assertEqual(commande, "warning")
            attendu = {"file": c["file"], "line": str(c["line"]), "endLine": str(c["end_line"]),
                       "title": c["checker"] + "/" + c["rule"]}
            if c["line"] == c["end_line"]:  # GitHub takes columns on one line only, the end one inclusive
                attendu.update(col=str(c["column"]), endColumn=str(c["end_column"] - 1))
            self.assertEqual(p, attendu)
            suggestions = " (suggestions: %s)" % ", ".join(c["suggestions"]) if c["suggestions"] else ""
            self.assertEqual(message, c["message"] + suggestions)

    @unittest.skipUnless(dictionnaire_present("en_US"), "hunspell-en-us is not installed")
    def test_proprietes_echappees(self):
        with tempfile.TemporaryDirectory() as d:
            nom = "a,b:c%25d.tex"
            shutil.copy(EN, os.path.join(d, nom))
            r, lignes = self.lignes(hunspell, nom, d)
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertTrue(lignes[0].startswith("::warning file=a%2Cb%3Ac%2525d.tex,line=5,col=19,"), lignes[0])
            self.compare(lignes, en_json(hunspell, nom, cwd=d))

    def test_messages_echappes_et_constatation_sur_deux_lignes(self):
        with tempfile.TemporaryDirectory() as d:
            shutil.copy(FR, os.path.join(d, "fr.tex"))
            r, lignes = self.lignes(faux, "fr.tex", d)
            self.assertEqual(r.returncode, 1, r.stderr)
            liste = en_json(faux, "fr.tex", cwd=d)
            self.assertTrue(any("\n" in c["message"] for c in liste))
            self.assertIn("%0A", lignes[0])
            self.assertNotIn("col=", lignes[0])  # over two lines
            self.compare(lignes, liste)


@unittest.skipUnless(dictionnaire_present("en_US"), "hunspell-en-us is not installed")
class Base(unittest.TestCase):
    def test_aller_retour(self):
        with tempfile.TemporaryDirectory() as d:
            shutil.copy(EN, os.path.join(d, "a.tex"))
            base = os.path.join(d, "base.json")
            r = hunspell("--write-baseline", base, "a.tex", cwd=d)
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(base, encoding="utf-8") as f:
                ecrite = json.load(f)
            avant = en_json(hunspell, "a.tex", cwd=d)
            self.assertEqual([(e["file"], e["rule"]) for e in ecrite["findings"]], [("a.tex", "spelling")] * len(avant))
            r = hunspell("--baseline", base, "a.tex", cwd=d)
            self.assertEqual((r.returncode, r.stdout), (0, b""), r.stderr)
            self.assertIn(b"0 findings (%d in the baseline)" % len(avant), r.stderr)
            # Edits elsewhere move every finding; a word known twice once
            # more, and a new word, are the only findings then.
            with open(os.path.join(d, "a.tex"), "r+", encoding="utf-8") as f:
                texte = f.read()
                f.seek(0)
                f.write(texte.replace("\\begin{document}\n", "\\begin{document}\nA new line, a brandnw word.\n\n")
                        .replace("then wrng again", "then wrng again and wrng"))
            apres = en_json(hunspell, "--baseline", base, "a.tex", cwd=d)
            self.assertEqual([(c["line"], couvert(source_utf16(os.path.join(d, "a.tex")), c)) for c in apres],
                             [(4, "brandnw"), (10, "wrng")])
            self.assertEqual(hunspell("--baseline", base, "a.tex", cwd=d).returncode, 1)

    def test_base_illisible_code_2(self):
        with tempfile.TemporaryDirectory() as d:
            mauvaise = os.path.join(d, "mauvaise.json")
            for contenu in ("[1, 2]", '{"version": 2, "findings": []}', "not json"):
                with open(mauvaise, "w") as f:
                    f.write(contenu)
                r = hunspell("--baseline", mauvaise, EN)
                self.assertEqual(r.returncode, 2, contenu)
                self.assertIn(b"is not a baseline", r.stderr)
            r = hunspell("--baseline", os.path.join(d, "absente.json"), EN)
            self.assertEqual(r.returncode, 2)
            r = hunspell("--write-baseline", os.path.join(d, "absent", "base.json"), EN)
            self.assertEqual(r.returncode, 2)
            self.assertEqual(os.listdir(d), ["mauvaise.json"])


class Resume(unittest.TestCase):
    @unittest.skipUnless(dictionnaire_present("en_US"), "hunspell-en-us is not installed")
    def test_resume_sur_la_sortie_d_erreur(self):
        prose = hunspell("--print-prose", EN, FR).stdout.decode().splitlines()
        r = hunspell(EN, FR)
        nombre = len(en_json(hunspell, EN, FR))
        self.assertRegex(r.stderr.decode(), r"\Afiltre-latex: check: 2 files, %d paragraphs, %d findings "
                                             r"\(hunspell %d\), \d+\.\d s\n\Z" % (len(prose), nombre, nombre))
        self.assertEqual(hunspell("-q", EN).stderr, b"")

    def test_par_verificateur(self):
        r = faux(FR)
        self.assertRegex(r.stderr.decode(), r"\Afiltre-latex: check: 1 file, 2 paragraphs, 6 findings "
                                            r"\(grammalecte 6\), \d+\.\d s\n\Z")

    def test_ligne_de_progression_sur_un_terminal(self):
        # Four files, half a second each on one worker: the line shows from
        # the second one.
        with tempfile.TemporaryDirectory() as d:
            noms = []
            for i in range(4):
                noms.append(os.path.join(d, "f%d.tex" % i))
                shutil.copy(FR, noms[-1])
            for silencieux in ([], ["-q"]):
                erreur = self.sur_un_terminal([PROGRAMME, "check", "--checker", "grammalecte", "--python",
                                               sys.executable, "-j", "1", *silencieux, *noms],
                                              dict(os.environ, FILTRE_LATEX_GRAMMALECTE_WORKER=FAUX,
                                                   FAUX_GRAMMALECTE_DELAI="0.25"))
                if silencieux:
                    self.assertEqual(erreur, b"")
                else:
                    self.assertRegex(erreur, rb"\r\x1b\[Kfiltre-latex: check: [468]/8 paragraphs, [234]/4 files")
                    self.assertRegex(erreur, rb"\r\x1b\[Kfiltre-latex: check: 4 files, 8 paragraphs")  # erased first

    def sur_un_terminal(self, commande, env):
        """What the program writes to its standard error, a terminal."""
        maitre, esclave = pty.openpty()
        p = subprocess.Popen(commande, stdout=subprocess.DEVNULL, stderr=esclave, env=env)
        os.close(esclave)
        lu = b""
        while True:
            try:
                morceau = os.read(maitre, 4096)
            except OSError:
                break
            if not morceau:
                break
            lu += morceau
        p.wait(timeout=120)
        os.close(maitre)
        return lu.replace(b"\r\n", b"\n")


if __name__ == "__main__":
    unittest.main()
