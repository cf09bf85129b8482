#!/usr/bin/env python3
"""Writes accents.toml, the accent commands of LaTeX's text mode and the
letters of its T1 encoding, from the Unicode data of Python's unicodedata:

    python3 vocabulaire/accents.py > vocabulaire/accents.toml

Each letter is found by its Unicode name, each accent by the name of its
combining mark, and the letters an accent makes by NFC composition: nothing
below is a code point typed by hand."""
import string
import sys
import unicodedata

# The accent commands and the combining mark each one puts on its letter.
ACCENTS = [
    ("`", "COMBINING GRAVE ACCENT"),
    ("'", "COMBINING ACUTE ACCENT"),
    ("^", "COMBINING CIRCUMFLEX ACCENT"),
    ('"', "COMBINING DIAERESIS"),
    ("~", "COMBINING TILDE"),
    ("=", "COMBINING MACRON"),
    (".", "COMBINING DOT ABOVE"),
    ("u", "COMBINING BREVE"),
    ("v", "COMBINING CARON"),
    ("H", "COMBINING DOUBLE ACUTE ACCENT"),
    ("c", "COMBINING CEDILLA"),
    ("k", "COMBINING OGONEK"),
    ("r", "COMBINING RING ABOVE"),
    ("b", "COMBINING MACRON BELOW"),
    ("d", "COMBINING DOT BELOW"),
]

# The letter commands of T1, small and capital: the Unicode name of the
# small letter; the capital is its upper case.
LETTRES = [
    ("aa", "LATIN SMALL LETTER A WITH RING ABOVE"),
    ("ae", "LATIN SMALL LETTER AE"),
    ("oe", "LATIN SMALL LIGATURE OE"),
    ("o", "LATIN SMALL LETTER O WITH STROKE"),
    ("l", "LATIN SMALL LETTER L WITH STROKE"),
    ("dh", "LATIN SMALL LETTER ETH"),
    ("th", "LATIN SMALL LETTER THORN"),
    ("ng", "LATIN SMALL LETTER ENG"),
    ("dj", "LATIN SMALL LETTER D WITH STROKE"),
    ("ss", "LATIN SMALL LETTER SHARP S"),
    ("ij", "LATIN SMALL LIGATURE IJ"),
]
# Small only: the dotless letters, which an accent takes as bases.
SANS_CAPITALE = [
    ("i", "LATIN SMALL LETTER DOTLESS I"),
    ("j", "LATIN SMALL LETTER DOTLESS J"),
]


def lettre(nom_unicode):
    """The letter as the checker should read it: \\ij is the two letters of
    its compatibility decomposition, as dictionaries spell them."""
    c = unicodedata.lookup(nom_unicode)
    return unicodedata.normalize("NFKC", c) if "LIGATURE IJ" in nom_unicode else c


def lignes_lettres():
    """(command, letter): T1 prints \\SS as two capitals, the upper case of ß."""
    for nom, nom_unicode in LETTRES:
        petite = lettre(nom_unicode)
        yield nom, petite
        yield nom.upper(), petite.upper()
    for nom, nom_unicode in SANS_CAPITALE:
        yield nom, lettre(nom_unicode)


def bases():
    """The letters an accent may stand on: ASCII and the one-character letters above."""
    vues = list(string.ascii_letters)
    for _, l in lignes_lettres():
        if len(l) == 1 and l not in vues:
            vues.append(l)
    return vues


def compositions(marque):
    for base in bases():
        c = unicodedata.normalize("NFC", base + marque)
        if len(c) == 1:
            yield base + c


def cle(nom):
    return nom if nom.isalpha() else '"' + nom.replace("\\", "\\\\").replace('"', '\\"') + '"'


def ecris(sortie):
    sortie.write(
        "# accents.toml: the accent commands of LaTeX's text mode, on any base\n"
        "# letter, and the letters of its T1 encoding. Made by accents.py from the\n"
        "# Unicode data of Python: run it again rather than edit this file.\n"
        "# An accent's `compose` holds each base letter and the letter NFC makes of\n"
        "# it with the mark; a base with no such letter shows the base and the mark.\n")
    for nom, marque in ACCENTS:
        m = unicodedata.lookup(marque)
        sortie.write(f"\n[command.{cle(nom)}]\n")
        sortie.write(f'accent = "\\u{ord(m):04X}"\n')
        sortie.write(f'compose = "{" ".join(compositions(m))}"\n')
    sortie.write("\n# The letters: the spaces after the name are dropped, as LaTeX drops them.\n")
    for nom, l in lignes_lettres():
        sortie.write(f'\n[command.{nom}]\nreplacement = "{l}"\nletter = true\n')


if __name__ == "__main__":
    ecris(sys.stdout)
