// The one way the tool spreads work over threads.
#include "fils.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>

namespace outils {

// Hands out indices from one shared atomic counter to the calling thread and its helpers, and
// rethrows the first exception once the helpers are joined.
bool Fils::Lance(std::function<void()> corps) {
    try {
        fils_.emplace_back(std::move(corps));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void Fils::Joins() {
    for (std::thread& f : fils_)
        if (f.joinable()) f.join();
    fils_.clear();
}

void Repartis(size_t n, unsigned fils, const std::function<void(unsigned fil, size_t i)>& tache) {
    std::atomic<size_t> suivant{0};
    std::mutex verrou;
    std::exception_ptr erreur;
    const auto travaille = [&](unsigned fil) {
        try {
            for (size_t i; (i = suivant++) < n;) tache(fil, i);
        } catch (...) {
            std::lock_guard<std::mutex> garde(verrou);
            if (!erreur) erreur = std::current_exception();
            // Later fetches yield n or more, so the other threads stop after their current task.
            suivant = n;
        }
    };
    {
        // Its destructor joins the helpers at the end of this block, so erreur is read below
        // without the lock.
        Fils autres;
        // With n = 3 and fils = 8 this is 3: the caller and two helpers.
        const size_t nombre = std::min<size_t>(std::max(1u, fils), n);
        for (unsigned fil = 1; fil < nombre && autres.Lance([&travaille, fil] { travaille(fil); }); ++fil) {
        }
        travaille(0);
    }
    if (erreur) std::rethrow_exception(erreur);
}

}  // namespace outils
