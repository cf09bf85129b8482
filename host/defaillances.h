// Fault injection for tests: a countdown that makes the k-th host operation throw.
// Only compiled into builds that define KVO_INJECTION_DEFAILLANCES.
#pragma once

#include <cstddef>
#include <stdexcept>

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

}  // namespace kvo::defaillances
