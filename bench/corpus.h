// The corpus's documents for the benchmarks: read, decoded, and kept only
// when they leave the scan as they found it, so that their concatenation is
// documents one after another.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analyser/analyseur_latex.h"
#include "host/utf.h"

namespace banc {

// UTF-8 when it decodes, else Latin-1 (the corpus holds both).
inline std::u16string Decode(const std::string& octets) {
    std::u16string s;
    if (kvo::DecodeUtf8(octets, s, nullptr)) return s;
    s.resize(octets.size());
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<unsigned char>(octets[i]);
    return s;
}

// Whether a document leaves the scan as it found it: at the top level, with
// nothing masked or held open after it. A document that leaves a group or a
// region open changes how everything after it is filtered, and a
// concatenation holding one would not be documents one after another: the
// witness's brace would close that group, or the witness would be masked,
// and its declaration would not reach the end of the text.
inline bool EstFerme(const std::u16string& document) {
    static constexpr std::u16string_view TEMOIN = u"témoin} fin";
    AnalyseurLatex::Texte texte{kvo::ChaineN(document + u"\n\n\\bf " + std::u16string(TEMOIN) + u"\n")};
    AnalyseurLatex::Filtrer(texte);
    const size_t n = texte.Longueur();
    return texte.Vue().substr(n - TEMOIN.size() - 1, TEMOIN.size()) == TEMOIN &&
           (texte.DonneAttribut(n - 2) & STYLE_GRAS) != 0;
}

// The .tex files of $FILTRE_CORPUS (else parDefaut) that EstFerme keeps, in
// path order, each followed by a line feed, until limite code units; empty
// when there is no such folder. origine tells what was taken.
inline std::u16string DocumentsFermes(const char* parDefaut, size_t limite, std::string& origine) {
    const char* env = std::getenv("FILTRE_CORPUS");
    const std::filesystem::path dossier = env != nullptr ? env : parDefaut;
    std::error_code ec;
    if (!std::filesystem::is_directory(dossier, ec)) return {};
    std::vector<std::filesystem::path> fichiers;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dossier))
        if (e.is_regular_file() && e.path().extension() == ".tex") fichiers.push_back(e.path());
    std::sort(fichiers.begin(), fichiers.end());
    std::u16string s;
    size_t gardes = 0;
    for (const auto& f : fichiers) {
        std::ifstream flux(f, std::ios::binary);
        const std::u16string document =
            Decode(std::string(std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>()));
        if (!EstFerme(document)) continue;
        s += document;
        s += u"\n";
        ++gardes;
        if (s.size() >= limite) break;
    }
    origine = std::to_string(gardes) + " of the " + std::to_string(fichiers.size()) + " files of " +
              dossier.string() + " (those that leave the scan at the top level after them)";
    return s;
}

}  // namespace banc
