/*
 * Rebuilds a paragraph's prose unit by unit, leaving out or filling the ranges given. Morceau goes
 * through Troue, and Troue adds units through Ajoute alone, so that prose, origines and horsProse
 * stay of one length and an index means the same unit in all three.
 */
#include "trous.h"

#include <algorithm>

namespace verification {
namespace {

void Ajoute(Paragraphe& m, char16_t c, Etendue origine, bool horsProse) {
    // With "a [1] b" and the note left out, the second blank is dropped together with its origin:
    // "a b" keeps the first one's.
    if (c == u' ' && (m.prose.empty() || m.prose.back() == u' ')) return;
    m.prose.push_back(c);
    m.origines.push_back(origine);
    m.horsProse.push_back(horsProse);
}

void Copie(const Paragraphe& p, size_t debut, size_t fin, Paragraphe& m) {
    for (size_t i = debut; i < fin; ++i) Ajoute(m, p.prose[i], p.origines[i], p.horsProse[i]);
}

}  // namespace

Paragraphe Troue(const Paragraphe& p, const std::vector<Trou>& trous) {
    Paragraphe m;
    m.item = p.item;
    size_t suite = 0;  // the first unit not yet copied nor left out
    for (Trou t : trous) {
        if (t.bouche) {
            while (t.debut < t.fin && p.prose[t.debut] == u' ') ++t.debut;
            while (t.fin > t.debut && p.prose[t.fin - 1] == u' ') --t.fin;
        }
        Copie(p, suite, t.debut, m);
        // A hole of blanks only has shrunk to nothing by now: it gets no placeholder, and its
        // blanks were copied as text.
        if (t.bouche && t.debut < t.fin) {
            Etendue origine = p.origines[t.debut];
            for (size_t i = t.debut; i < t.fin; ++i)
                origine = {std::min(origine.debut, p.origines[i].debut), std::max(origine.fin, p.origines[i].fin)};
            for (char16_t c : BOUCHON) Ajoute(m, c, origine, true);
        }
        suite = t.fin;
    }
    Copie(p, suite, p.prose.size(), m);
    while (!m.prose.empty() && m.prose.back() == u' ') {
        m.prose.pop_back();
        m.origines.pop_back();
        m.horsProse.pop_back();
    }
    return m;
}

Paragraphe Morceau(const Paragraphe& p, size_t debut, size_t fin) {
    Paragraphe m = Troue(p, {{0, debut}, {fin, p.prose.size()}});
    m.item = p.item && debut == 0;
    return m;
}

}  // namespace verification
