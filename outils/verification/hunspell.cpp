// The Hunspell checker: words of each paragraph looked up in the dictionary.
#include "hunspell.h"

#include <errno.h>
#include <fcntl.h>
#include <hunspell/hunspell.hxx>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "formes.h"
#include "host/utf.h"

namespace verification {
namespace {

namespace fs = std::filesystem;

bool EstLettre(char32_t c) {
    if (c < 0x80) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    if (c == 0xD7 || c == 0xF7) return false;                     // × ÷
    if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;     // ª µ º
    if (c == 0x2071 || c == 0x207F) return true;                  // ⁱ ⁿ, raised letters
    if (c >= 0x2000 && c <= 0x2BFF) return false;                 // punctuation, symbols, arrows
    if (c >= 0x3000 && c <= 0x303F) return false;                 // CJK punctuation
    if (c >= 0xFE00 && c <= 0xFE6F) return false;                 // variation selectors, small forms
    if (c >= 0x1D400 && c <= 0x1D7FF) return false;               // mathematical letters: 𝒜, 𝔽
    return !(c >= 0x1F000 && c <= 0x1FAFF);                       // emoji
}

// Raised digits too: 10³.
bool EstChiffre(char32_t c) {
    return (c >= '0' && c <= '9') || c == 0xB2 || c == 0xB3 || c == 0xB9 || (c >= 0x2070 && c <= 0x2079);
}

bool EstLiaison(char16_t c) { return c == u'\'' || c == u'\u2019' || c == u'-' || c == POINT_MEDIAN; }

// Hunspell bounds the time of each suggestion with clock(), the CPU time of
// the whole process: threads would share one budget and cut each other's
// lists short. Suggestions are computed in child processes instead, forked
// once the dictionary is loaded, each with a share of the words and a clock
// of its own: one for each MOTS_PAR_PROCESSUS new words, up to -j.
constexpr size_t MOTS_PAR_PROCESSUS = 8;

using Suggestions = std::vector<std::string>;

// The suggestions of the words of share part (every parts-th word from the
// part-th), one line a word, tab-separated.
std::string SuggereUnePart(Hunspell& h, const std::vector<std::string>& mots, size_t part, size_t parts) {
    std::string texte;
    for (size_t i = part; i < mots.size(); i += parts) {
        const Suggestions s = h.suggest(mots[i]);
        for (size_t k = 0; k < s.size(); ++k) texte.append(k ? "\t" : "").append(s[k]);
        texte.push_back('\n');
    }
    return texte;
}

// Reads share part back into trouvees; false when its lines do not match its words.
bool LisUnePart(std::string_view texte, size_t part, size_t parts, std::vector<Suggestions>& trouvees) {
    size_t i = part;
    for (size_t fin; (fin = texte.find('\n')) != std::string_view::npos; texte.remove_prefix(fin + 1)) {
        if (i >= trouvees.size()) return false;
        for (std::string_view ligne = texte.substr(0, fin); !ligne.empty();) {
            const size_t tab = std::min(ligne.find('\t'), ligne.size());
            trouvees[i].emplace_back(ligne.substr(0, tab));
            ligne.remove_prefix(std::min(tab + 1, ligne.size()));
        }
        i += parts;
    }
    return texte.empty() && i >= trouvees.size();
}

// Child processes computing shares, each writing into its pipe; closed and
// waited for with their owner.
struct Part {
    pid_t pid = -1;
    int fd = -1;
    size_t indice = 0;
    std::string lu;
};

class Parts {
public:
    ~Parts() {
        for (Part& p : parts_) Attends(p);
    }
    // Forks a child computing share indice; false when the system cannot.
    bool Lance(Hunspell& h, const std::vector<std::string>& mots, size_t indice, size_t nombre) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            try {
                const std::string texte = SuggereUnePart(h, mots, indice, nombre);
                for (std::string_view reste = texte; !reste.empty();) {
                    const ssize_t n = write(fds[1], reste.data(), reste.size());
                    if (n < 0 && errno != EINTR) _exit(1);
                    if (n > 0) reste.remove_prefix(static_cast<size_t>(n));
                }
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return false;
        }
        parts_.push_back({pid, fds[0], indice, {}});
        return true;
    }
    // Reads every child's pipe to its end, all at once, then waits for them.
    // Gives the shares that came back whole.
    std::vector<const Part*> Recueille() {
        std::vector<pollfd> ouverts;
        for (const Part& p : parts_) ouverts.push_back({p.fd, POLLIN, 0});
        for (size_t restants = ouverts.size(); restants > 0;) {
            if (poll(ouverts.data(), ouverts.size(), -1) < 0 && errno != EINTR) break;
            for (size_t k = 0; k < ouverts.size(); ++k) {
                if (ouverts[k].fd < 0 || !ouverts[k].revents) continue;
                char bloc[65536];
                const ssize_t n = read(ouverts[k].fd, bloc, sizeof bloc);
                if (n > 0) parts_[k].lu.append(bloc, static_cast<size_t>(n));
                if (n == 0 || (n < 0 && errno != EINTR)) {
                    ouverts[k].fd = -1;
                    --restants;
                }
            }
        }
        std::vector<const Part*> entieres;
        for (Part& p : parts_)
            if (Attends(p)) entieres.push_back(&p);
        return entieres;
    }

private:
    // True when the child exited with 0.
    static bool Attends(Part& p) {
        if (p.fd >= 0) close(p.fd);
        p.fd = -1;
        int statut = 0;
        if (p.pid <= 0) return false;
        while (waitpid(p.pid, &statut, 0) < 0 && errno == EINTR) {
        }
        p.pid = -1;
        return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
    }

