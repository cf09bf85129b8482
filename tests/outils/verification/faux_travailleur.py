"""A stand-in Grammalecte worker for the tests of check's faults, chosen by
$FAUX_TRAVAILLEUR: each paragraph answered with one finding on its first
word, but for a paragraph holding BLOQUE, on which `bloque` stalls,
`inonde` writes without a line feed, and `attend` waits for a line on the
pipe $FAUX_TUBE; `meurt` exits after two answers. A word asked for gets no
suggestion."""
import json
import os
import sys
import time

mode = os.environ.get("FAUX_TRAVAILLEUR", "")
print(json.dumps({"ready": True}), flush=True)
for n, ligne in enumerate(sys.stdin):
    requete = json.loads(ligne)
    if "suggest" in requete:
        print(json.dumps({"suggestions": []}), flush=True)
        continue
    texte = requete["text"]
    if mode == "meurt" and n == 2:
        sys.exit(1)
    if "BLOQUE" in texte and mode == "bloque":
        time.sleep(3600)
    if "BLOQUE" in texte and mode == "attend":
        with open(os.environ["FAUX_TUBE"]) as tube:
            tube.readline()
    if "BLOQUE" in texte and mode == "inonde":
        bloc = "x" * (1 << 20)
        while True:
            sys.stdout.write(bloc)
    fin = texte.find(" ") if " " in texte else len(texte)
    print(json.dumps({"findings": [{"start": 0, "end": fin, "rule": "faux", "message": "premier mot",
                                     "suggestions": []}]}), flush=True)
