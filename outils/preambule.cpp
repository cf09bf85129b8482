// The declarations of a preamble, read in one pass: every byte is looked at
// a bounded number of times, whatever the input (no backtracking, no
// recursion), so that a hostile file costs its length and no more.
#include "preambule.h"

#include <algorithm>

namespace outils {
namespace {

bool EstLettre(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool EstBlanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view Rogne(std::string_view s) {
    while (!s.empty() && EstBlanc(s.front())) s.remove_prefix(1);
    while (!s.empty() && EstBlanc(s.back())) s.remove_suffix(1);
    return s;
}

// The comma-separated items of liste, trimmed, empty ones left out.
std::vector<std::string> Elements(std::string_view liste) {
    std::vector<std::string> elements;
    for (size_t debut = 0; debut <= liste.size();) {
        const size_t fin = std::min(liste.find(',', debut), liste.size());
        if (const std::string_view e = Rogne(liste.substr(debut, fin - debut)); !e.empty()) elements.emplace_back(e);
        debut = fin + 1;
    }
    return elements;
}

class Lecteur {
public:
    explicit Lecteur(std::string_view s) : s_(s) {}

    Preambule Lis() {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '%') SauteCommentaire();
            else if (c == '\\') {
                if (!Commande()) break;
            } else ++i_;
        }
        return std::move(preambule_);
    }

private:
    // From a % to the end of its line, the line break included.
    void SauteCommentaire() {
        const size_t fin = s_.find('\n', i_);
        i_ = fin == std::string_view::npos ? s_.size() : fin + 1;
    }

    void SauteBlancsEtCommentaires() {
        while (i_ < s_.size()) {
            if (EstBlanc(s_[i_])) ++i_;
            else if (s_[i_] == '%') SauteCommentaire();
            else return;
        }
    }

    // The text between ouvre (at i_, if it is there) and the next ferme,
    // comments dropped, in *contenu; i_ moves past ferme. False, with i_
    // where reading stopped, when ouvre is not at i_, when ferme never
    // comes, or when the text grows past LONGUEUR_MAX.
    bool Entre(char ouvre, char ferme, std::string& contenu) {
        contenu.clear();
        if (i_ >= s_.size() || s_[i_] != ouvre) return false;
        ++i_;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == ferme) {
                ++i_;
                return true;
            }
            if (c == '%') {
                SauteCommentaire();
                continue;
            }
            if (contenu.size() >= LONGUEUR_MAX) return false;
            contenu.push_back(c);
            // A backslash and the character it escapes go together, so
            // that \% and \\ are read as two characters each.
            if (c == '\\' && i_ + 1 < s_.size() && contenu.size() < LONGUEUR_MAX) contenu.push_back(s_[++i_]);
            ++i_;
        }
        return false;
    }

    // [options] if they come next, after blanks and comments.
    bool OptionsFacultatives(std::string& options) {
        SauteBlancsEtCommentaires();
        options.clear();
        return i_ >= s_.size() || s_[i_] != '[' || Entre('[', ']', options);
    }

    // The command whose backslash is at i_; false at \begin{document}.
    bool Commande() {
        size_t fin = i_ + 1;
        while (fin < s_.size() && EstLettre(s_[fin])) ++fin;
        const std::string_view nom = s_.substr(i_ + 1, fin - i_ - 1);
        if (nom.empty()) {  // a control symbol: \% \\ \{ …
            i_ = std::min(s_.size(), i_ + 2);
            return true;
        }
        i_ = fin;
        std::string options, argument;
        const bool classe = nom == "documentclass", paquet = nom == "usepackage" || nom == "RequirePackage";
        const bool principale = nom == "setmainlanguage" || nom == "setdefaultlanguage";
        const bool autres = nom == "setotherlanguage" || nom == "setotherlanguages";
        if (classe || paquet || principale || autres) {
            if (!OptionsFacultatives(options)) return true;
            SauteBlancsEtCommentaires();
            if (!Entre('{', '}', argument)) return true;
            if (paquet) preambule_.paquets.push_back({Elements(options), Elements(argument)});
            if (classe && !aClasse_) preambule_.classe = {Elements(options), Elements(argument)};
            aClasse_ = aClasse_ || classe;
            if (principale) preambule_.languesPolyglossia.emplace_back(Rogne(argument));
            if (autres)
                for (std::string& l : Elements(argument)) preambule_.autresLanguesPolyglossia.push_back(std::move(l));
        } else if (nom == "begin") {
            SauteBlancsEtCommentaires();
            if (Entre('{', '}', argument) && Rogne(argument) == "document") return false;
        }
        return true;
    }

    std::string_view s_;
    size_t i_ = 0;
    bool aClasse_ = false;
    Preambule preambule_;
};

}  // namespace

bool Paquets::Charge(std::string_view nom) const { return std::find(noms.begin(), noms.end(), nom) != noms.end(); }

std::vector<std::string> Preambule::OptionsBabel() const {
    std::vector<std::string> options;
    bool charge = false;
    for (const Paquets& p : paquets) {
        if (!p.Charge("babel")) continue;
        if (!charge) options = classe.options;
        charge = true;
        options.insert(options.end(), p.options.begin(), p.options.end());
    }
    return options;
}

Preambule LisPreambule(std::string_view source) { return Lecteur(source).Lis(); }

}  // namespace outils