    std::vector<Part> parts_;
};

// The suggestions of every word, the shares spread over processus processes;
// a share whose child could not be started or failed is computed here.
std::vector<Suggestions> SuggereEnParties(Hunspell& h, const std::vector<std::string>& mots, size_t processus) {
    std::vector<Suggestions> trouvees(mots.size());
    std::vector<bool> faites(processus, false);
    if (processus > 1) {
        Parts parts;
        for (size_t p = 0; p < processus && parts.Lance(h, mots, p, processus); ++p) {
        }
        for (const Part* p : parts.Recueille()) faites[p->indice] = LisUnePart(p->lu, p->indice, processus, trouvees);
    }
    for (size_t p = 0; p < processus; ++p) {
        if (faites[p]) continue;
        for (size_t i = p; i < mots.size(); i += processus) trouvees[i] = h.suggest(mots[i]);
    }
    return trouvees;
}

class VerificateurHunspell : public Verificateur {
public:
    VerificateurHunspell(const std::string& aff, const std::string& dic, const std::vector<std::string>& mots,
                         unsigned processus)
        : hunspell_(aff.c_str(), dic.c_str()), processus_(std::max(1u, processus)) {
        for (const std::string& m : mots) hunspell_.add(m);
    }
    const char* Nom() const override { return "hunspell"; }

    std::vector<Constatation> Verifie(const std::vector<Paragraphe>& paragraphes) override {
        std::vector<Constatation> constatations;
        for (size_t p = 0; p < paragraphes.size(); ++p) {
            const std::u16string_view prose = paragraphes[p].prose;
            for (const Etendue& e : DecoupeEnMots(prose))
                for (const Etendue& inconnu : PartiesInconnues(prose, e)) constatations.push_back(Constate(prose, inconnu, p));
        }
        return constatations;
    }

    // Each word's suggestions are computed once in the run.
    void Suggere(std::vector<Constatation*>& constatations) override {
        std::vector<std::string> nouveaux;
        for (Constatation* c : constatations)
            if (suggestions_.try_emplace(c->mot).second) nouveaux.push_back(c->mot);
        const size_t processus = std::clamp<size_t>(nouveaux.size() / MOTS_PAR_PROCESSUS, 1, processus_);
        std::vector<Suggestions> trouvees = SuggereEnParties(hunspell_, nouveaux, processus);
        for (size_t i = 0; i < nouveaux.size(); ++i) suggestions_[nouveaux[i]] = std::move(trouvees[i]);
        for (Constatation* c : constatations) c->suggestions = suggestions_[c->mot];
    }

private:
    // A word of inclusive writing is known by its parts.
    bool EstConnu(const std::string& mot) {
        auto it = connus_.find(mot);
        if (it != connus_.end()) return it->second;
        const bool connu = hunspell_.spell(mot) ||
                           EstEcritureInclusive(mot, [this](const std::string& partie) { return EstConnu(partie); });
        return connus_.emplace(mot, connu).first->second;
    }

