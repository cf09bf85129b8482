/*
 * Cuts a byte stream into messages framed by a length header, and frames outgoing ones the same
 * way. Lis takes header lines through LisLigne and then the body, both from tampon_, which Remplis
 * refills from the descriptor. debut_ marks how much of tampon_ is already consumed, so bytes read
 * beyond one message serve the next call. Sending joins header and body into one string and writes
 * it under a mutex, so messages of several threads do not mix.
 */
#include "canal.h"

#include <errno.h>
#include <unistd.h>

#include <cctype>
#include <charconv>

namespace lsp {

// Consumed bytes are erased first, which moves every offset: callers must read debut_ again after
// a refill. False means end of stream or a read error other than EINTR.
bool Lecteur::Remplis() {
    if (debut_ > 0) {
        tampon_.erase(0, debut_);
        debut_ = 0;
    }
    char bloc[65536];
    for (;;) {
        const ssize_t n = read(fd_, bloc, sizeof bloc);
        if (n > 0) {
            tampon_.append(bloc, static_cast<size_t>(n));
            return true;
        }
        if (n == 0 || errno != EINTR) return false;
    }
}

// One header line, without its CR LF (a bare LF is taken too).
bool Lecteur::LisLigne(std::string& ligne) {
    for (;;) {
        const size_t lf = tampon_.find('\n', debut_);
        if (lf != std::string::npos) {
            ligne.assign(tampon_, debut_, lf - debut_);
            if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
            debut_ = lf + 1;
            return true;
        }
        if (tampon_.size() - debut_ > 65536 || !Remplis()) return false;  // no header is that long
    }
}

Lecteur::Resultat Lecteur::Lis(std::string& corps) {
    std::string ligne;
    bool vu = false, longueurLue = false;
    size_t longueur = 0;
    for (;;) {
        if (!LisLigne(ligne)) return Resultat::Fin;
        if (ligne.empty()) {
            if (!vu) continue;  // blank lines between messages
            break;
        }
        vu = true;
        const size_t deux = ligne.find(':');
        if (deux == std::string::npos) continue;
        std::string nom = ligne.substr(0, deux);
        for (char& c : nom) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // When the header is repeated, the last one decides.
        if (nom != "content-length") continue;
        const char* d = ligne.data() + deux + 1;
        const char* f = ligne.data() + ligne.size();
        while (d < f && *d == ' ') ++d;
        while (f > d && f[-1] == ' ') --f;
        const auto r = std::from_chars(d, f, longueur);
        // The whole trimmed value must be digits: "12x" stops at the x and is refused, as is a
        // length above 2^30.
        longueurLue = r.ec == std::errc() && r.ptr == f && longueur <= (size_t{1} << 30);
    }
    if (!longueurLue) return Resultat::EnTeteInvalide;
    while (tampon_.size() - debut_ < longueur)
        if (!Remplis()) return Resultat::Fin;
    corps.assign(tampon_, debut_, longueur);
    debut_ += longueur;
    return Resultat::Message;
}

bool Ecrivain::Envoie(const json& message) {
    // Invalid UTF-8 is replaced in the output; the default handler would throw.
    return EnvoieTexte(message.dump(-1, ' ', false, json::error_handler_t::replace));
}

bool Ecrivain::EnvoieTexte(const std::string& corps) {
    std::string tout = "Content-Length: ";
    tout.append(std::to_string(corps.size())).append("\r\n\r\n").append(corps);
    // Held over the whole loop, since one write may take only part of the message.
    std::lock_guard verrou(mutex_);
    for (size_t fait = 0; fait < tout.size();) {
        const ssize_t n = write(fd_, tout.data() + fait, tout.size() - fait);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        fait += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace lsp
