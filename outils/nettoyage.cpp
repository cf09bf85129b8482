// A file removed when a signal ends the run while it is being written.
#include "nettoyage.h"

#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <iterator>
#endif

namespace outils {

#ifndef _WIN32
namespace {

constexpr int SIGNAUX[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ};
struct sigaction gAnciennes[std::size(SIGNAUX)];
// Read by the handler, which may run on any thread: lock-free, so safe there.
std::atomic<const char*> gChemin{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

// Only async-signal-safe calls: the path was made beforehand.
extern "C" void Efface(int signal) {
    if (const char* chemin = gChemin.exchange(nullptr)) unlink(chemin);
    struct sigaction defaut{};
    defaut.sa_handler = SIG_DFL;
    sigemptyset(&defaut.sa_mask);
    sigaction(signal, &defaut, nullptr);
    // Blocked until the handler returns, then acted on as by default.
    raise(signal);
}

}  // namespace

void EffaceEnCasDeSignal(const char* chemin) {
    const bool installes = gChemin.exchange(chemin) != nullptr;
    if (chemin != nullptr && !installes) {
        struct sigaction action{};
        action.sa_handler = Efface;
        sigemptyset(&action.sa_mask);
        for (int s : SIGNAUX) sigaddset(&action.sa_mask, s);  // one handler at a time
        for (size_t i = 0; i < std::size(SIGNAUX); ++i) {
            sigaction(SIGNAUX[i], nullptr, &gAnciennes[i]);
            if (gAnciennes[i].sa_handler != SIG_IGN) sigaction(SIGNAUX[i], &action, nullptr);
        }
    } else if (chemin == nullptr && installes) {
        for (size_t i = 0; i < std::size(SIGNAUX); ++i) sigaction(SIGNAUX[i], &gAnciennes[i], nullptr);
    }
}

SignauxRetenus::SignauxRetenus() {
    sigset_t retenus;
    sigemptyset(&retenus);
    for (int s : SIGNAUX) sigaddset(&retenus, s);
    pthread_sigmask(SIG_BLOCK, &retenus, &avant_);
}

SignauxRetenus::~SignauxRetenus() { pthread_sigmask(SIG_SETMASK, &avant_, nullptr); }
#else
void EffaceEnCasDeSignal(const char*) {}
SignauxRetenus::SignauxRetenus() = default;
SignauxRetenus::~SignauxRetenus() = default;
#endif

}  // namespace outils