    // A word the dictionary does not know as a whole is looked up in its
    // parts, cut after each apostrophe (l’, qu’, the elided article with or
    // without its apostrophe) and at each hyphen (dit-il): the unknown parts
    // are what is reported.
    std::vector<Etendue> PartiesInconnues(std::u16string_view prose, Etendue mot) {
        const auto texte = [&](Etendue e) { return kvo::EncodeUtf8(prose.substr(e.debut, e.fin - e.debut)); };
        if (EstConnu(texte(mot))) return {};
        std::vector<Etendue> inconnues;
        for (size_t d = mot.debut, i = mot.debut; i <= mot.fin; ++i) {
            const bool fin = i == mot.fin, trait = !fin && prose[i] == u'-';
            const bool apostrophe = !fin && (prose[i] == u'\'' || prose[i] == u'\u2019');
            if (!fin && !trait && !apostrophe) continue;
            const Etendue partie{d, apostrophe ? i + 1 : i};
            const bool connue = EstConnu(texte(partie)) || (apostrophe && EstConnu(texte({d, i})));
            if (!connue) inconnues.push_back(partie);
            d = i + 1;
        }
        return inconnues;
    }

    Constatation Constate(std::u16string_view prose, Etendue e, size_t paragraphe) const {
        Constatation c;
        c.verificateur = Nom();
        c.regle = "spelling";
        c.mot = kvo::EncodeUtf8(prose.substr(e.debut, e.fin - e.debut));
        c.message = "unknown word \xE2\x80\x9C" + c.mot + "\xE2\x80\x9D";
        c.paragraphe = paragraphe;
        c.debutProse = e.debut;
        c.finProse = e.fin;
        return c;
    }

    Hunspell hunspell_;
    const size_t processus_;
    std::unordered_map<std::string, bool> connus_;
    std::unordered_map<std::string, std::vector<std::string>> suggestions_;
};

}  // namespace

bool TrouveDictionnaire(const std::string& nom, const std::vector<std::string>& dossiers, std::string& aff,
                        std::string& dic, std::string& erreur) {
    std::vector<std::string> ou = dossiers;
    if (const char* env = std::getenv("DICPATH")) {
        std::string s = env;
        for (size_t d = 0, f; d <= s.size(); d = f + 1) {
            f = s.find(':', d);
            if (f == std::string::npos) f = s.size();
            if (f > d) ou.push_back(s.substr(d, f - d));
        }
    }
    for (const char* d : {"/usr/share/hunspell", "/usr/share/myspell", "/usr/share/myspell/dicts", "/usr/local/share/hunspell"})
        ou.emplace_back(d);
    erreur = "no Hunspell dictionary '" + nom + "' in";
    std::error_code ec;
    for (const std::string& d : ou) {
        aff = d + "/" + nom + ".aff";
        dic = d + "/" + nom + ".dic";
        if (fs::is_regular_file(aff, ec) && fs::is_regular_file(dic, ec)) return true;
        erreur += " " + d;
    }
    return false;
}

std::vector<Etendue> DecoupeEnMots(std::u16string_view prose) {
    std::vector<Etendue> mots;
    size_t i = 0, n = 0;
    while (i < prose.size()) {
        const char32_t premier = kvo::PointDeCode(prose, i, n);
        if (!EstLettre(premier) && !EstChiffre(premier)) {
            i += n;
            continue;
        }
        const size_t debut = i;
        size_t fin = i;
        bool chiffre = false;
        while (i < prose.size()) {
            const char32_t c = kvo::PointDeCode(prose, i, n);
            if (EstLettre(c)) {
                fin = i += n;
            } else if (EstChiffre(c)) {
                chiffre = true;
                fin = i += n;
            } else if (EstLiaison(prose[i]) && i + 1 < prose.size() && EstLettre(kvo::PointDeCode(prose, i + 1, n))) {
                ++i;
            } else {
                break;
            }
        }
        if (!chiffre) mots.push_back({debut, fin});
    }
    return mots;
}

std::unique_ptr<Verificateur> CreeVerificateurHunspell(const std::string& aff, const std::string& dic,
                                                       const std::vector<std::string>& motsPersonnels, unsigned processus) {
    return std::make_unique<VerificateurHunspell>(aff, dic, motsPersonnels, processus);
}

}  // namespace verification
