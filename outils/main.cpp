// filtre-latex: filters LaTeX files and shows what a language checker reads of them.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <new>

#include "commande.h"
#include "lecture.h"
#include "options.h"
#ifdef FILTRE_LATEX_VERIFICATION
#include "lsp/lsp.h"
#include "verification/verification.h"
#endif

namespace {

// Set once `check` runs: its exit status for an error is 2, the filter's 1.
bool gVerification = false;

int Lance(int argc, char** argv) {
    outils::NoteDescripteursStandard();
    outils::OptionsFiltre options;
    const std::unique_ptr<CLI::App> app = outils::CreeLigneDeCommande(options);
#ifdef FILTRE_LATEX_VERIFICATION
    verification::OptionsVerification verification;
    const CLI::App* check = verification::AjouteVerification(*app, verification);
    lsp::OptionsLsp optionsLsp;
    const CLI::App* serveur = lsp::AjouteLsp(*app, optionsLsp);
#else
    const CLI::App* check =
        app->add_subcommand("check", "Checks the prose with real checkers (not on this platform)")->prefix_command();
#endif
    if (auto code = outils::AnalyseLigneDeCommande(*app, argc, argv, options)) return *code;
#ifdef FILTRE_LATEX_VERIFICATION
    if (serveur->parsed()) return lsp::LanceLsp(optionsLsp);
#endif
    if (check->parsed()) {
        gVerification = true;
#ifdef FILTRE_LATEX_VERIFICATION
        return verification::LanceVerification(verification);
#else
        std::fputs("filtre-latex: check is not available on this platform\n", stderr);
        return 2;
#endif
    }
    return outils::LanceFiltre(options);
}

}  // namespace

// What escapes the work on each file (memory, threads) ends the run with a
// message and an error status, never with an abort.
int main(int argc, char** argv) {
    try {
        return Lance(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("filtre-latex: out of memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "filtre-latex: %s\n", e.what());
    }
    return gVerification ? 2 : 1;
}
