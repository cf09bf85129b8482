// filtre-latex: filters LaTeX files and shows what a language checker reads of them.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "analyser/analyseur_latex.h"
#include "lecture.h"
#include "sorties.h"
#include "verification/verification.h"

namespace {

constexpr const char* AIDE =
    "Usage: filtre-latex [--format text|json] [FILE...]\n"
    "Filters LaTeX files as a language checker reads them; every position is kept.\n"
    "\n"
    "  --format text   the prose as the checker reads it, masks removed (default)\n"
    "  --format json   one line per file: file, length, text, styles\n"
    "  -h, --help      show this help\n"
    "  --version       show the version\n"
    "\n"
    "FILE is read as UTF-8; '-' or no FILE reads standard input.\n"
    "Exit status: 0 success, 1 a file failed, 2 usage error.\n"
    "Example: filtre-latex --format json examples/exemple.tex\n";

bool Ecris(const std::string& s) {
    return std::fwrite(s.data(), 1, s.size(), stdout) == s.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "check") return LanceVerification(argc - 1, argv + 1);
    std::string format = "text";
    std::vector<std::string> fichiers;
    bool finOptions = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (finOptions || a == "-" || a.empty() || a[0] != '-') {
            fichiers.push_back(a);
        } else if (a == "--") {
            finOptions = true;
        } else if (a == "-h" || a == "--help") {
            std::fputs(AIDE, stdout);
            return 0;
        } else if (a == "--version") {
            std::puts("filtre-latex " FILTRE_LATEX_VERSION);
            return 0;
        } else if (a == "--format" || a.rfind("--format=", 0) == 0) {
            if (a == "--format") {
                if (++i == argc) {
                    std::fputs("filtre-latex: --format needs a value (text or json)\n", stderr);
                    return 2;
                }
                format = argv[i];
            } else {
                format = a.substr(9);
            }
            if (format != "text" && format != "json") {
                std::fprintf(stderr, "filtre-latex: unknown format '%s' (text or json)\n", format.c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr, "filtre-latex: unknown option '%s'\nTry 'filtre-latex --help'.\n", a.c_str());
            return 2;
        }
    }
    if (fichiers.empty()) fichiers.push_back("-");

    int statut = 0;
    for (const std::string& nom : fichiers) {
        outils::Document document;
        std::string erreur;
        if (!outils::LisDocument(nom, document, erreur)) {
            std::fprintf(stderr, "filtre-latex: %s\n", erreur.c_str());
            statut = 1;
            continue;
        }
        AnalyseurLatex::Filtrer(document.texte);
        const std::string sortie = format == "json" ? outils::FormateJson(document) : outils::FormateTexte(document);
        if (!Ecris(sortie)) {
            std::fputs("filtre-latex: error writing standard output\n", stderr);
            return 1;
        }
    }
    if (std::fflush(stdout) != 0) {
        std::fputs("filtre-latex: error writing standard output\n", stderr);
        return 1;
    }
    return statut;
}
