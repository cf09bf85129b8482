"""A stand-in Grammalecte worker for the tests of check's faults, chosen by
$FAUX_TRAVAILLEUR: each paragraph answered with one finding on its first
word, but for a paragraph holding BLOQUE, on which `bloque` stalls and
`inonde` writes without a line feed; `meurt` exits after two answers."""
import json
import os
import sys
import time

mode = os.environ.get("FAUX_TRAVAILLEUR", "")
print(json.dumps({"ready": True}), flush=True)
for n, ligne in enumerate(sys.stdin):
    texte = json.loads(ligne)["text"]
    if mode == "meurt" and n == 2:
        sys.exit(1)
    if "BLOQUE" in texte and mode == "bloque":
        time.sleep(3600)
    if "BLOQUE" in texte and mode == "inonde":
        bloc = "x" * (1 << 20)
        while True:
            sys.stdout.write(bloc)
    fin = texte.find(" ") if " " in texte else len(texte)
    print(json.dumps({"findings": [{"start": 0, "end": fin, "rule": "faux", "message": "premier mot",
                                     "suggestions": []}]}), flush=True)
