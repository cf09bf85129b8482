#include "decoupe.h"

#include <algorithm>
#include <iterator>

namespace lsp {

using verification::Etendue;
using verification::Paragraphe;

std::pair<size_t, size_t> DecoupeSuivie::Communs(std::u16string_view source, std::u16string_view filtre,
                                                 const std::vector<kvo::PlageAttribut>& plages) const {
    const size_t n0 = filtre_.size(), n1 = filtre.size(), court = std::min(n0, n1);
    if (source.size() != n1 || source_.size() != n0) return {0, 0};
    size_t debut = 0;
    while (debut < court && source[debut] == source_[debut] && filtre[debut] == filtre_[debut]) ++debut;
    const auto premiere = std::mismatch(plages.begin(), plages.end(), plages_.begin(), plages_.end());
    if (premiere.first != plages.end()) debut = std::min(debut, premiere.first->debut);
    if (premiere.second != plages_.end()) debut = std::min(debut, premiere.second->debut);

    size_t fin = 0;
    while (fin < court - debut && source[n1 - 1 - fin] == source_[n0 - 1 - fin] &&
           filtre[n1 - 1 - fin] == filtre_[n0 - 1 - fin])
        ++fin;
    // The runs from the end, those of the last call shifted to the new text.
    size_t a = plages.size(), b = plages_.size();
    for (; a > 0 && b > 0; --a, --b) {
        const kvo::PlageAttribut& p = plages[a - 1];
        const kvo::PlageAttribut& q = plages_[b - 1];
        if (p.bits != q.bits || p.debut + n0 != q.debut + n1 || p.fin + n0 != q.fin + n1) break;
    }
    size_t difference = 0;  // in the new text, the end of the last run that differs
    if (a > 0) difference = plages[a - 1].fin;
    if (b > 0 && plages_[b - 1].fin + n1 > n0) difference = std::max(difference, plages_[b - 1].fin + n1 - n0);
    fin = std::min(fin, n1 - std::min(n1, difference));
    return {debut, fin};
}

std::vector<Paragraphe> DecoupeSuivie::Decoupe(std::u16string_view source, const Filtre& filtre) {
    const std::u16string_view f = filtre.Vue();
    std::vector<kvo::PlageAttribut> plages = filtre.DonnePlagesAttributs();
    const std::pair<size_t, size_t> communs = Communs(source, f, plages);
    const size_t debut = communs.first, fin = communs.second;  // not bound: the lambda below captures fin
    const size_t n0 = filtre_.size(), n1 = f.size();

    // The paragraphs wholly before the change, with what a break is read
    // from (up to four units ahead) unchanged too.
    size_t gardes = 0;
    while (gardes < blocs_.size() && blocs_[gardes].fin + 2 <= debut) ++gardes;
    const size_t reprise = gardes > 0 ? blocs_[gardes - 1].fin : 0;
    std::vector<Paragraphe> paragraphes(std::make_move_iterator(paragraphes_.begin()),
                                        std::make_move_iterator(paragraphes_.begin() + static_cast<ptrdiff_t>(gardes)));
    std::vector<Etendue> blocs(blocs_.begin(), blocs_.begin() + static_cast<ptrdiff_t>(gardes));
    std::vector<size_t> coupes(coupes_.begin(), std::upper_bound(coupes_.begin(), coupes_.end(), reprise));
    if (coupes.empty() || coupes.back() != reprise) coupes.push_back(reprise);

    // Cut again up to a start of the last call's cut in the unchanged end:
    // from there on the cut goes as it went, shifted.
    size_t ancienne = 0;
    const auto continuer = [&](size_t i) {
        coupes.push_back(i);
        if (i < n1 - fin + 1) return true;
        ancienne = i + n0 - n1;
        return !std::binary_search(coupes_.begin(), coupes_.end(), ancienne);
    };
    const size_t arret = verification::DecoupeDepuis(source, filtre, reprise, continuer, paragraphes, blocs);
    recoupes_ = paragraphes.size() - gardes;
    anciens_.assign(paragraphes.size(), std::string::npos);
    for (size_t k = 0; k < gardes; ++k) anciens_[k] = k;
    premierDecale_ = paragraphes.size();
    decalage_ = n1 - n0;
    if (arret <= n1) {
        const auto decale = [&](size_t x) { return x + n1 - n0; };
        for (size_t k = 0; k < paragraphes_.size(); ++k) {
            if (blocs_[k].debut < ancienne) continue;
            anciens_.push_back(k);
            Paragraphe p = std::move(paragraphes_[k]);
            for (Etendue& e : p.origines) e = {decale(e.debut), decale(e.fin)};
            paragraphes.push_back(std::move(p));
            blocs.push_back({decale(blocs_[k].debut), decale(blocs_[k].fin)});
        }
        for (auto it = std::upper_bound(coupes_.begin(), coupes_.end(), ancienne); it != coupes_.end(); ++it)
            coupes.push_back(decale(*it));
    }

    ++appels_;
    source_.assign(source);
    filtre_.assign(f);
    plages_ = std::move(plages);
    paragraphes_ = std::move(paragraphes);
    blocs_ = std::move(blocs);
    coupes_ = std::move(coupes);
    return paragraphes_;
}

}  // namespace lsp
