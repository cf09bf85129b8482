"""A stand-in for the Grammalecte worker, same protocol: findings of every
kind at fixed words, with messages and suggestions full of characters that
the report formats must escape. A delay in seconds per paragraph may be
given in FAUX_GRAMMALECTE_DELAI."""
import json
import os
import re
import sys
import time

REGLES = [
    (r"zorglub\s+bidule", "g3__gn_zorglub__b1_a1", 'Accord : « 100 % » <b>&amp;</b>, "ici"\nsur deux lignes',
     ["zorglubs, bidules", "<i>x</i>"]),
    (r"espacetypo", "typo_espace_manquante", "Espace, manquante: ici", []),
    (r"pleonasme", "pleo_monter_en_haut", "Pléonasme\r\nredondant", ["plé%"]),
    (r"un pleonasme", "g2__conf_un__b1", "Confusion, qui chevauche", []),
]


def main():
    print(json.dumps({"ready": True}), flush=True)
    delai = float(os.environ.get("FAUX_GRAMMALECTE_DELAI", "0"))
    for ligne in sys.stdin:
        requete = json.loads(ligne)
        if "suggest" in requete:
            print(json.dumps({"suggestions": []}), flush=True)
            continue
        time.sleep(delai)
        texte = requete["text"]
        constatations = [{"start": m.start(), "end": m.end(), "rule": regle, "message": message,
                          "suggestions": suggestions}
                         for motif, regle, message, suggestions in REGLES for m in re.finditer(motif, texte)]
        print(json.dumps({"findings": constatations}), flush=True)


main()
