// Runs fuzz inputs through the fuzz target's checks, without libFuzzer.
//
//   rejouer FILE|DIR...                 check each file (a directory: its files)
//   rejouer --positions FILE|DIR...     the same through fuzz_positions's checks
//   rejouer --dictionnaire              print the fuzzing dictionary
//   rejouer --verifie-dictionnaire FILE check that FILE is that dictionary
//
// A `.tex` file is a seed, read as UTF-8; any other file is a raw fuzz input
// (a crash file from libFuzzer), read as UTF-16LE code units (for
// --positions, as that target reads its input). A seed's findings for
// --positions are its first 64 bytes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "host/utf.h"
#include "positions.h"
#include "verification.h"

namespace fs = std::filesystem;

namespace {

bool Lis(const fs::path& chemin, std::string& octets) {
    std::ifstream flux(chemin, std::ios::binary);
    std::ostringstream tampon;
    tampon << flux.rdbuf();
    octets = tampon.str();
    return static_cast<bool>(flux);
}

// Checks one file; false, with a message on stderr, when it fails.
bool RejoueFichier(const fs::path& chemin, bool positions) {
    std::string octets;
    if (!Lis(chemin, octets)) {
        std::cerr << chemin.string() << ": cannot be read\n";
        return false;
    }
    std::u16string source;
    size_t erreur = 0;
    if (positions && chemin.extension() != ".tex") {
        const std::string defaut =
            verification::VerifiePositionsEntree(reinterpret_cast<const uint8_t*>(octets.data()), octets.size());
        if (!defaut.empty()) std::cerr << chemin.string() << ": " << defaut << "\n";
        return defaut.empty();
    }
    if (chemin.extension() == ".tex") {
        if (!kvo::DecodeUtf8(octets, source, &erreur)) {
            std::cerr << chemin.string() << ": not UTF-8 at byte " << erreur << "\n";
            return false;
        }
    } else {
        source = verification::DecodeUnites(reinterpret_cast<const uint8_t*>(octets.data()), octets.size());
    }
    const std::string defaut = positions ? verification::VerifiePositions(source, std::string_view(octets).substr(0, 64))
                                         : verification::VerifieFiltre(source);
    if (defaut.empty()) return true;
    std::cerr << chemin.string() << ": " << defaut << "\n";
    return false;
}

// The regular files named, a directory standing for its files, in order.
std::vector<fs::path> DonneFichiers(int argc, char** argv, int premier) {
    std::vector<fs::path> fichiers;
    for (int i = premier; i < argc; ++i) {
        const fs::path chemin(argv[i]);
        if (!fs::is_directory(chemin)) {
            fichiers.push_back(chemin);
            continue;
        }
        std::vector<fs::path> contenu;
        for (const auto& entree : fs::directory_iterator(chemin))
            if (entree.is_regular_file()) contenu.push_back(entree.path());
        std::sort(contenu.begin(), contenu.end());
        fichiers.insert(fichiers.end(), contenu.begin(), contenu.end());
    }
    return fichiers;
}

int VerifieDictionnaire(const char* chemin) {
    std::string octets;
    if (Lis(chemin, octets) && octets == verification::DonneDictionnaire()) return 0;
    std::cerr << chemin << ": not the dictionary of the tables; regenerate it with `rejouer --dictionnaire`\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string premier = argc > 1 ? argv[1] : "";
    if (premier == "--dictionnaire" && argc == 2) {
        std::cout << verification::DonneDictionnaire();
        return 0;
    }
    if (premier == "--verifie-dictionnaire" && argc == 3) return VerifieDictionnaire(argv[2]);
    const bool positions = premier == "--positions";
    const std::vector<fs::path> fichiers = DonneFichiers(argc, argv, positions ? 2 : 1);
    if (fichiers.empty()) {
        std::cerr << "usage: rejouer [--positions] FILE|DIR... | --dictionnaire | --verifie-dictionnaire FILE\n";
        return 2;
    }
    size_t echecs = 0;
    for (const fs::path& f : fichiers) echecs += RejoueFichier(f, positions) ? 0 : 1;
    std::cout << fichiers.size() << " inputs, " << echecs << " failed\n";
    return echecs == 0 ? 0 : 1;
}
