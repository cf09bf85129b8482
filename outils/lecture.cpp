// Reading input files: bytes, then strict UTF-8 decoding with located errors.
#include "lecture.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <vector>

#include "host/utf.h"

namespace outils {
namespace {

bool LisOctets(const std::string& nom, std::string& octets, std::string& erreur) {
    if (nom == "-") {
        std::ostringstream tampon;
        tampon << std::cin.rdbuf();
        if (std::cin.bad()) {
            erreur = "-: cannot read standard input";
            return false;
        }
        octets = tampon.str();
        return true;
    }
    struct stat etat{};
    if (stat(nom.c_str(), &etat) == 0 && S_ISDIR(etat.st_mode)) {
        erreur = nom + ": is a directory";
        return false;
    }
    std::ifstream flux(nom, std::ios::binary);
    if (!flux) {
        erreur = nom + ": " + std::strerror(errno);
        return false;
    }
    // In blocks, into room reserved for the whole file: a byte at a time
    // through stream iterators is several times slower.
    if (S_ISREG(etat.st_mode)) octets.reserve(static_cast<size_t>(etat.st_size));
    std::vector<char> tampon(1 << 16);
    while (flux.read(tampon.data(), static_cast<std::streamsize>(tampon.size())) || flux.gcount() > 0)
        octets.append(tampon.data(), static_cast<size_t>(flux.gcount()));
    if (flux.bad()) {
        erreur = nom + ": read error";
        return false;
    }
    return true;
}

}  // namespace

bool LisDocument(const std::string& nom, Document& document, std::string& erreur) {
    std::string octets;
    if (!LisOctets(nom, octets, erreur)) return false;
    std::u16string unites;
    size_t position = 0;
    if (!kvo::DecodeUtf8(octets, unites, &position)) {
        erreur = nom + ": invalid UTF-8 at byte offset " + std::to_string(position);
        return false;
    }
    document.nom = nom;
    document.texte = kvo::ChaineTemplateAvecAttributs<kvo::ChaineN>(kvo::ChaineN(std::move(unites)));
    return true;
}

}  // namespace outils
