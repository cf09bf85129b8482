// Fault injection for tests: a countdown that makes the k-th host operation throw.
// Only compiled into builds that define KVO_INJECTION_DEFAILLANCES.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kvo::defaillances {

struct Defaillance : std::runtime_error {
    Defaillance() : std::runtime_error("injected host failure") {}
};

// Operations counted since the last Arme() or Desarme().
inline thread_local size_t compteur = 0;
// 0: never throw; k: the k-th operation throws.
inline thread_local size_t echeance = 0;

inline void Arme(size_t k) { compteur = 0; echeance = k; }
inline void Desarme() { compteur = 0; echeance = 0; }
inline void Compte() {
    ++compteur;
    if (echeance != 0 && compteur == echeance) throw Defaillance();
}

// One write to a string, as it was made: the operation that made it (its
// number in the count), where, and the code units written, or for
// attributes the length of the span and the bits set on it.
struct Ecriture {
    size_t operation;
    size_t position;
    std::u16string unites;
    size_t longueur;
    unsigned bits;
};

// When set, every write of this thread is appended to it.
inline thread_local std::vector<Ecriture>* journal = nullptr;

inline void NoteEcriture(size_t position, std::u16string_view unites) {
    if (journal != nullptr) journal->push_back({compteur, position, std::u16string(unites), unites.size(), 0});
}
inline void NoteAttribut(size_t position, size_t longueur, unsigned bits) {
    if (journal != nullptr) journal->push_back({compteur, position, {}, longueur, bits});
}

}  // namespace kvo::defaillances
