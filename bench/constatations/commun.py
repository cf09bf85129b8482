"""What echantillon.py, etiquetage.py and part.py share: the selection of
documents, how a source is read, the key of a finding and its draw."""
import hashlib
import json
import os
import random
import re
import subprocess
import sys

ICI = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.normpath(os.path.join(ICI, "..", "..", "..", "shared", "corpus"))
LANGUES = {"fr": "fr", "en": "en_US"}

# Documents over this size are left out: Grammalecte takes about 4 s per
# 100 kB on 8 workers, and a run must stay under a few minutes.
TAILLE_MAX = 90000
TAILLE_MIN = 1500


def corpus_par_defaut():
    """../shared/corpus from the repository; from a worktree, /work/shared/corpus."""
    for c in (os.path.normpath(os.path.join(ICI, "..", "..", "..", "shared", "corpus")),
              "/work/shared/corpus"):
        if os.path.isfile(os.path.join(c, "MANIFEST.tsv")):
            return c
    return CORPUS


def manifeste(corpus):
    with open(os.path.join(corpus, "MANIFEST.tsv"), encoding="utf-8") as f:
        lignes = f.read().splitlines()
    noms = lignes[0].split("\t")
    return [dict(zip(noms, l.split("\t"))) for l in lignes[1:] if l]


def selection(corpus, graine, nombres):
    """Documents per language, the same for the same seed and corpus: sources
    taken in a seeded order, one document from each in turn (so that every
    kind of document is there before any source gives a second one)."""
    rangs = manifeste(corpus)
    choisis = {}
    for langue, nombre in nombres.items():
        par_source = {}
        for r in rangs:
            if r["lang"] == langue and TAILLE_MIN <= int(r["bytes"]) <= TAILLE_MAX:
                par_source.setdefault(r["source"], []).append(r["path"])
        hasard = random.Random("%s/%s" % (graine, langue))
        sources = sorted(par_source)
        hasard.shuffle(sources)
        for s in sources:
            par_source[s].sort()
            hasard.shuffle(par_source[s])
        liste = []
        while len(liste) < nombre and any(par_source.values()):
            for s in sources:
                if par_source[s] and len(liste) < nombre:
                    liste.append(par_source[s].pop())
        choisis[langue] = sorted(liste)
    return choisis


def lis_source(chemin):
    """The source as check reads it: UTF-8, else the declared latin-9, else
    cp1252 (the corpus's 8-bit files have no byte in 0x80-0x9F)."""
    octets = open(chemin, "rb").read()
    try:
        return octets.decode("utf-8")
    except UnicodeDecodeError:
        pass
    if re.search(rb"\\usepackage\s*\[[^]]*latin9[^]]*\]\s*\{inputenc\}", octets):
        return octets.decode("iso-8859-15")
    return octets.decode("cp1252", errors="replace")


class Source:
    """A source with UTF-16 offsets (those of check) turned into indexes."""

    def __init__(self, texte):
        self.texte = texte
        self.debuts = [0] + [m.end() for m in re.finditer("\n", texte)]
        if any(ord(c) > 0xFFFF for c in texte):
            self.index = []
            for i, c in enumerate(texte):
                self.index.append(i)
                if ord(c) > 0xFFFF:
                    self.index.append(i)
            self.index.append(len(texte))
        else:
            self.index = None

    def i(self, decalage):
        if self.index is None:
            return min(decalage, len(self.texte))
        return self.index[min(decalage, len(self.index) - 1)]

    def lignes(self, premiere, derniere):
        """Lines premiere..derniere (from 1), without their line feeds."""
        premiere = max(1, premiere)
        derniere = min(len(self.debuts), derniere)
        debut = self.debuts[premiere - 1]
        fin = self.debuts[derniere] - 1 if derniere < len(self.debuts) else len(self.texte)
        return debut, fin


def cle(constatation, corpus):
    """Stable across runs and builds: the file (from the corpus), the source
    offset and length (UTF-16 code units) and the rule."""
    f = os.path.relpath(os.path.realpath(constatation["file"]), os.path.realpath(corpus))
    return "%s:%d:%d:%s" % (f, constatation["offset"], constatation["length"], constatation["rule"])


def tirage(cle_, graine):
    """A number in [0, 1) fixed by the key and the seed: the draw of the sample."""
    h = hashlib.sha256(("%s|%s" % (graine, cle_)).encode("utf-8")).digest()
    return int.from_bytes(h[:8], "big") / 2.0 ** 64


def mots(texte):
    """Words of a source, a measure the filter cannot change: comments and
    command names removed, runs of letters counted."""
    texte = re.sub(r"(?<!\\)%.*", "", texte)
    texte = re.sub(r"\\[A-Za-z@]+", " ", texte)
    return len(re.findall(r"[^\W\d_]+(?:['’][^\W\d_]+)*", texte))


def lance_check(programme, corpus, documents, langue, travaux, options):
    """check --format json on one language's documents; the findings, parsed."""
    chemins = [os.path.join(corpus, d) for d in documents]
    commande = [programme, "check", "--format", "json", "--lang", LANGUES[langue],
                "-j", str(travaux)] + options + chemins
    r = subprocess.run(commande, capture_output=True)
    if r.returncode not in (0, 1):
        sys.exit("failed (%d): %s\n%s" % (r.returncode, " ".join(commande), r.stderr.decode()[-2000:]))
    return [json.loads(l) for l in r.stdout.decode("utf-8").splitlines() if l.strip()]


def filtres(programme, chemins):
    """The filter's text of each file (`--format json`), by absolute path."""
    r = subprocess.run([programme, "--format", "json", "-q"] + chemins, capture_output=True)
    if r.returncode != 0:
        sys.exit("filtre-latex --format json failed:\n" + r.stderr.decode()[-2000:])
    textes = {}
    for l in r.stdout.decode("utf-8").splitlines():
        o = json.loads(l)
        textes[os.path.abspath(o["file"])] = o["text"]
    return textes


def decris(programme, corpus, langue, tirees, ajoutee=False):
    """The lines of the sample for drawn findings [(draw, finding)]: key,
    finding (file from the corpus), exact source span, the source lines
    around it (at most 160 characters each side; `position` is the span's in
    them) and the same lines as the filter leaves them (masks as `·`);
    `ajoutee` marks the findings added after the draw (by part.py)."""
    chemins = sorted({os.path.abspath(c["file"]) for _, c in tirees})
    sources = {c: Source(lis_source(c)) for c in chemins}
    filtre = filtres(programme, chemins) if chemins else {}
    lignes = []
    for valeur, c in sorted(tirees, key=lambda t: (t[1]["file"], t[1]["offset"])):
        fichier = os.path.abspath(c["file"])
        s = sources[fichier]
        debut, fin = s.i(c["offset"]), s.i(c["offset"] + c["length"])
        d, f = s.lignes(c["line"] - 1, c["end_line"] + 1)
        d, f = max(d, debut - 160), min(f, fin + 160)
        texte_filtre = filtre.get(fichier, "")
        k = cle(c, corpus)
        lignes.append({
            "cle": k, "langue": langue, "tirage": valeur,
            "constatation": dict(c, file=os.path.relpath(fichier, corpus)),
            "source": s.texte[debut:fin],
            "contexte": s.texte[d:f],
            "position": [debut - d, fin - d],
            "filtre": texte_filtre[d:f].replace("\u0007", "·") if texte_filtre else None,
        })
        if ajoutee:
            lignes[-1]["ajoutee"] = True
    return lignes
