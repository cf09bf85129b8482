// A file removed when a signal ends the run while it is being written.
#pragma once

#ifndef _WIN32
#include <signal.h>
#endif

namespace outils {

// From now on, SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGXFSZ remove chemin
// before they end the process as they would have (the exit status still
// shows the signal); a signal the process ignores stays ignored. chemin must
// live until the next call. Null: the signals are given back their former
// actions. One file at a time; nothing on Windows.
void EffaceEnCasDeSignal(const char* chemin);

// Holds those signals back on this thread while it lives, so that a file
// created, then named to EffaceEnCasDeSignal, is never left by a signal in
// between: one that comes meanwhile acts once it is gone.
class SignauxRetenus {
public:
    SignauxRetenus();
    ~SignauxRetenus();
    SignauxRetenus(const SignauxRetenus&) = delete;
    SignauxRetenus& operator=(const SignauxRetenus&) = delete;

private:
#ifndef _WIN32
    sigset_t avant_;
#endif
};

}  // namespace outils
