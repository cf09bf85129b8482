// MasqueChemin: a path of TikZ written in the text, up to its `;`.
#include "analyseur.h"

// Past the blanks (one line break at most) and the bracket options from k:
// where the path itself starts, or SIZE_MAX at a paragraph break or an
// option with no closing. options tells whether there were any.
size_t Analyseur::SauteOptionsEtBlancs(size_t k, bool& options) {
    bool saut = false;
    while (k < fin) {
        const wchar_t c = Lis(k);
        if (c == L'\n') {
            if (saut) return SIZE_MAX;
            saut = true;
            ++k;
        } else if (c == L' ' || c == L'\t' || c == L'\r') {
            ++k;
        } else if (c == L'[') {
            const size_t f = TrouveFinDOption(k);
            if (f == SIZE_MAX) return SIZE_MAX;
            k = f + 1;
            saut = false;
            options = true;
        } else {
            return k;
        }
    }
    return k;
}

// The `;` that ends a path starting at k: the first outside braces, before a
// paragraph break, the end of the group, a `\\`, a `&`, a `$` or a `\par`,
// within LONGUEUR_MAX code units read outside braces, and only after some
// code of a path (a coordinate, an option or a node's text; code: seen
// already), so that a command name met in a sentence hides nothing.
// SIZE_MAX when there is none.
size_t Analyseur::TrouvePointVirgule(size_t k, bool code) {
    constexpr size_t LONGUEUR_MAX = 4096;
    const size_t borne = Borne();
    for (size_t lus = 0; k < borne && lus < LONGUEUR_MAX; ++k, ++lus) {
        switch (Lis(k)) {
            case L';':
                return code ? k : SIZE_MAX;
            case L'(':
            case L'[':
                code = true;
                break;
            case L'{': {
                const size_t f = TrouveFermant(k, L'{', false);
                if (f + 1 >= fin && Lis(f) != L'}') return SIZE_MAX;  // no closing
                code = true;
                k = f;
                break;
            }
            case L'}':
            case L'&':
            case L'$':
                return SIZE_MAX;
            case L'%':
                while (k + 1 < borne && Lis(k + 1) != L'\n') ++k;
                break;
            case L'\n': {
                size_t j = k + 1;
                while (j < borne && (Lis(j) == L' ' || Lis(j) == L'\t' || Lis(j) == L'\r')) ++j;
                if (j < borne && Lis(j) == L'\n') return SIZE_MAX;
                break;
            }
            case L'\\': {
                if (k + 1 >= borne) break;
                const wchar_t c = Lis(k + 1);
                if (c == L'\\') return SIZE_MAX;
                if (!EstUneLettreASCII(c)) {
                    ++k;  // an escaped character: \; \{ \%
                    break;
                }
                const size_t e = TrouveFinCommande(k + 1);
                const std::u16string_view nom = LisPlage(k + 1, e - k - 1);
                if (nom == u"par" || nom == u"end" || nom == u"begin") return SIZE_MAX;
                k = e - 1;
                break;
            }
            default:
                break;
        }
    }
    VerifieRecherche(k < borne);
    return SIZE_MAX;
}

// A command whose row is a path (Vocabulaire::Commande::chemin), its
// backslash at debut and its name ending at finNom: hidden whole up to its
// `;`, or, for a row with arguments, up to the brace group that follows its
// options. False, with nothing done, when neither ends it.
bool Analyseur::MasqueChemin(const Vocabulaire::Commande& regle, size_t debut, size_t finNom, size_t& pos) {
    bool options = false;
    const size_t k = SauteOptionsEtBlancs(finNom, options);
    if (k >= fin) return false;
    size_t f;
    if (Lis(k) == L'{' && !regle.arguments.empty()) {
        f = TrouveFermant(k, L'{', false);
        if (Lis(f) != L'}') return false;
    } else {
        // A path starts with a coordinate, a node's text, a keyword or a
        // command (`\path|…|` of url is none).
        const wchar_t c = Lis(k);
        if (c != L'(' && c != L'{' && c != L'\\' && !EstUneLettreASCII(c)) return false;
        f = TrouvePointVirgule(k, options);
        if (f == SIZE_MAX) return false;
    }
    MasqueIntervalle(debut, f + 1);
    pos = f + 1;
    return true;
}
