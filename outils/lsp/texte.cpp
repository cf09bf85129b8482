/*
 * Finds the one stretch an edit changed between two texts, and keeps a text with the offsets where
 * its lines start. Those starts turn a position into an offset by index, and an offset into a
 * position by binary search. The text changes through Remplace, which reads all the line starts
 * again; Applique resolves both ends of its range in the old text before it hands over the new
 * one.
 */
#include "texte.h"

#include <algorithm>
#include <cstring>

namespace lsp {
namespace {

constexpr size_t BLOC = 512;  // code units compared at once

bool MemesUnites(const char16_t* a, const char16_t* b, size_t n) {
    return std::memcmp(a, b, n * sizeof(char16_t)) == 0;
}

}  // namespace

size_t DebutCommun(std::u16string_view a, std::u16string_view b) {
    const size_t court = std::min(a.size(), b.size());
    size_t i = 0;
    while (i + BLOC <= court && MemesUnites(a.data() + i, b.data() + i, BLOC)) i += BLOC;
    while (i < court && a[i] == b[i]) ++i;
    return i;
}

size_t FinCommune(std::u16string_view a, std::u16string_view b) {
    const size_t court = std::min(a.size(), b.size());
    size_t n = 0;
    while (n + BLOC <= court && MemesUnites(a.data() + a.size() - n - BLOC, b.data() + b.size() - n - BLOC, BLOC))
        n += BLOC;
    while (n < court && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
    return n;
}

Edition TrouveEdition(std::u16string_view ancien, std::u16string_view neuf) {
    const size_t debut = DebutCommun(ancien, neuf);
    // Sought only past debut, so that the shared end cannot overlap the shared start: from "aa" to
    // "aaa", debut is 2, the rests are empty and "a", and the edit is {2, 2, 3}.
    const size_t fin = FinCommune(ancien.substr(debut), neuf.substr(debut));  // after debut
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
    // The first start is 0, so the search cannot stop at begin() and the step back is valid.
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
