// Where the output goes: standard output, or a file written atomically.
#include "destination.h"

#include <cerrno>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "lecture.h"
#include "nettoyage.h"

namespace outils {
namespace {

// "cannot keep the QUOI of CHEMIN (why): not replacing it".
std::string Refus(const char* quoi, const std::string& chemin) {
    std::string message = "cannot keep the ";
    message.append(quoi).append(" of ").append(chemin).append(" (").append(std::strerror(errno));
    return message.append("): not replacing it");
}

// The file that replaces an existing one gets its mode, and its owner and
// group; a new one what the umask leaves of 0666. An owner or group that
// cannot be given (a file of another user) refuses the replacement, which
// would hand the caller a file that was not theirs.
bool DonneDroits(int fd, const struct stat* ancien, const std::string& chemin, std::string& erreur) {
    if (ancien == nullptr) {
        const mode_t masque = umask(0);
        umask(masque);
        fchmod(fd, 0666 & ~masque);
        return true;
    }
#ifndef _WIN32
    struct stat nouveau{};
    if (fstat(fd, &nouveau) != 0 ||
        ((nouveau.st_uid != ancien->st_uid || nouveau.st_gid != ancien->st_gid) &&
         fchown(fd, ancien->st_uid, ancien->st_gid) != 0)) {
        erreur = Refus("owner and group", chemin);
        return false;
    }
#endif
    // After fchown, which may clear the set-user-ID and set-group-ID bits.
    if (fchmod(fd, ancien->st_mode & 07777) != 0) {
        erreur = Refus("mode", chemin);
        return false;
    }
    return true;
}

}  // namespace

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
    const bool existe = stat(chemin.c_str(), &etat) == 0;
    if (existe && !S_ISREG(etat.st_mode)) {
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
    // mkstemp fills in the name in place, where the signals find it.
    temporaire_ = chemin_;
    temporaire_.append(".tmp-XXXXXX");
    const SignauxRetenus retenus;
    const int fd = mkstemp(temporaire_.data());
    if (fd < 0) {
        temporaire_.clear();
        erreur = "cannot create a temporary file beside " + chemin + ": " + std::strerror(errno);
        return false;
    }
    EffaceEnCasDeSignal(temporaire_.c_str());
    if (!DonneDroits(fd, existe ? &etat : nullptr, chemin_, erreur)) {
        close(fd);
        Abandonne();
        return false;
    }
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
    // filesystem::rename replaces an existing file on every platform.
    std::error_code ec;
    std::filesystem::rename(temporaire_, chemin_, ec);
    if (ec) {
        erreur = "cannot rename the output to " + chemin_ + ": " + ec.message();
        Abandonne();
        return false;
    }
    EffaceEnCasDeSignal(nullptr);
    temporaire_.clear();
    return true;
}

void Destination::Abandonne() {
    if (flux_ && flux_ != stdout) std::fclose(flux_);
    flux_ = nullptr;
    if (temporaire_.empty()) return;
    EffaceEnCasDeSignal(nullptr);
    unlink(temporaire_.c_str());
    temporaire_.clear();
}

}  // namespace outils
