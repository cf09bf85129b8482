#!/usr/bin/env python3
"""Counts the control sequences the built-in tables do not know, as a corpus uses them in prose.

For every .tex file under the corpus (UTF-8, else read as Latin-1), roughly:
the preamble (up to \\begin{document}, when there is one), comments, maths,
verbatim and code, the regions the filter already hides whole, and the bodies
of definitions (\\newcommand, \\def, \\newenvironment, \\NewDocumentCommand…)
are taken out; every \\name left that is neither a row of
analyser/tables/commandes.cpp nor a key of analyser/tables/symboles.cpp is
counted, by uses and by documents, with the number of documents that define it
themselves (those are document macros, not a package's). Environments opened
in the same text are counted the same way, and the control symbols that stand
for spaces (\\; \\: \\> \\! and backslash-space).

    bench/commandes_corpus.py [--corpus DIR (default $FILTRE_CORPUS or ../shared/corpus)] [--top N] [--by docs|uses] [--tsv]
"""

import argparse
import collections
import os
import re
import sys

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.environ.get("FILTRE_CORPUS", "../shared/corpus")


def noms_integres():
    """The names the built-in tables know (command rows and symbol keys), and
    the environments the filter hides whole."""
    tables = os.path.join(RACINE, "analyser", "tables")
    with open(os.path.join(tables, "commandes.cpp"), encoding="utf-8") as f:
        commandes = set(re.findall(r'ChaineN\(u"([A-Za-z]+)"\)', f.read()))
    with open(os.path.join(tables, "symboles.cpp"), encoding="utf-8") as f:
        symboles = set(re.findall(r'\{u"([A-Za-z]+)",', f.read()))
    with open(os.path.join(tables, "balises.cpp"), encoding="utf-8") as f:
        regions = set(re.findall(r'ChaineN\(u"\\\\begin\{([^}]+)\}"\)', f.read()))
    return commandes | symboles | {"begin", "end"}, regions


def lis(chemin):
    with open(chemin, "rb") as f:
        octets = f.read()
    try:
        return octets.decode("utf-8")
    except UnicodeDecodeError:
        return octets.decode("latin-1")


COMMENTAIRE = re.compile(r"(?<!\\)((?:\\\\)*)%.*")
VERB = re.compile(r"\\(?:verb\*?|lstinline(?:\[[^\]]*\])?|mintinline\{[^}]*\}|spverb)([^A-Za-z\s{])(.*?)\1")
MATHS = [
    re.compile(r"\$\$.*?\$\$", re.S),
    re.compile(r"(?<!\\)\$(?:\\.|[^$\\])+\$", re.S),
    re.compile(r"\\\[.*?\\\]", re.S),
    re.compile(r"\\\(.*?\\\)", re.S),
]
ENVIRONNEMENTS_MATHS = ("equation|align|alignat|gather|multline|eqnarray|flalign|math|displaymath|"
                        "dmath|subequations|xalignat|IEEEeqnarray")
ENVIRONNEMENTS_CODE = ("verbatim|Verbatim|BVerbatim|LVerbatim|lstlisting|minted|filecontents|comment|"
                       "code|lstcode|sourcecode|tcblisting|luacode|pycode|commandshell|VerbatimOut")
REGION = re.compile(r"\\begin\{((?:%s|%s)\*?)\}.*?\\end\{\1\}" % (ENVIRONNEMENTS_MATHS, ENVIRONNEMENTS_CODE), re.S)
DEFINITEUR = re.compile(
    r"\\(?:(?:re)?newcommand|providecommand|DeclareRobustCommand|DeclareTextCommand(?:Default)?"
    r"|(?:New|Renew|Provide|Declare)Document(?:Command|Environment)|(?:re)?newenvironment"
    r"|(?:e|g|x)?def|let|newlength|newcounter|setlength|DeclareMathOperator|newrobustcmd|renewrobustcmd)\*?(?![A-Za-z])")
NOM = re.compile(r"\\([A-Za-z]+)")
SYMBOLES_ESPACES = re.compile(r"\\([;:>! ])")
BEGIN = re.compile(r"\\begin\s*\{([^}]*)\}")


def fin_du_groupe(texte, i):
    """The position after the brace group that opens at i (or len)."""
    profondeur = 0
    n = len(texte)
    while i < n:
        c = texte[i]
        if c == "\\":
            i += 2
            continue
        if c == "{":
            profondeur += 1
        elif c == "}":
            profondeur -= 1
            if profondeur == 0:
                return i + 1
        i += 1
    return n


