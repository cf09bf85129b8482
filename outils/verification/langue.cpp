// Babel and polyglossia language names to checker language codes.
#include "langue.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "outils/preambule.h"

namespace verification {
namespace {

struct NomDeLangue {
    std::string_view nom;   // as babel or polyglossia writes it
    std::string_view code;  // as the checkers name it
};

// Several names may share a code. Code compares them exactly, case included, so a new spelling
// needs its own entry.
constexpr NomDeLangue LANGUES[] = {
    {"french", "fr"},        {"francais", "fr"},     {"frenchb", "fr"},      {"acadian", "fr_CA"},
    {"english", "en_US"},    {"american", "en_US"},  {"USenglish", "en_US"}, {"british", "en_GB"},
    {"UKenglish", "en_GB"},  {"canadian", "en_CA"},  {"australian", "en_AU"}, {"german", "de_DE"},
    {"ngerman", "de_DE"},    {"spanish", "es_ES"},   {"italian", "it_IT"},   {"portuguese", "pt_PT"},
    {"brazilian", "pt_BR"},  {"dutch", "nl_NL"},     {"catalan", "ca_ES"},   {"polish", "pl_PL"},
    {"austrian", "de_AT"},   {"naustrian", "de_AT"}, {"swissgerman", "de_CH"}, {"nswissgerman", "de_CH"},
    {"russian", "ru_RU"},    {"swedish", "sv_SE"},   {"danish", "da_DK"},    {"czech", "cs_CZ"},
    {"greek", "el_GR"},      {"latin", "la"},        {"romanian", "ro_RO"},  {"hungarian", "hu_HU"},
};

// The main language among the options babel reads: main=NAME, else the last
// known one (a class option such as a4paper is not a language).
std::string DepuisOptionsBabel(const std::vector<std::string>& options) {
    // With a4paper, english, french the result is fr, the last known name; with main=english,
    // french it is en_US, returned at once.
    std::string trouve;
    // On blank text the first step removes everything, then npos + 1 wraps to 0 and the result is
    // empty.
    const auto rogne = [](std::string_view s) {
        s.remove_prefix(std::min(s.find_first_not_of(" \t\n\r"), s.size()));
        return s.substr(0, s.find_last_not_of(" \t\n\r") + 1);
    };
    for (std::string_view option : options) {
        const size_t egal = option.find('=');
        const bool principale = egal != std::string_view::npos && rogne(option.substr(0, egal)) == "main";
        // An option with a key other than main is looked up whole, equals sign included, and so
        // matches no name.
        const std::string code = Code(principale ? rogne(option.substr(egal + 1)) : option);
        // A main= with an unknown name does not end the search: the last known option still
        // counts.
        if (principale && !code.empty()) return code;
        if (!code.empty()) trouve = code;
    }
    return trouve;
}

}  // namespace

std::string Code(std::string_view nom) {
    for (const NomDeLangue& l : LANGUES)
        if (l.nom == nom) return std::string(l.code);
    return {};
}

std::string DetecteLangue(const std::string& texte) {
    const outils::Preambule preambule = outils::LisPreambule(texte);
    // Babel comes first; polyglossia is asked only when no babel option gives a known code.
    if (std::string code = DepuisOptionsBabel(preambule.OptionsBabel()); !code.empty()) return code;
    return preambule.languesPolyglossia.empty() ? std::string() : Code(preambule.languesPolyglossia.front());
}

std::string PaquetDebian(const std::string& langue) {
    // Debian names these by language alone.
    for (const char* seule : {"es", "it", "nl", "ca", "pl", "ru", "sv", "cs", "da", "el", "hu", "ro", "sk", "sl", "uk"})
        if (langue.rfind(seule, 0) == 0 && (langue.size() == 2 || langue[2] == '_')) return std::string("hunspell-") + seule;
    // Codes outside the list keep their country: pt_BR gives hunspell-pt-br. Above, a prefix must
    // be followed by the end or an underscore, so that a longer code such as est is not taken for
    // es.
    std::string paquet = "hunspell-";
    for (char c : langue) paquet.push_back(c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return paquet;
}

std::vector<std::string> DictionnairesPour(const std::string& langue) {
    if (langue == "fr") return {"fr_FR", "fr"};
    // Listed apart because the rule for bare codes below would make en_EN.
    if (langue == "en") return {"en_US", "en_GB"};
    if (langue.find('_') == std::string::npos) {
        std::string pays = langue;
        for (char& c : pays) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The country is guessed from the language: de gives de_DE, then de.
        return {langue + "_" + pays, langue};
    }
    // The exact variant goes first, then the bare language: pt_BR, then pt.
    return {langue, langue.substr(0, langue.find('_'))};
}

}  // namespace verification
