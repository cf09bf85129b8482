// Where the output goes: standard output, or a file written atomically.
#include "destination.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "lecture.h"

namespace outils {

Destination::~Destination() { Abandonne(); }

std::string Destination::Erreur() const {
    return std::string("error writing ") + (chemin_.empty() ? "standard output" : chemin_) + ": " +
           std::strerror(errno);
}

bool Destination::Ouvre(const std::string& chemin, std::string& erreur) {
    if (chemin.empty() || chemin == "-") {
        if (SortieStandardFermee()) {
            erreur = "standard output is closed";
            return false;
        }
        flux_ = stdout;
        return true;
    }
    chemin_ = chemin;
    struct stat etat{};
    if (stat(chemin.c_str(), &etat) == 0 && !S_ISREG(etat.st_mode)) {
        // A device or a pipe cannot be replaced: it is written in place.
        flux_ = std::fopen(chemin.c_str(), "wb");
        if (!flux_) erreur = "cannot open " + chemin + ": " + std::strerror(errno);
        return flux_ != nullptr;
    }
    // The temporary file goes beside the file a symbolic link leads to, so
    // that the rename replaces that file and keeps the link.
    if (char* reel = realpath(chemin.c_str(), nullptr)) {
        chemin_ = reel;
        std::free(reel);
    }
    std::vector<char> modele(chemin_.begin(), chemin_.end());
    const char suffixe[] = ".tmp-XXXXXX";
    modele.insert(modele.end(), suffixe, suffixe + sizeof suffixe);
    const int fd = mkstemp(modele.data());
    if (fd < 0) {
        erreur = "cannot create a temporary file beside " + chemin + ": " + std::strerror(errno);
        return false;
    }
    temporaire_ = modele.data();
    const mode_t masque = umask(0);
    umask(masque);
    fchmod(fd, 0666 & ~masque);
    flux_ = fdopen(fd, "wb");
    if (!flux_) {
        erreur = Erreur();
        close(fd);
        Abandonne();
        return false;
    }
    return true;
}

bool Destination::Ecris(std::string_view octets, std::string& erreur) {
    if (std::fwrite(octets.data(), 1, octets.size(), flux_) == octets.size()) return true;
    erreur = Erreur();
    return false;
}

bool Destination::Termine(std::string& erreur) {
    if (std::fflush(flux_) != 0) {
        erreur = Erreur();
        return false;
    }
    if (temporaire_.empty()) {
        if (flux_ == stdout) return true;
        const int fermeture = std::fclose(flux_);
        flux_ = nullptr;
        if (fermeture != 0) erreur = Erreur();
        return fermeture == 0;
    }
    const bool ecrit = fsync(fileno(flux_)) == 0 || errno == EINVAL;
    const int fermeture = std::fclose(flux_);
    flux_ = nullptr;
    if (!ecrit || fermeture != 0) {
        erreur = Erreur();
        Abandonne();
        return false;
    }
    if (std::rename(temporaire_.c_str(), chemin_.c_str()) != 0) {
        erreur = "cannot rename the output to " + chemin_ + ": " + std::strerror(errno);
        Abandonne();
        return false;
    }
    temporaire_.clear();
    return true;
}

void Destination::Abandonne() {
    if (flux_ && flux_ != stdout) std::fclose(flux_);
    flux_ = nullptr;
    if (temporaire_.empty()) return;
    unlink(temporaire_.c_str());
    temporaire_.clear();
}

}  // namespace outils
