"""Grammalecte worker of `filtre-latex check`: JSON lines on standard input
and output, one request a line, one answer a line.

  {"text": PARAGRAPH}  ->  {"findings": [{"start", "end", "rule", "message", "suggestions", "word"?}]}
  {"suggest": WORD}    ->  {"suggestions": [...]}

Offsets are code points within the paragraph. The first line written is
{"ready": true} once Grammalecte is loaded, or {"error": MESSAGE}.
"""
import json
import sys


def envoie(objet):
    sys.stdout.write(json.dumps(objet) + "\n")
    sys.stdout.flush()


def verifie(correcteur, texte):
    grammaire, orthographe = correcteur.getParagraphErrors(texte)
    constatations = [
        {"start": e["nStart"], "end": e["nEnd"], "rule": e["sRuleId"],
         "message": e["sMessage"], "suggestions": e.get("aSuggestions", [])}
        for e in grammaire
    ]
    constatations += [
        {"start": t["nStart"], "end": t["nEnd"], "rule": "spelling",
         "message": "mot inconnu : « %s »" % t["sValue"], "suggestions": [], "word": t["sValue"]}
        for t in orthographe
    ]
    return constatations


def suggere(orthographe, mot):
    suggestions = []
    for liste in orthographe.suggest(mot):
        suggestions.extend(s for s in liste if s not in suggestions)
    return suggestions


def main():
    try:
        import grammalecte
        correcteur = grammalecte.GrammarChecker("fr")
    except Exception as e:  # any failure to load is reported the same way
        envoie({"error": "cannot load Grammalecte with %s (%s); install the Debian package python3-grammalecte"
                % (sys.executable, e)})
        return 3
    orthographe = correcteur.getSpellChecker()
    envoie({"ready": True})
    entree = sys.stdin.buffer
    for ligne in iter(entree.readline, b""):
        requete = json.loads(ligne)
        if "text" in requete:
            envoie({"findings": verifie(correcteur, requete["text"])})
        else:
            envoie({"suggestions": suggere(orthographe, requete["suggest"])})
    return 0


if __name__ == "__main__":
    sys.exit(main())
