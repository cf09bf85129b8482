#include "texte.h"

#include <algorithm>

namespace lsp {

Edition TrouveEdition(std::u16string_view ancien, std::u16string_view neuf) {
    const size_t court = std::min(ancien.size(), neuf.size());
    const size_t debut = static_cast<size_t>(
        std::mismatch(ancien.begin(), ancien.begin() + static_cast<std::ptrdiff_t>(court), neuf.begin()).first -
        ancien.begin());
    size_t fin = 0;  // the code units both end with, after debut
    while (fin < court - debut && ancien[ancien.size() - 1 - fin] == neuf[neuf.size() - 1 - fin]) ++fin;
    return {debut, ancien.size() - fin, neuf.size() - fin};
}

void TexteOuvert::Remplace(std::u16string texte) {
    texte_ = std::move(texte);
    debutsLignes_.assign(1, 0);
    for (size_t i = 0; i < texte_.size(); ++i) {
        if (texte_[i] == u'\r' && i + 1 < texte_.size() && texte_[i + 1] == u'\n') ++i;
        if (texte_[i] == u'\n' || texte_[i] == u'\r') debutsLignes_.push_back(i + 1);
    }
}

size_t TexteOuvert::FinLigne(size_t i) const {
    if (i + 1 >= debutsLignes_.size()) return texte_.size();
    size_t f = debutsLignes_[i + 1] - 1;
    if (f > debutsLignes_[i] && texte_[f] == u'\n' && texte_[f - 1] == u'\r') --f;
    return f;
}

std::optional<size_t> TexteOuvert::Offset(Position p) const {
    if (p.ligne >= debutsLignes_.size()) {
        if (p.ligne == debutsLignes_.size() && p.caractere == 0) return texte_.size();
        return std::nullopt;
    }
    const size_t d = debutsLignes_[p.ligne];
    return d + std::min(p.caractere, FinLigne(p.ligne) - d);
}

Position TexteOuvert::PositionDe(size_t offset) const {
    offset = std::min(offset, texte_.size());
    const auto it = std::upper_bound(debutsLignes_.begin(), debutsLignes_.end(), offset) - 1;
    return {static_cast<size_t>(it - debutsLignes_.begin()), offset - *it};
}

bool TexteOuvert::Applique(Position debut, Position fin, const std::u16string& texte) {
    const auto d = Offset(debut), f = Offset(fin);
    if (!d || !f || *d > *f) return false;
    std::u16string nouveau;
    nouveau.reserve(texte_.size() - (*f - *d) + texte.size());
    nouveau.append(texte_, 0, *d).append(texte).append(texte_, *f);
    Remplace(std::move(nouveau));
    return true;
}

}  // namespace lsp
