#include "notes.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "commandes.h"
#include "trous.h"

namespace verification {
namespace {

constexpr std::string_view NOMS[] = {"footnote", "footnotetext", "marginpar", "marginnote", "thanks", "todo"};

bool EstNote(std::u16string_view nom) {
    return std::any_of(std::begin(NOMS), std::end(NOMS), [&](std::string_view n) { return Egal(nom, n); });
}

// The prose range of p whose units stand for source in e (a paragraph's
// origins come in source order).
std::pair<size_t, size_t> Plage(const Paragraphe& p, Etendue e) {
    const auto avant = [](const Etendue& o, size_t pos) { return o.debut < pos; };
    const auto d = std::lower_bound(p.origines.begin(), p.origines.end(), e.debut, avant);
    const auto f = std::lower_bound(d, p.origines.end(), e.fin, avant);
    return {static_cast<size_t>(d - p.origines.begin()), static_cast<size_t>(f - p.origines.begin())};
}

// Whether the filtered text shows a blank in [debut, fin), masks aside.
bool MontreUnBlanc(std::u16string_view filtre, size_t debut, size_t fin) {
    for (size_t i = debut; i < fin && i < filtre.size(); ++i)
        if (filtre[i] == u' ' || filtre[i] == u'\t' || filtre[i] == u'\n' || filtre[i] == u'\r') return true;
    return false;
}

}  // namespace

std::vector<Note> TrouveNotes(std::u16string_view source) {
    std::vector<Note> notes;
    LecteurCommandes l(source);
    std::u16string_view options, texte;
    while (l.Suivante()) {
        if (!EstNote(l.Nom())) continue;
        const size_t debut = l.Debut();
        if (l.Position() < source.size() && source[l.Position()] == u'*') l.Reprends(l.Position() + 1);
        while (l.Argument(u'[', options)) {
        }
        if (!l.Argument(u'{', texte)) continue;
        const size_t d = static_cast<size_t>(texte.data() - source.data());
        notes.push_back({{debut, d + texte.size() + 1}, {d, d + texte.size()}});
        l.Reprends(d - 1);  // the notes inside it too
    }
    return notes;
}

std::vector<Etendue> DevantLesNotes(const std::vector<Note>& notes) {
    std::vector<Etendue> devant;
    for (const Note& n : notes) devant.push_back({n.emprise.debut, n.texte.debut});
    return devant;
}

void SorsLesNotes(const std::vector<Note>& notes, std::u16string_view filtre, std::vector<Paragraphe>& paragraphes) {
    if (notes.empty()) return;
    std::vector<Paragraphe> sortis;
    auto premiere = notes.begin();  // the first note that does not end before the paragraph
    for (Paragraphe& p : paragraphes) {
        const size_t fin = p.origines.back().fin;
        while (premiere != notes.end() && premiere->emprise.fin <= p.origines.front().debut) ++premiere;
        std::vector<Trou> trous;
        std::vector<Paragraphe> textes;
        size_t finPrise = 0;  // of the last note taken out: a note inside it is part of its text
        for (auto n = premiere; n != notes.end() && n->emprise.debut < fin; ++n) {
            if (n->emprise.debut < finPrise) continue;
            finPrise = n->emprise.fin;
            auto [debut, finEmprise] = Plage(p, n->emprise);
            if (debut == finEmprise) continue;
            // The one blank of prose that stands for blanks inside the note
            // and after it (`x\n} suite`) still parts the words around it.
            const size_t suite = finEmprise < p.prose.size() ? p.origines[finEmprise].debut : n->emprise.fin;
            if (p.prose[finEmprise - 1] == u' ' && MontreUnBlanc(filtre, n->emprise.fin, suite)) --finEmprise;
            trous.push_back({debut, finEmprise, false});
            const auto [debutTexte, finTexte] = Plage(p, n->texte);
            Paragraphe texte = Morceau(p, debutTexte, finTexte);
            texte.item = false;  // even the note that opens an item
            if (!texte.prose.empty()) textes.push_back(std::move(texte));
        }
        if (trous.empty()) {
            sortis.push_back(std::move(p));
            continue;
        }
        Paragraphe reste = Troue(p, trous);
        if (!reste.prose.empty()) sortis.push_back(std::move(reste));
        std::move(textes.begin(), textes.end(), std::back_inserter(sortis));
    }
    paragraphes = std::move(sortis);
}

}  // namespace verification
