// PileEnSuites: a stack that keeps elements in arithmetic progression as
// one run, so that the scan's stacks over deep regular nesting, as in
// `\emph{\emph{\emph{…`, cost memory per run rather than per level.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

// T is seen as T::MOTS words: t.EnMots() gives them and T::DeMots rebuilds
// t from them. Three elements or more whose words all differ from
// one element to the next by the same amounts (mod 2^64) are one run; any
// other element is kept as it is. Every element read back is one pushed,
// exactly: a run is only extended by the element its progression predicts.
template <class T>
class PileEnSuites {
    static constexpr size_t K = T::MOTS;
    using Code = std::array<size_t, K>;

public:
    bool Vide() const { return taille_ == 0; }
    size_t Taille() const { return taille_; }

    T Dernier() const {
        if (!EnSuite()) return T::DeMots(elements_.back());
        const Suite& s = suites_.back();
        return T::DeMots(Avance(elements_.back(), s.pas, s.nombre - 1));
    }

    void Empile(const T& t) {
        const Code c = t.EnMots();
        ++taille_;
        if (EnSuite()) {
            Suite& s = suites_.back();
            if (Avance(elements_.back(), s.pas, s.nombre) == c) {
                ++s.nombre;
                return;
            }
        } else if (const size_t n = elements_.size(); n >= 2 && (suites_.empty() || suites_.back().indice + 2 < n)) {
            // The last two are single elements: with c, a run of three.
            const Code pas = Ecart(elements_[n - 2], elements_[n - 1]);
            if (Ecart(elements_[n - 1], c) == pas) {
                suites_.push_back({n - 2, pas, 3});
                elements_.pop_back();
                return;
            }
        }
        elements_.push_back(c);
    }

    void Depile() {
        --taille_;
        if (!EnSuite()) {
            elements_.pop_back();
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

    bool EnSuite() const { return !suites_.empty() && suites_.back().indice + 1 == elements_.size(); }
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

    std::vector<Code> elements_;
    std::vector<Suite> suites_;  // by increasing indice
    size_t taille_ = 0;
};