def sans_definitions(texte, definis):
    """texte with each definition taken out whole (name, parameters, bodies);
    the names defined go into definis."""
    morceaux = []
    pos = 0
    for m in DEFINITEUR.finditer(texte):
        if m.start() < pos:
            continue
        morceaux.append(texte[pos:m.start()])
        i = m.end()
        n = len(texte)
        # The name: \name or {\name} or {name} (environments, counters).
        while i < n and texte[i] in " \t\n":
            i += 1
        if i < n and texte[i] == "{":
            j = fin_du_groupe(texte, i)
            d = re.match(r"\{\s*\\?([A-Za-z@]+)", texte[i:j])
            if d:
                definis.add(d.group(1))
            i = j
        elif i < n and texte[i] == "\\":
            d = re.match(r"\\([A-Za-z@]+|.)", texte[i:])
            if d:
                definis.add(d.group(1))
                i += d.end()
        if m.group(0).startswith("\\let"):
            # \let\a\b or \let\a=\b: the second name is no use either.
            d = re.match(r"\s*=?\s*\\([A-Za-z@]+|.)", texte[i:])
            if d:
                i += d.end()
            pos = i
            continue
        # Parameters: [n] [default] for the LaTeX forms, #1#2 for \def; then
        # every brace group that follows (xparse argument list, body, begin and end code).
        while i < n:
            while i < n and texte[i] in " \t\n":
                i += 1
            if i < n and texte[i] == "[":
                j = texte.find("]", i)
                i = n if j < 0 else j + 1
            elif i < n and texte[i] == "#":
                i += 2
            elif i < n and texte[i] == "{":
                i = fin_du_groupe(texte, i)
            else:
                break
        pos = i
    morceaux.append(texte[pos:])
    return "".join(morceaux)


def prose(texte, regions_cachees, definis, regions_vues):
    """What of texte the counting looks at; the code and maths environments
    taken out go into regions_vues."""
    texte = "\n".join(COMMENTAIRE.sub(r"\1", ligne) for ligne in texte.split("\n"))
    debut = texte.find("\\begin{document}")
    if debut >= 0:
        # Definitions in the preamble are still worth knowing.
        sans_definitions(texte[:debut], definis)
        texte = texte[debut + len("\\begin{document}"):]
        fin = texte.find("\\end{document}")
        if fin >= 0:
            texte = texte[:fin]
    texte = VERB.sub(" ", texte)
    texte = REGION.sub(lambda m: regions_vues.append(m.group(1)) or " ", texte)
    if regions_cachees:
        cachees = re.compile(r"\\begin\{(%s)\}.*?\\end\{\1\}" % "|".join(re.escape(r) for r in regions_cachees), re.S)
        texte = cachees.sub(" ", texte)
    for m in MATHS:
        texte = m.sub(" ", texte)
    return sans_definitions(texte, definis)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--corpus", default=CORPUS)
    p.add_argument("--top", type=int, default=60)
    p.add_argument("--by", choices=("uses", "docs"), default="uses")
    p.add_argument("--tsv", action="store_true", help="every name, tab-separated")
    args = p.parse_args()

    integres, regions = noms_integres()
    usages = collections.Counter()
    documents = collections.Counter()
    definitions = collections.Counter()
    envs = collections.Counter()
    envs_docs = collections.Counter()
    espaces = collections.Counter()
    fichiers = 0
    for dossier, _, noms in os.walk(args.corpus):
        for nom in sorted(noms):
            if not nom.endswith(".tex"):
                continue
            fichiers += 1
            definis = set()
            vues = []
            texte = prose(lis(os.path.join(dossier, nom)), regions, definis, vues)
            ici = collections.Counter(n for n in NOM.findall(texte) if n not in integres)
            usages.update(ici)
            documents.update(ici.keys())
            definitions.update(definis)
            ici_envs = collections.Counter(e for e in BEGIN.findall(texte) + vues if e not in regions)
            envs.update(ici_envs)
            envs_docs.update(ici_envs.keys())
            espaces.update(SYMBOLES_ESPACES.findall(texte))

    cle = (lambda n: (-documents[n], -usages[n], n)) if args.by == "docs" else (lambda n: (-usages[n], -documents[n], n))
    rangs = sorted(usages, key=cle)
    if args.tsv:
        print("name\tuses\tdocs\tdefined_in")
        for n in rangs:
            print(f"{n}\t{usages[n]}\t{documents[n]}\t{definitions[n]}")
        return
    print(f"{fichiers} files; {len(usages)} names outside the built-in tables, {sum(usages.values())} uses")
    print(f"{'rank':>4}  {'name':<24}{'uses':>8}{'docs':>6}{'defined':>9}")
    for i, n in enumerate(rangs[: args.top], 1):
        print(f"{i:>4}  \\{n:<23}{usages[n]:>8}{documents[n]:>6}{definitions[n]:>9}")
    print(f"\nenvironments (not hidden by the built-in regions), top {args.top}:")
    for i, e in enumerate(sorted(envs, key=lambda e: (-envs[e], e))[: args.top], 1):
        print(f"{i:>4}  {e:<24}{envs[e]:>8}{envs_docs[e]:>6}")
    print("\ncontrol symbols for spaces: " + ", ".join(
        f"\\{c if c != ' ' else '␣'} {espaces[c]}" for c in sorted(espaces, key=lambda c: -espaces[c])))


if __name__ == "__main__":
    sys.exit(main())
