#!/usr/bin/env python3
"""Draws the sample of `check` findings that etiquettes.jsonl labels.

Usage: bench/constatations/echantillon.py PROGRAM [--corpus DIR] [-j 8]
           [--seed constatations-1] [--documents fr=30,en=15]
           [--findings fr=200,en=100] [--args "OPTIONS OF CHECK"]
           [-o bench/constatations/echantillon.jsonl]

Picks documents of ../shared/corpus by a fixed seed (sources in a seeded
order, one document from each in turn, 1.5-90 kB), runs `PROGRAM check
--format json --lang fr|en_US -j N` on each language's documents, and draws
a fixed number of findings per language: each finding gets a number in
[0, 1) from its key (file, source offset, length, rule) and the seed, and
the N lowest are the sample; the N-th number is kept as the threshold, so
that part.py can tell, in a later run, which findings fall in the sample
(and so which of those have no label: new findings). The output is JSON
lines: a first line `{"entete": ...}` (seed, documents, thresholds, words,
findings per language, the command), then one line per drawn finding with
its key, the finding, the exact source span, the source lines around it and
the same lines as the filter leaves them (`filtre-latex --format json`,
masked code units shown as `·`), at most 160 characters each side of the
span (`position` is the span's place in them).
"""
import argparse
import json
import os
import shlex

import commun


def paires(texte):
    return {k: int(v) for k, v in (p.split("=") for p in texte.split(","))}


def main():
    a = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    a.add_argument("programme")
    a.add_argument("--corpus", default=commun.corpus_par_defaut())
    a.add_argument("-j", type=int, default=8)
    a.add_argument("--seed", default="constatations-1")
    a.add_argument("--documents", default="fr=30,en=15")
    a.add_argument("--findings", default="fr=200,en=100")
    a.add_argument("--args", default="", help="more options of check, one string")
    a.add_argument("-o", default=os.path.join(commun.ICI, "echantillon.jsonl"))
    o = a.parse_args()
    corpus = os.path.abspath(o.corpus)
    options = shlex.split(o.args)
    documents = commun.selection(corpus, o.seed, paires(o.documents))
    nombres = paires(o.findings)
    entete = {"seed": o.seed, "documents": documents, "args": options,
              "threshold": {}, "words": {}, "findings": {}}
    lignes = []
    for langue, docs in documents.items():
        constatations = commun.lance_check(o.programme, corpus, docs, langue, o.j, options)
        entete["words"][langue] = sum(commun.mots(commun.lis_source(os.path.join(corpus, d)))
                                      for d in docs)
        entete["findings"][langue] = len(constatations)
        tirees = sorted(((commun.tirage(commun.cle(c, corpus), o.seed), c) for c in constatations),
                        key=lambda t: t[0])[:nombres[langue]]
        entete["threshold"][langue] = tirees[-1][0] if tirees else 0.0
        lignes += commun.decris(o.programme, corpus, langue, tirees)
    with open(o.o, "w", encoding="utf-8") as f:
        f.write(json.dumps({"entete": entete}, ensure_ascii=False) + "\n")
        for l in lignes:
            f.write(json.dumps(l, ensure_ascii=False) + "\n")
    for langue in documents:
        print("%s: %d documents, %d words, %d findings (%.1f per 1,000 words), %d drawn"
              % (langue, len(documents[langue]), entete["words"][langue], entete["findings"][langue],
                 1000.0 * entete["findings"][langue] / max(1, entete["words"][langue]),
                 sum(1 for l in lignes if l["langue"] == langue)))
    print("written:", o.o)


if __name__ == "__main__":
    main()
