// The one way the tool spreads work over threads.
#pragma once

#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace outils {

// Threads started together and always joined: leaving the scope, by an
// exception too, waits for them.
class Fils {
public:
    Fils() = default;
    Fils(const Fils&) = delete;
    Fils& operator=(const Fils&) = delete;
    ~Fils() { Joins(); }

    // Starts a thread that runs corps, which must not throw. False when the
    // system gives no more threads (std::system_error), corps not run.
    bool Lance(std::function<void()> corps);
    size_t Nombre() const { return fils_.size(); }
    void Joins();

private:
    std::vector<std::thread> fils_;
};

// Calls tache(fil, i) for every i in [0, n), from the calling thread (fil 0)
// and up to fils - 1 more threads (fil 1, 2…), each taking the next index
// in turn. Once an exception escapes tache no index is handed out any more,
// and the first one is thrown again when every thread has stopped. When the
// system gives fewer threads than asked, fewer do the work.
void Repartis(size_t n, unsigned fils, const std::function<void(unsigned fil, size_t i)>& tache);

}  // namespace outils
