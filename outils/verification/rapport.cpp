// Text and JSON lines of the findings, the choice of a format, and what
// every format shares.
#include "rapport.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "host/utf.h"

namespace verification {

// Each suggestion but the first is preceded by the separator, so a single one gives no comma. The
// text lines and the GitHub annotations share this form; JSON and SARIF keep suggestions in a
// field of their own.
std::string MessageEtSuggestions(const Constatation& c) {
    std::string message = c.message;
    if (!c.suggestions.empty()) {
        message += " (suggestions: ";
        for (size_t i = 0; i < c.suggestions.size(); ++i) message.append(i ? ", " : "").append(c.suggestions[i]);
        message += ")";
    }
    return message;
}

std::string FormateTexte(const std::string& fichier, const Positions& positions, const Constatation& c) {
    const LigneColonne lc = positions.Donne(c.source.debut);
    return fichier + ":" + std::to_string(lc.ligne) + ":" + std::to_string(lc.colonne) + ": [" + c.verificateur +
           "/" + c.regle + "] " + MessageEtSuggestions(c) + "\n";
}

std::string FormateJson(const std::string& fichier, const Positions& positions, const Constatation& c) {
    const LigneColonne debut = positions.Donne(c.source.debut);
    // The end is exclusive, so end_column is one past the last character. Columns count code
    // points while offset and length count UTF-16 units: a finding over one surrogate pair opening
    // the source has column 1, end_column 2 and length 2.
    const LigneColonne fin = positions.Donne(c.source.fin);
    const nlohmann::ordered_json j = {
        {"file", fichier},
        {"line", debut.ligne},
        {"column", debut.colonne},
        {"end_line", fin.ligne},
        {"end_column", fin.colonne},
        {"offset", c.source.debut},
        {"length", c.source.fin - c.source.debut},
        {"language", c.langue},
        {"checker", c.verificateur},
        {"rule", c.regle},
        {"message", c.message},
        {"suggestions", c.suggestions},
    };
    // Indent -1 keeps the object on one line, as a line format needs; invalid UTF-8 becomes U+FFFD
    // where the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

namespace {

// text and json: each finding written as soon as its file is checked.
class RapportEnLignes : public Rapport {
public:
    RapportEnLignes(bool json, Ecrivain ecris) : json_(json), ecris_(std::move(ecris)) {}

    void Ajoute(FichierVerifie f) override {
        // Built once per file, so its findings share one pass over the source.
        const Positions positions(f.texte);
        for (const Constatation& c : f.constatations) {
            // ok_ lasts across files: after one failed write, later calls write nothing either.
            if (!ok_) return;
            ok_ = ecris_(json_ ? FormateJson(f.nom, positions, c) : FormateTexte(f.nom, positions, c));
        }
    }
    void Termine() override {}

private:
    bool json_;
    Ecrivain ecris_;
    bool ok_ = true;
};

// Grammalecte's options that are about typography, and those about style;
// the others are about grammar.
const std::set<std::string_view> OPTIONS_TYPOGRAPHIE = {"apos", "chim", "eepi", "esp", "html", "latex", "liga",
                                                        "maj",  "mapos", "md",  "minis", "nbsp", "nf",   "num",
                                                        "poncfin", "tab", "tu",  "typo",  "unit", "virg"};
const std::set<std::string_view> OPTIONS_STYLE = {"bs", "mc", "neg", "pleo", "redon1", "redon2", "style"};

// The option a Grammalecte rule id starts with, past its graph prefix
// (`g3__`, `gv1__`).
std::string_view OptionDeRegle(std::string_view regle) {
    // `gv1__` has its `__` at 3 and `g3__` at 2; the bound keeps a later `__` in a long id from
    // being taken for a prefix. An empty id finds no `__`, so regle[0] is not read.
    if (const size_t p = regle.find("__"); p != std::string_view::npos && p <= 4 && regle[0] == 'g')
        regle.remove_prefix(p + 2);
    // `g3__gn_les_x` has become `gn_les_x` and gives `gn`; an id without `_` is returned whole.
    return regle.substr(0, regle.find('_'));
}

}  // namespace

std::unique_ptr<Rapport> CreeRapport(const std::string& format, Ecrivain ecris) {
    if (format == "html") return CreeRapportHtml(std::move(ecris));
    if (format == "sarif") return CreeRapportSarif(std::move(ecris));
    if (format == "github") return CreeRapportGithub(std::move(ecris));
    // Any name not matched above, not just "text", gets text lines.
    return std::make_unique<RapportEnLignes>(format == "json", std::move(ecris));
}

// The order of the tests matters: the filter's findings stay markup even with a word set, and a
// word makes a finding spelling whichever checker gave it. Only Grammalecte's remaining rules have
// their option read. The views returned point to literals, so they outlive c.
std::string_view GenreDe(const Constatation& c) {
    if (c.verificateur == "filtre-latex") return "markup";
    if (!c.mot.empty() || c.regle == "spelling" || c.verificateur == "hunspell") return "spelling";
    if (c.verificateur != "grammalecte") return "grammar";
    const std::string_view option = OptionDeRegle(c.regle);
    if (OPTIONS_TYPOGRAPHIE.count(option)) return "typography";
    if (OPTIONS_STYLE.count(option)) return "style";
    return "grammar";
}

std::string CheminRapporte(const std::string& nom) {
    namespace fs = std::filesystem;
    if (nom == "-") return nom;
    fs::path chemin = fs::path(nom).lexically_normal();
    std::error_code ec;
    if (chemin.is_absolute()) {
        const fs::path ici = fs::current_path(ec);
        // Purely lexical, links are not resolved. From /a/b, /a/b/c.tex becomes c.tex, while
        // /a/c.tex would start with `..` and stays absolute. The result is empty when no relative
        // path exists, hence that test before begin() is read.
        const fs::path relatif = chemin.lexically_relative(ici);
        if (!ec && !relatif.empty() && *relatif.begin() != "..") chemin = relatif;
    }
    return chemin.generic_string();
}

std::string TexteCouvert(std::u16string_view texte, const Constatation& c) {
    // Both ends are clamped to the text, since substr throws on a start past the end. The length
    // is unsigned, so the finding must have debut <= fin.
    const size_t debut = std::min(c.source.debut, texte.size());
    return kvo::EncodeUtf8(texte.substr(debut, std::min(c.source.fin, texte.size()) - debut));
}

}  // namespace verification
