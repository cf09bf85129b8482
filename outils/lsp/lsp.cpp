// `filtre-latex lsp`: the protocol on a descriptor of its own, the server.
#include "lsp.h"

#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "serveur.h"

namespace lsp {

CLI::App* AjouteLsp(CLI::App& app, OptionsLsp& o) {
    CLI::App* commande = app.add_subcommand(
        "lsp",
        "Language server (LSP) over standard input and output: checks the prose of the LaTeX documents an editor "
        "has open, as check does, while they are edited.");
    commande->add_flag("--stdio", o.stdio, "talk over standard input and output (the default and only transport)");
    commande->footer("Settings come from the client (initializationOptions, workspace/configuration section "
                     "filtre-latex): language, checkers, disable, words, dictionary, python, jobs, check "
                     "(edit, save, manual), debounce (ms), severity. Exit status: 0 after shutdown and exit, 1 "
                     "when the client ends without shutdown, 2 when the server cannot start.");
    return commande;
}

int LanceLsp(const OptionsLsp&) {
    signal(SIGPIPE, SIG_IGN);  // a worker or a client that goes away is seen as an error
    // The protocol goes on a duplicate of standard output; standard output
    // itself then writes to standard error, the log, so that nothing a
    // library or a child process prints can break a message.
    const int protocole = fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (protocole < 0 || dup2(2, 1) < 0) {
        std::fputs("filtre-latex: lsp: cannot set standard output aside\n", stderr);
        return 2;
    }
    // The reading thread may still be blocked in read() at exit: the server
    // is never destroyed, and the process ends without running destructors,
    // once the checkers are stopped.
    auto* serveur = new Serveur(0, protocole);
    const int code = serveur->Lance();
    std::fflush(stderr);
    std::_Exit(code);
}

}  // namespace lsp
