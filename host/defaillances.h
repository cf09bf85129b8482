// Fault injection for tests: a countdown that makes the k-th host operation throw.
// Only compiled into builds that define KVO_INJECTION_DEFAILLANCES.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kvo::defaillances {

struct Defaillance : std::runtime_error {
    Defaillance() : std::runtime_error("injected host failure") {}
};

// Operations counted since the last Arme() or Desarme(), on every thread:
// a text filtered in parts counts the operations of all its threads.
inline std::atomic<size_t> compteur{0};
// 0: never throw; k: the k-th operation throws.
inline std::atomic<size_t> echeance{0};

inline void Arme(size_t k) { compteur = 0; echeance = k; }
inline void Desarme() { compteur = 0; echeance = 0; }
inline void Compte() {
    const size_t n = compteur.fetch_add(1, std::memory_order_relaxed) + 1;
    if (n == echeance.load(std::memory_order_relaxed)) throw Defaillance();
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

// When set, every write of every thread is appended to it, in the order
// the writes are noted. Threads of one filtering write to disjoint spans.
inline std::vector<Ecriture>* journal = nullptr;
inline std::mutex verrouJournal;

inline void NoteEcriture(size_t position, std::u16string_view unites) {
    if (journal == nullptr) return;
    const std::lock_guard<std::mutex> verrou(verrouJournal);
    journal->push_back({compteur, position, std::u16string(unites), unites.size(), 0});
}
inline void NoteAttribut(size_t position, size_t longueur, unsigned bits) {
    if (journal == nullptr) return;
    const std::lock_guard<std::mutex> verrou(verrouJournal);
    journal->push_back({compteur, position, {}, longueur, bits});
}

}  // namespace kvo::defaillances
