// Memory of bracket matches found by earlier searches, so that nested groups
// are not rescanned: a million nested braces cost one pass, not a million.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Counts, per position, the edits that can change what a bracket search
// sees: a bracket or a backslash written or overwritten there. A remembered
// match stays true as long as no such edit falls in the span it was read
// from, which one range sum tells (a Fenwick tree: O(log n) per edit and per
// query).
class CompteurEditions {
public:
    bool EstActif() const { return !arbre_.empty(); }
    void Active(size_t longueur) { arbre_.assign(longueur + 1, 0); }
    void Ajoute(size_t pos) {
        for (size_t i = pos + 1; i < arbre_.size(); i += i & (~i + 1)) ++arbre_[i];
    }
    // Edits counted in [d, f].
    uint64_t Somme(size_t d, size_t f) const { return Prefixe(f + 1) - Prefixe(d); }

private:
    uint64_t Prefixe(size_t n) const {
        uint64_t s = 0;
        for (size_t i = n < arbre_.size() ? n : arbre_.size() - 1; i > 0; i -= i & (~i + 1)) s += arbre_[i];
        return s;
    }
    std::vector<uint32_t> arbre_;
};

// What a search found for one opening bracket: its closing bracket, or that
// none closes it before limite; and the edit count of the span it read.
struct Correspondance {
    size_t fermeture;
    size_t limite;
    uint64_t editions;
    bool trouvee;
};

using TableCorrespondances = std::unordered_map<size_t, Correspondance>;

constexpr bool EstSignificatifPourCrochets(char16_t c) {
    return c == u'{' || c == u'}' || c == u'[' || c == u']' || c == u'\\';
}
