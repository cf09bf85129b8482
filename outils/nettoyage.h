// A file removed when a signal ends the run while it is being written.
#pragma once

namespace outils {

// From now on, SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGXFSZ remove chemin
// before they end the process as they would have (the exit status still
// shows the signal); a signal the process ignores stays ignored. chemin must
// live until the next call. Null: the signals are given back their former
// actions. One file at a time; nothing on Windows.
void EffaceEnCasDeSignal(const char* chemin);

}  // namespace outils
