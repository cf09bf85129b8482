// The Hunspell checker: words of each paragraph looked up in the dictionary.
#include "hunspell.h"

#include <hunspell/hunspell.hxx>

#include <cstdlib>
#include <filesystem>
#include <unordered_map>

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

bool EstLiaison(char16_t c) { return c == u'\'' || c == u'\u2019' || c == u'-'; }

class VerificateurHunspell : public Verificateur {
public:
    VerificateurHunspell(const std::string& aff, const std::string& dic, const std::vector<std::string>& mots)
        : hunspell_(aff.c_str(), dic.c_str()) {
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

    void Suggere(std::vector<Constatation*>& constatations) override {
        std::unordered_map<std::string, std::vector<std::string>> deja;
        for (Constatation* c : constatations) {
            auto it = deja.find(c->mot);
            if (it == deja.end()) it = deja.emplace(c->mot, hunspell_.suggest(c->mot)).first;
            c->suggestions = it->second;
        }
    }

private:
    bool EstConnu(const std::string& mot) {
        auto it = connus_.find(mot);
        if (it == connus_.end()) it = connus_.emplace(mot, hunspell_.spell(mot)).first;
        return it->second;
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
    std::unordered_map<std::string, bool> connus_;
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
                                                       const std::vector<std::string>& motsPersonnels) {
    return std::make_unique<VerificateurHunspell>(aff, dic, motsPersonnels);
}

}  // namespace verification
