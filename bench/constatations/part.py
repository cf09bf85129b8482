#!/usr/bin/env python3
"""The share of check's findings that the filtering causes, against the labels.

Usage: bench/constatations/part.py PROGRAM [--args "OPTIONS OF CHECK"] [-j 8]
           [--args-fr "OPTIONS"] [--args-en "OPTIONS"]
           [--corpus DIR] [--save run.jsonl] [--add-new]
       bench/constatations/part.py --run run.jsonl      (findings of an earlier run)

Runs `PROGRAM check --format json --lang fr|en_US -j N OPTIONS` on the
documents of echantillon.jsonl (same selection, same seed), or reads such a
run (JSON lines of findings, file names as check printed them). Per
language it prints the findings per 1,000 words (words of the sources,
comments and command names left out: the same count whatever the filter
does), then, among the findings that fall in the sample (their draw number
from key and seed at most the threshold the sample was drawn with), the
share of each label for those that match a labelled finding by key (file,
source offset, length, rule), with the half-width of its 95 % interval (the
sample's draw only, not the labelling) and the estimated findings of that
label per 1,000 words over the whole run; the findings of the sample that
have no label (new: the change made them appear; listed, to be labelled);
and the labelled findings of the draw that are gone, by label (filtering
findings gone are the win; writer findings gone are a loss: errors no
longer seen). Findings added to the sample after the draw (--add-new) are
labelled like the others but counted apart when absent.

--add-new appends the new findings of the sample to echantillon.jsonl, with
their source and filtered context (needs PROGRAM); then
`etiquetage.py --write` pre-labels them into etiquettes.jsonl, to be checked
by hand (set `par` to "main" once checked).
"""
import argparse
import json
import math
import os
import shlex
import sys

import commun


def lis(chemin):
    return [json.loads(l) for l in open(chemin, encoding="utf-8") if l.strip()]


ETIQUETTES = ("filtrage", "auteur", "vocabulaire", "convention")


def main():
    a = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    a.add_argument("programme", nargs="?")
    a.add_argument("--run", help="findings of a run of check (JSON lines) instead of running it")
    a.add_argument("--args", default="", help="more options of check, one string")
    a.add_argument("--args-fr", default="", help="more options of check for the French documents")
    a.add_argument("--args-en", default="",
                   help="more options of check for the English documents (the sample was drawn "
                        "with Hunspell alone there: --args-en \"--checker hunspell\" compares)")
    a.add_argument("-j", type=int, default=8)
    a.add_argument("--corpus", default=commun.corpus_par_defaut())
    a.add_argument("--sample", default=os.path.join(commun.ICI, "echantillon.jsonl"))
    a.add_argument("--labels", default=os.path.join(commun.ICI, "etiquettes.jsonl"))
    a.add_argument("--save", help="write the run's findings there")
    a.add_argument("--add-new", action="store_true",
                   help="append the sample's new findings to the sample file")
    o = a.parse_args()
    if not o.programme and not o.run:
        a.error("PROGRAM or --run")
    if o.add_new and not o.programme:
        a.error("--add-new needs PROGRAM (for the filtered context)")
    corpus = os.path.abspath(o.corpus)
    lignes = lis(o.sample)
    entete = lignes[0]["entete"]
    tirees = {l["cle"]: l for l in lignes[1:]}
    etiquettes = {l["cle"]: l for l in lis(o.labels)} if os.path.exists(o.labels) else {}
    documents = entete["documents"]
    langue_de = {d: langue for langue, docs in documents.items() for d in docs}

    if o.run:
        constatations = lis(o.run)
    else:
        options = entete["args"] + shlex.split(o.args)
        constatations = []
        for langue, docs in documents.items():
            propres = shlex.split(getattr(o, "args_" + langue, "") or "")
            constatations += commun.lance_check(o.programme, corpus, docs, langue, o.j,
                                                options + propres)
    if o.save:
        with open(o.save, "w", encoding="utf-8") as f:
            for c in constatations:
                f.write(json.dumps(c, ensure_ascii=False) + "\n")

    par_langue = {langue: [] for langue in documents}
    for c in constatations:
        k = commun.cle(c, corpus)
        langue = langue_de.get(k.rsplit(":", 3)[0])
        if langue:
            par_langue[langue].append((k, c))
    ajoutees = []
    for langue, liste in par_langue.items():
        mots = entete["words"][langue]
        seuil = entete["threshold"][langue]
        print("== %s: %d documents, %d words; %d findings, %.1f per 1,000 words (sample drawn from %d, %.1f)"
              % (langue, len(documents[langue]), mots, len(liste), 1000.0 * len(liste) / mots,
                 entete["findings"][langue], 1000.0 * entete["findings"][langue] / mots))
        dans = {k: c for k, c in liste if commun.tirage(k, entete["seed"]) <= seuil}
        avec = [k for k in dans if k in etiquettes]
        nouvelles = [k for k in dans if k not in etiquettes]
        parties = [k for k, t in tirees.items()
                   if t["langue"] == langue and k not in dans and not t.get("ajoutee")]
        absentes = sum(1 for k, t in tirees.items()
                       if t["langue"] == langue and k not in dans and t.get("ajoutee"))
        main_ = sum(1 for k in avec if etiquettes[k].get("par") == "main")
        print("in the sample: %d findings, %d labelled (%d checked by hand), %d new; "
              "%d labelled findings of the draw gone" % (len(dans), len(avec), main_, len(nouvelles),
                                                        len(parties))
              + ("; %d added after the draw not here" % absentes if absentes else ""))
        print("%-12s %8s %7s %7s %10s %6s" % ("label", "findings", "share", "95 %", "per 1,000", "gone"))
        for e in ETIQUETTES:
            n = sum(1 for k in avec if etiquettes[k]["etiquette"] == e)
            g = sum(1 for k in parties if k in etiquettes and etiquettes[k]["etiquette"] == e)
            # the sample is a draw of probability `seuil`: n / seuil estimates the whole count
            p = n / max(1, len(avec))
            marge = 196.0 * math.sqrt(p * (1 - p) / max(1, len(avec)))
            print("%-12s %8d %6.1f%% %6.1f%% %10.1f %6d" % (e, n, 100.0 * p, marge,
                                                         1000.0 * n / seuil / mots if seuil else 0.0, g))
        for k in sorted(nouvelles):
            c = dans[k]
            print("  new: %s  [%s/%s] %s" % (k, c["checker"], c["rule"], c["message"][:80]))
        if o.add_new:
            ajoutees += commun.decris(o.programme, corpus, langue,
                                      [(commun.tirage(k, entete["seed"]), dans[k])
                                       for k in nouvelles if k not in tirees], ajoutee=True)
    if ajoutees:
        with open(o.sample, "a", encoding="utf-8") as f:
            for l in ajoutees:
                f.write(json.dumps(l, ensure_ascii=False) + "\n")
        print("%d new findings added to %s" % (len(ajoutees), o.sample))
    sans = [k for k in tirees if k not in etiquettes]
    if sans:
        print("%d drawn findings have no label yet (etiquetage.py --write)" % len(sans), file=sys.stderr)


if __name__ == "__main__":
    main()
