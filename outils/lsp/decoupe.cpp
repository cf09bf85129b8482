/*
 * Cuts a text into paragraphs while reusing the last call's cut. Decoupe asks Communs how much of
 * the start and end is unchanged, keeps the blocks in that start, cuts anew until it meets an old
 * cut position in that end, and shifts the rest. blocs_ and finsDonnes_ run in step, one entry per
 * block, and coupes_ must stay sorted because it is searched by bisection. The paragraphs are
 * moved out to the caller, so Rends has to bring them back before the next Decoupe, or everything
 * is cut again.
 */
#include "decoupe.h"

#include <algorithm>
#include <iterator>

#include "texte.h"

namespace lsp {

using verification::Etendue;
using verification::Note;
using verification::Paragraphe;

namespace {

// The first position of the new text where the runs a (new) and b (of the
// last call) differ, going forward; and, going backward with b shifted by
// n1 - n0, the end of the last one that differs (0 when none does).
template <class T, class Debut, class Fin>
std::pair<size_t, size_t> Ecarts(const std::vector<T>& a, const std::vector<T>& b, size_t n0, size_t n1,
                                 Debut debut, Fin fin) {
    // npos as the start means no difference was met, and lets the min in Communs ignore it.
    std::pair<size_t, size_t> e{std::string::npos, 0};
    const auto premiere = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    // Both lists are looked at because one may simply be longer: a run that was removed shows only
    // in b.
    if (premiere.first != a.end()) e.first = std::min(e.first, debut(*premiere.first));
    if (premiere.second != b.end()) e.first = std::min(e.first, debut(*premiere.second));
    size_t i = a.size(), j = b.size();
    for (; i > 0 && j > 0; --i, --j) {
        T decale = b[j - 1];
        // When the text shrank, n1 - n0 wraps, and the addition wraps back: with 100 units become
        // 97, offset 50 moves to 47.
        decale.Decale(n1 - n0);
        if (!(decale == a[i - 1])) break;
    }
    if (i > 0) e.second = fin(a[i - 1]);
    // Guards the subtraction: an old end of 2 with n0 = 10 and n1 = 5 would fall below zero, and
    // is left out.
    if (j > 0 && fin(b[j - 1]) + n1 > n0) e.second = std::max(e.second, fin(b[j - 1]) + n1 - n0);
    return e;
}

struct Plage {
    kvo::PlageAttribut p;
    void Decale(size_t d) { p.debut += d, p.fin += d; }
    bool operator==(const Plage&) const = default;
};

// Two notes count as equal when both their spans match; nothing else in them is compared.
struct NoteDecalee {
    Note n;
    void Decale(size_t d) {
        for (Etendue* e : {&n.emprise, &n.texte}) *e = {e->debut + d, e->fin + d};
    }
    bool operator==(const NoteDecalee& o) const { return n.emprise == o.n.emprise && n.texte == o.n.texte; }
};

template <class T, class S>
std::vector<T> Enveloppe(const std::vector<S>& v) {
    std::vector<T> r;
    r.reserve(v.size());
    for (const S& s : v) r.push_back({s});
    return r;
}

}  // namespace

std::pair<size_t, size_t> DecoupeSuivie::Communs(std::u16string_view source, std::u16string_view filtre,
                                                 const std::vector<kvo::PlageAttribut>& plages,
                                                 const std::vector<Note>& notes) const {
    const size_t n0 = filtre_.size(), n1 = filtre.size(), court = std::min(n0, n1);
    // One offset can serve for both source and filtered text only if they have the same length,
    // now and at the last call. Otherwise nothing is taken as shared.
    if (source.size() != n1 || source_.size() != n0) return {0, 0};
    size_t debut = std::min(DebutCommun(source, source_), DebutCommun(filtre, filtre_));
    const std::u16string_view ancienne = source_, ancien = filtre_;
    // The end is measured on what follows the common start, so the two cannot overlap: from "aa"
    // to "aaa" the start takes 2 units and the end 0.
    size_t fin = std::min(FinCommune(source.substr(debut), ancienne.substr(debut)),
                          FinCommune(filtre.substr(debut), ancien.substr(debut)));
    // A run of attributes or a note that differs: the paragraphs it meets
    // are cut again.
    const auto p = Ecarts(Enveloppe<Plage>(plages), Enveloppe<Plage>(plages_), n0, n1,
                          [](const Plage& x) { return x.p.debut; }, [](const Plage& x) { return x.p.fin; });
    const auto n = Ecarts(Enveloppe<NoteDecalee>(notes), Enveloppe<NoteDecalee>(notes_), n0, n1,
                          [](const NoteDecalee& x) { return x.n.emprise.debut; },
                          [](const NoteDecalee& x) { return x.n.emprise.fin; });
    debut = std::min({debut, p.first, n.first});
    // Turns a position into a length: with n1 = 100 and a last difference ending at 80, at most 20
    // units stay common.
    fin = std::min(fin, n1 - std::min(n1, std::max(p.second, n.second)));
    fin = std::min(fin, court - std::min(court, debut));
    return {debut, fin};
}

std::vector<Paragraphe> DecoupeSuivie::Decoupe(std::u16string_view source, const Filtre& filtre) {
    // The kept blocks are of no use without their paragraphs. The reset also empties source_ and
    // filtre_, so nothing is found in common, while appels_ goes on counting because other states
    // are matched with it.
    if (!rendus_) {  // nothing kept: all cut again
        const size_t appels = appels_;
        *this = {};
        appels_ = appels;
    }
    const std::u16string_view f = filtre.Vue();
    std::vector<kvo::PlageAttribut> plages = filtre.DonnePlagesAttributs();
    std::vector<Note> notes = verification::TrouveNotes(source);
    const std::pair<size_t, size_t> communs = Communs(source, f, plages, notes);
    const size_t debut = communs.first, fin = communs.second;  // not bound: the lambda below captures fin
    const size_t n0 = filtre_.size(), n1 = f.size();

    // The paragraphs wholly before the change, with what a break is read
    // from (up to four units ahead) unchanged too.
    size_t gardes = 0;
    while (gardes < blocs_.size() && blocs_[gardes].fin + 2 <= debut) ++gardes;
    // Cutting resumes where the last kept block ends. The paragraphs are counted apart from the
    // blocks, since taking notes out may change how many a block gives.
    const size_t reprise = gardes > 0 ? blocs_[gardes - 1].fin : 0;
    const size_t donnes = gardes > 0 ? finsDonnes_[gardes - 1] : 0;
    // Moved, not copied: nothing below may read these first entries of paragraphes_ again.
    std::vector<Paragraphe> paragraphes(std::make_move_iterator(paragraphes_.begin()),
                                        std::make_move_iterator(paragraphes_.begin() + static_cast<ptrdiff_t>(donnes)));
    std::vector<Etendue> blocs(blocs_.begin(), blocs_.begin() + static_cast<ptrdiff_t>(gardes));
    std::vector<size_t> finsDonnes(finsDonnes_.begin(), finsDonnes_.begin() + static_cast<ptrdiff_t>(gardes));
    std::vector<size_t> coupes(coupes_.begin(), std::upper_bound(coupes_.begin(), coupes_.end(), reprise));
    // Needed on a first call, where coupes_ is empty and the list must still begin with 0.
    if (coupes.empty() || coupes.back() != reprise) coupes.push_back(reprise);
    anciens_.assign(donnes, 0);
    for (size_t k = 0; k < donnes; ++k) anciens_[k] = k;

    // Cut again up to a start of the last call's cut in the unchanged end:
    // from there on the cut goes as it went, shifted.
    size_t ancienne = 0;
    // Records each start it is given and returns false to stop the cut. With n0 = 100, n1 = 103
    // and fin = 40, a start below 64 always goes on; a start at 70 was 67 in the old text, and the
    // cut stops there if 67 is in coupes_.
    const auto continuer = [&](size_t i) {
        coupes.push_back(i);
        if (i < n1 - fin + 1) return true;
        ancienne = i + n0 - n1;
        return !std::binary_search(coupes_.begin(), coupes_.end(), ancienne);
    };
    std::vector<Paragraphe> neufs;
    const size_t arret = verification::DecoupeDepuis(source, f, plages, verification::DevantLesNotes(notes), reprise,
                                                     continuer, neufs, blocs);
    recoupes_ = neufs.size();
    // Notes are taken out one paragraph at a time so that finsDonnes can record where each block's
    // output ends. It gains one entry per paragraph of neufs, which has to match the blocks added
    // to blocs.
    for (Paragraphe& p : neufs) {
        std::vector<Paragraphe> un{std::move(p)};
        verification::SorsLesNotes(notes, f, un);
        std::move(un.begin(), un.end(), std::back_inserter(paragraphes));
        finsDonnes.push_back(paragraphes.size());
    }
    // The kept paragraphs already have their old index, so the resize marks only the new ones with
    // npos. Those appended from premierDecale_ on are the shifted ones.
    anciens_.resize(paragraphes.size(), std::string::npos);
    premierDecale_ = paragraphes.size();
    decalage_ = n1 - n0;
    if (arret <= n1) {
        const auto decale = [&](size_t x) { return x + n1 - n0; };
        for (size_t k = 0; k < blocs_.size(); ++k) {
            // Old blocks before the meeting point are either kept already or replaced by the new
            // cut.
            if (blocs_[k].debut < ancienne) continue;
            for (size_t j = k > 0 ? finsDonnes_[k - 1] : 0; j < finsDonnes_[k]; ++j) {
                Paragraphe p = std::move(paragraphes_[j]);
                for (Etendue& e : p.origines) e = {decale(e.debut), decale(e.fin)};
                paragraphes.push_back(std::move(p));
                anciens_.push_back(j);
            }
            blocs.push_back({decale(blocs_[k].debut), decale(blocs_[k].fin)});
            finsDonnes.push_back(paragraphes.size());
        }
        // upper_bound leaves out ancienne itself, whose new position continuer has already
        // recorded.
        for (auto it = std::upper_bound(coupes_.begin(), coupes_.end(), ancienne); it != coupes_.end(); ++it)
            coupes.push_back(decale(*it));
    }

    ++appels_;
    // The state is replaced only here, since all the steps above compare with the last call's.
    source_.assign(source);
    filtre_.assign(f);
    plages_ = std::move(plages);
    notes_ = std::move(notes);
    paragraphes_ = std::move(paragraphes);
    blocs_ = std::move(blocs);
    finsDonnes_ = std::move(finsDonnes);
    coupes_ = std::move(coupes);
    rendus_ = false;
    return std::move(paragraphes_);
}

std::vector<Etendue> DecoupeSuivie::Emprises() const {
    std::vector<Etendue> emprises;
    emprises.reserve(finsDonnes_.empty() ? 0 : finsDonnes_.back());
    // The resize repeats the block's span for each paragraph it gave: ends of 1 and 3 give the
    // first span once and the second twice. A block that gave none adds nothing.
    for (size_t k = 0; k < blocs_.size(); ++k) emprises.resize(finsDonnes_[k], blocs_[k]);
    return emprises;
}

// Rebuilds the list Decoupe handed over: first the paragraphs that had been cut by language, given
// back whole in coupe.coupes, then the others through their index in coupe.de. An index out of
// range, a duplicate whole paragraph, a size mismatch or a gap returns early with rendus_ still
// false, so the next Decoupe cuts the whole text instead of using a partial list.
void DecoupeSuivie::Rends(std::vector<Paragraphe> paragraphes, verification::CoupeParLangue coupe) {
    const size_t n = finsDonnes_.empty() ? 0 : finsDonnes_.back();
    std::vector<Paragraphe> rendus(n);
    std::vector<bool> vus(n, false);
    for (auto& [j, p] : coupe.coupes) {
        if (j >= n || vus[j]) return;
        rendus[j] = std::move(p);
        vus[j] = true;
    }
    if (coupe.de.size() != paragraphes.size()) return;
    for (size_t i = 0; i < paragraphes.size(); ++i) {
        const size_t j = coupe.de[i];
        if (j >= n) return;
        if (vus[j]) continue;  // a piece of a paragraph cut, given back whole above
        rendus[j] = std::move(paragraphes[i]);
        vus[j] = true;
    }
    if (std::find(vus.begin(), vus.end(), false) != vus.end()) return;
    paragraphes_ = std::move(rendus);
    rendus_ = true;
}

}  // namespace lsp
