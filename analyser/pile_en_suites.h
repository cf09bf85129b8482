// PileEnSuites: a stack that keeps elements in arithmetic progression as
// one run, so that the scan's stacks over deep regular nesting, as in
// `\emph{\emph{\emph{…`, cost memory per run rather than per level.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/tampon.h"

// T is seen as T::MOTS words: t.EnMots() gives them and T::DeMots rebuilds
// t from them. Three elements or more whose words all differ from
// one element to the next by the same amounts (mod 2^64) are one run; any
// other element is kept as it is. Every element read back is one pushed,
// exactly: a run is only extended by the element its progression predicts.
// A stack built for 32-bit words keeps each element in 4 bytes a word: every
// word pushed must then fit in 32 bits.
template <class T>
class PileEnSuites {
    static constexpr size_t K = T::MOTS;
    using Code = std::array<size_t, K>;
    using Code32 = std::array<uint32_t, K>;

public:
    explicit PileEnSuites(bool sur32Bits) : sur32Bits_(sur32Bits) {}

    bool Vide() const { return taille_ == 0; }
    size_t Taille() const { return taille_; }

    T Dernier() const {
        if (!EnSuite()) return T::DeMots(Element(NbElements() - 1));
        const Suite& s = suites_.back();
        return T::DeMots(Avance(Element(NbElements() - 1), s.pas, s.nombre - 1));
    }

    void Empile(const T& t) {
        const Code c = t.EnMots();
        ++taille_;
        if (EnSuite()) {
            Suite& s = suites_.back();
            if (Avance(Element(NbElements() - 1), s.pas, s.nombre) == c) {
                ++s.nombre;
                return;
            }
        } else if (const size_t n = NbElements(); n >= 2 && (suites_.empty() || suites_.back().indice + 2 < n)) {
            // The last two are single elements: with c, a run of three.
            const Code dernier = Element(n - 1);
            const Code pas = Ecart(Element(n - 2), dernier);
            if (Ecart(dernier, c) == pas) {
                suites_.push_back({n - 2, pas, 3});
                Retire();
                return;
            }
        }
        Pousse(c);
    }

    void Depile() {
        --taille_;
        if (!EnSuite()) {
            Retire();
        } else if (--suites_.back().nombre == 1) {
            suites_.pop_back();  // its first element stays, alone
        }
    }

    void RemplaceDernier(const T& t) {
        Depile();
        Empile(t);
    }

private:
    // A run: its first element at elements_[indice], the last of elements_.
    struct Suite {
        size_t indice;
        Code pas;
        size_t nombre;
    };

    bool EnSuite() const { return !suites_.empty() && suites_.back().indice + 1 == NbElements(); }

    size_t NbElements() const { return sur32Bits_ ? petits_.size() : elements_.size(); }
    Code Element(size_t i) const {
        if (!sur32Bits_) return elements_[i];
        Code c;
        for (size_t k = 0; k < K; ++k) c[k] = petits_[i][k];
        return c;
    }
    void Pousse(const Code& c) {
        if (!sur32Bits_) return elements_.push_back(c);
        Code32 p;
        for (size_t k = 0; k < K; ++k) p[k] = static_cast<uint32_t>(c[k]);
        petits_.push_back(p);
    }
    void Retire() {
        if (sur32Bits_) petits_.pop_back();
        else elements_.pop_back();
    }
    static Code Ecart(const Code& a, const Code& b) {
        Code e;
        for (size_t k = 0; k < K; ++k) e[k] = b[k] - a[k];
        return e;
    }
    static Code Avance(const Code& a, const Code& pas, size_t n) {
        Code e;
        for (size_t k = 0; k < K; ++k) e[k] = a[k] + n * pas[k];
        return e;
    }

    bool sur32Bits_;
    kvo::TamponPlat<Code> elements_;
    kvo::TamponPlat<Code32> petits_;  // in place of elements_, on 32-bit words
    std::vector<Suite> suites_;  // by increasing indice
    size_t taille_ = 0;
};
