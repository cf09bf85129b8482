#!/usr/bin/env python3
"""Pre-labels the sample by rules read from the source span and its context.

Usage: bench/constatations/etiquetage.py [echantillon.jsonl] [--labels etiquettes.jsonl]
           [--write] [--accuracy]

Labels: `filtrage` (the filter caused it: markup in the prose, hidden text
that breaks the sentence, code, keys or URLs checked, words glued or cut),
`auteur` (a real error of the writer), `vocabulaire` (correct text the
checker does not accept: names, terms, words of another language, code or a
file name the writer typed as prose, the checker's own false alarms),
`convention` (babel-french spacing before ; : ! ? or inside \\og \\fg,
reported as missing).

Without --write, prints each finding with its rule's label and reason.
With --write, adds to the labels file the findings of the sample it does not
hold yet, labelled by the rules (`par: "règles"`); the labels already there
(checked by hand: `par: "main"`) are kept. --accuracy prints how often the
rules agree with the labels checked by hand (the `regles` field keeps the
rules' label of each).
"""
import argparse
import json
import os
import re

ICI = os.path.dirname(os.path.abspath(__file__))

CONVENTION = ("nbsp_avant_deux_points", "nbsp_avant_double_ponctuation",
              "nbsp_ajout_avant_double_ponctuation")
GUILLEMETS = ("nbsp_après_chevrons_ouvrants", "nbsp_avant_chevrons_fermants")
# Commands whose brace argument is code, a key, a name of a file or a URL.
CODE = set("""verb lstinline texttt url href nolinkurl path ref pageref vref eqref autoref cref
Cref label cite citep citet autocite textcite parencite input include includegraphics
usepackage RequirePackage documentclass newcommand renewcommand providecommand def edef gdef
xdef newenvironment renewenvironment cs meta marg oarg parg pkg env cls opt option file
code macro Macro LMacro Paket Package Klasse Class Datei Umgebung Environment Option
bibliographystyle bibliography setlength newlength settowidth addtolength tikzset pgfkeys
pgfmathsetmacro tikz node draw fill path coordinate foreach begin end hyperref hypersetup
index glossary gls acrshort acrfull ac acs acl refCom refEnv refFonc Doku sty command
lstset lstdefinestyle definecolor color textcolor colorbox""".split())
CODE_LIGNE = re.compile(r"\\(?:def|edef|gdef|xdef|let|newcommand|renewcommand|expandafter|csname|"
                        r"newif|ifx|ifnum|newcount|newdimen|newtoks|catcode|tikzset|pgfkeys)\b|#\d|@")


def commande_englobante(texte, debut):
    """The command whose brace argument holds texte[debut], or None."""
    profondeur = 0
    i = debut - 1
    while i >= 0 and debut - i < 2000:
        c = texte[i]
        if c == "}" and (i == 0 or texte[i - 1] != "\\"):
            profondeur += 1
        elif c == "{" and (i == 0 or texte[i - 1] != "\\"):
            if profondeur == 0:
                j = i
                # options and earlier arguments between the name and this brace
                while j > 0 and texte[j - 1] in "]}":
                    k = texte.rfind("[" if texte[j - 1] == "]" else "{", 0, j - 1)
                    if k < 0:
                        break
                    j = k
                m = re.search(r"\\([A-Za-z@]+)\*?\s*$", texte[max(0, j - 40):j])
                return m.group(1) if m else None
            profondeur -= 1
        elif c == "\n" and i > 0 and texte[i - 1] == "\n":
            return None
        i -= 1
    return None


def dans_verbatim_court(ligne_avant):
    """Whether the text before the span on its line leaves a \\verb or |...| open."""
    m = None
    for m in re.finditer(r"\\verb\*?(.)", ligne_avant):
        pass
    if m and m.group(1) not in ligne_avant[m.end():]:
        return True
    return ligne_avant.count("|") % 2 == 1


