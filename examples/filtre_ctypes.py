#!/usr/bin/env python3
"""Calls the filter's C interface from Python with ctypes.

Usage: python3 examples/filtre_ctypes.py [LIBRARY] [LATEX]
LIBRARY is the path of libfiltrelatex.so (found by the system if omitted),
LATEX a source text (a short sample if omitted), read as the bytes given,
UTF-8 with U+FFFD for each sequence that is not. Prints the text as a checker
reads it, then each run of style bits as [start, end) in UTF-16 code units of
the source.
"""
import ctypes
import ctypes.util
import os
import sys

MASQUE = "\x07"


def charge(chemin):
    bibliotheque = ctypes.CDLL(chemin or ctypes.util.find_library("filtrelatex"))
    bibliotheque.filtre_latex_filtrer.argtypes = [
        ctypes.POINTER(ctypes.c_uint16), ctypes.c_size_t, ctypes.POINTER(ctypes.c_uint8)]
    bibliotheque.filtre_latex_filtrer.restype = ctypes.c_int
    bibliotheque.filtre_latex_message.argtypes = [ctypes.c_int]
    bibliotheque.filtre_latex_message.restype = ctypes.c_char_p
    return bibliotheque


def filtre(bibliotheque, source):
    """The filtered text (same length as the source) and one style byte per code unit."""
    octets = source.encode("utf-16-le")
    n = len(octets) // 2
    unites = (ctypes.c_uint16 * n).from_buffer_copy(octets)
    styles = (ctypes.c_uint8 * n)()
    code = bibliotheque.filtre_latex_filtrer(unites, n, styles)
    if code != 0:
        raise ValueError(bibliotheque.filtre_latex_message(code).decode())
    return bytes(unites).decode("utf-16-le", "surrogatepass"), list(styles)


def plages(styles):
    """The maximal runs of equal non-zero bits."""
    debut = 0
    for i in range(1, len(styles) + 1):
        if i == len(styles) or styles[i] != styles[debut]:
            if styles[debut]:
                yield debut, i, styles[debut]
            debut = i


def main():
    bibliotheque = charge(sys.argv[1] if len(sys.argv) > 1 else None)
    # The argument's own bytes: Python decodes it with the locale, keeping
    # bytes that are not UTF-8 as lone surrogates, which UTF-16 cannot carry.
    source = os.fsencode(sys.argv[2]).decode("utf-8", "replace") if len(sys.argv) > 2 \
        else "Le \\emph{chat} co\\^ute 5~\\%."
    texte, styles = filtre(bibliotheque, source)
    print(texte.replace(MASQUE, ""))
    for debut, fin, bits in plages(styles):
        print(f"[{debut}, {fin}) style {bits}")
    try:
        filtre(bibliotheque, "")
    except ValueError as erreur:
        print(f"empty text refused: {erreur}")


if __name__ == "__main__":
    main()
