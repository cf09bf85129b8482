// ChaineTemplateAvecAttributs: a string that also keeps attribute bits per code unit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "chaine_n.h"

namespace kvo {

// One run of equal non-zero attribute bits, [debut, fin).
struct PlageAttribut {
    size_t debut;
    size_t fin;
    unsigned bits;
    bool operator==(const PlageAttribut&) const = default;
};

// Attributes are combined by bitwise OR. Setting bits on a span costs O(1):
// the spans are recorded and only turned into per-code-unit bits when someone
// reads them, in one sweep, so a style set many times over a long stretch
// costs nothing in proportion to the stretch.
template <class Chaine>
class ChaineTemplateAvecAttributs : public Chaine {
public:
    using Chaine::Chaine;
    ChaineTemplateAvecAttributs() = default;
    explicit ChaineTemplateAvecAttributs(const Chaine& c) : Chaine(c) {}

    void MetsAttribut(size_t pos, size_t len, unsigned bits) {
        KVO_OPERATION();
        if (len == 0 || bits == 0 || pos >= this->Longueur()) return;
        len = std::min(len, this->Longueur() - pos);
        poses_.push_back({pos, pos + len, bits});
        KVO_ATTRIBUT(pos, len, bits);
        aJour_ = false;
    }

    // One span to set, as MetsAttribut takes it.
    struct Pose {
        size_t debut, longueur;
        unsigned bits;
    };
    // Sets every span of lot, as MetsAttribut would one after the other,
    // keeping the vector itself: nothing is copied.
    void MetsAttributs(std::vector<Pose>&& lot) {
        KVO_OPERATION();
        size_t garde = 0;
        for (const Pose& p : lot) {
            if (p.longueur == 0 || p.bits == 0 || p.debut >= this->Longueur()) continue;
            lot[garde] = {p.debut, std::min(p.longueur, this->Longueur() - p.debut), p.bits};
            KVO_ATTRIBUT(lot[garde].debut, lot[garde].longueur, lot[garde].bits);
            ++garde;
        }
        lot.resize(garde);
        if (garde == 0) return;
        lots_.push_back(std::move(lot));
        aJour_ = false;
    }

    // Room for n spans, when it can be had: a hint, never a failure. Filling
    // a vector that grows by doubling touches twice its final size in fresh
    // memory and copies it along the way; room taken at once is only address
    // space until it is used.
    void PrevoisAttributs(size_t n) noexcept {
        try {
            poses_.reserve(n);
        } catch (const std::bad_alloc&) {
        }
    }

    // The bits set on the code unit at pos.
    unsigned DonneAttribut(size_t pos) const {
        Materialise();
        return pos < bits_.size() ? bits_[pos] : 0u;
    }

    // The maximal runs of equal non-zero bits, in increasing order. Swept
    // from the span boundaries: nothing per code unit is built.
    std::vector<PlageAttribut> DonnePlagesAttributs() const {
        std::vector<PlageAttribut> plages;
        const size_t longueur = this->Longueur();
        Balaie([&](size_t debut, size_t fin, unsigned bits) {
            fin = std::min(fin, longueur);
            if (bits == 0 || debut >= fin) return;
            if (!plages.empty() && plages.back().fin == debut && plages.back().bits == bits) plages.back().fin = fin;
            else plages.push_back({debut, fin, bits});
        });
        return plages;
    }

private:
    struct Etendue {
        size_t debut, fin;
        unsigned bits;
    };

    // Calls f(debut, fin, bits) for each stretch between two successive
    // span boundaries, in increasing order, with the bits set on all of it
    // (one counter per bit, as spans of the same bit may overlap).
    template <class F>
    void Balaie(F&& f) const {
        std::vector<std::pair<size_t, long>> bornes;  // (position, +/- bit index + 1)
        size_t nombre = poses_.size();
        for (const std::vector<Pose>& lot : lots_) nombre += lot.size();
        bornes.reserve(nombre * 2);
        const auto borne = [&](size_t debut, size_t fin, unsigned bits) {
            for (unsigned b = 0; b < 32; ++b)
                if (bits & (1u << b)) {
                    bornes.push_back({debut, static_cast<long>(b) + 1});
                    bornes.push_back({fin, -(static_cast<long>(b) + 1)});
                }
        };
        for (const Etendue& p : poses_) borne(p.debut, p.fin, p.bits);
        for (const std::vector<Pose>& lot : lots_)
            for (const Pose& p : lot) borne(p.debut, p.debut + p.longueur, p.bits);
        std::sort(bornes.begin(), bornes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        unsigned compteurs[32] = {};
        unsigned actifs = 0;
        for (size_t k = 0; k < bornes.size();) {
            const size_t position = bornes[k].first;
            for (; k < bornes.size() && bornes[k].first == position; ++k) {
                const long e = bornes[k].second;
                const unsigned b = static_cast<unsigned>((e > 0 ? e : -e) - 1);
                compteurs[b] += e > 0 ? 1u : static_cast<unsigned>(-1);
                if (compteurs[b] != 0) actifs |= 1u << b; else actifs &= ~(1u << b);
            }
            if (k < bornes.size()) f(position, bornes[k].first, actifs);
        }
    }

    void Materialise() const {
        if (aJour_ && bits_.size() == this->Longueur()) return;
        bits_.assign(this->Longueur(), 0u);
        Balaie([&](size_t debut, size_t fin, unsigned bits) {
            for (size_t i = debut; i < std::min(fin, bits_.size()); ++i) bits_[i] = bits;
        });
        aJour_ = true;
    }

    std::vector<Etendue> poses_;
    std::vector<std::vector<Pose>> lots_;  // from MetsAttributs
    mutable std::vector<unsigned> bits_;
    mutable bool aJour_ = true;
};

}  // namespace kvo