def etiquette(e):
    """(label, reason) for one drawn finding."""
    c = e["constatation"]
    regle, ctx = c["rule"], e["contexte"]
    a, b = e["position"]
    span = e["source"]
    filtre = e.get("filtre") or ""
    avant = ctx[:a]
    ligne_avant = avant[avant.rfind("\n") + 1:]
    fin_ligne = ctx.find("\n", b)
    ligne = ligne_avant + ctx[a:fin_ligne if fin_ligne >= 0 else len(ctx)]
    orthographe = regle == "spelling"

    if regle.startswith(CONVENTION) and "\\" not in span and "·" not in filtre[a:b]:
        return "convention", "babel-french puts the space before ; : ! ?"
    if regle.startswith(GUILLEMETS) and re.search(r"\\[of]g\b", ctx[max(0, a - 8):b + 8]):
        return "convention", "\\og/\\fg put the spaces"
    if dans_verbatim_court(ligne_avant):
        return "filtrage", "inside \\verb or |...|: code checked"
    cmd = commande_englobante(ctx, a)
    if cmd in CODE:
        return "filtrage", "inside \\%s{...}: code, key or name checked" % cmd
    if CODE_LIGNE.search(ligne) and not re.search(r"\s[^\W\d_]{3,} [^\W\d_]{3,} [^\W\d_]{3,}",
                                                  re.sub(r"%.*", "", ligne)):
        return "filtrage", "a line of macro code"
    if orthographe:
        if re.search(r"[\\{}$&|^_]", span):
            return "filtrage", "markup inside the word: glued or cut"
        if avant.endswith("\\"):
            return "filtrage", "a command name shown as a word"
        if a > 0 and (avant[-1].isalpha() or avant[-1] in "@") or \
                b < len(ctx) and (ctx[b].isalpha() or ctx[b] in "@\\"):
            return "filtrage", "the word is cut by markup"
        if re.search(r"[a-z][A-Z]|\d|_", span) or "/" in ctx[max(0, a - 1):b + 1] or \
                ctx[b:b + 1] == "." and re.match(r"\.(sty|tex|cls|bst|bib|pdf|png|def|cfg)", ctx[b:b + 5]):
            return "filtrage", "looks like code, a file or a key"
        return "vocabulaire", "unknown word in the prose"
    if re.search(r"\\[A-Za-z@]", span) or "·" in filtre[a:b]:
        return "filtrage", "markup inside the span: hidden text breaks the sentence"
    voisins = filtre[max(0, a - 2):a] + filtre[b:b + 2]
    if "·" in voisins:
        return "filtrage", "masked markup next to the span"
    return "auteur", "the writer's text"


def lis(chemin):
    lignes = [json.loads(l) for l in open(chemin, encoding="utf-8") if l.strip()]
    return [l for l in lignes if "entete" not in l]


def main():
    a = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    a.add_argument("echantillon", nargs="?", default=os.path.join(ICI, "echantillon.jsonl"))
    a.add_argument("--labels", default=os.path.join(ICI, "etiquettes.jsonl"))
    a.add_argument("--write", action="store_true")
    a.add_argument("--accuracy", action="store_true")
    o = a.parse_args()
    echantillon = lis(o.echantillon)
    existantes = {}
    if os.path.exists(o.labels):
        existantes = {l["cle"]: l for l in lis(o.labels)}
    if o.accuracy:
        main_ = [l for l in existantes.values() if l.get("par") == "main"]
        justes = sum(1 for l in main_ if l["regles"] == l["etiquette"])
        print("checked by hand: %d of %d; rules right on %d (%.0f %%)"
              % (len(main_), len(existantes), justes, 100.0 * justes / max(1, len(main_))))
        confusions = {}
        for l in main_:
            if l["regles"] != l["etiquette"]:
                k = "%s -> %s" % (l["regles"], l["etiquette"])
                confusions[k] = confusions.get(k, 0) + 1
        for k, v in sorted(confusions.items(), key=lambda t: -t[1]):
            print("  %3d %s" % (v, k))
        return
    nouvelles = []
    for e in echantillon:
        etiq, raison = etiquette(e)
        if not o.write:
            print("%s\t%s\t%s" % (e["cle"], etiq, raison))
        elif e["cle"] not in existantes:
            nouvelles.append({"cle": e["cle"], "langue": e["langue"], "etiquette": etiq,
                              "regles": etiq, "par": "règles", "raison": raison})
    if o.write:
        with open(o.labels, "a", encoding="utf-8") as f:
            for l in nouvelles:
                f.write(json.dumps(l, ensure_ascii=False) + "\n")
        print("%d labels added to %s" % (len(nouvelles), o.labels))


if __name__ == "__main__":
    main()
