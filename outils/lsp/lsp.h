// `filtre-latex lsp`: a language server over standard input and output that
// checks the prose of LaTeX documents as they are edited.
#pragma once

namespace CLI {
class App;
}

namespace lsp {

struct OptionsLsp {
    bool stdio = false;  // --stdio, which some clients add; the only transport
};

CLI::App* AjouteLsp(CLI::App& app, OptionsLsp& o);

// Serves until `exit` or the end of standard input. Exit status: 0 after
// shutdown then exit, 1 when the client ends without shutdown.
int LanceLsp(const OptionsLsp& o);

}  // namespace lsp
