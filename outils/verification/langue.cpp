// Babel and polyglossia language names to checker language codes.
#include "langue.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <string_view>

namespace verification {
namespace {

struct NomDeLangue {
    std::string_view nom;   // as babel or polyglossia writes it
    std::string_view code;  // as the checkers name it
};

constexpr NomDeLangue LANGUES[] = {
    {"french", "fr"},        {"francais", "fr"},     {"frenchb", "fr"},      {"acadian", "fr_CA"},
    {"english", "en_US"},    {"american", "en_US"},  {"USenglish", "en_US"}, {"british", "en_GB"},
    {"UKenglish", "en_GB"},  {"canadian", "en_CA"},  {"australian", "en_AU"}, {"german", "de_DE"},
    {"ngerman", "de_DE"},    {"spanish", "es_ES"},   {"italian", "it_IT"},   {"portuguese", "pt_PT"},
    {"brazilian", "pt_BR"},  {"dutch", "nl_NL"},     {"catalan", "ca_ES"},   {"polish", "pl_PL"},
};

std::string Code(std::string_view nom) {
    for (const NomDeLangue& l : LANGUES)
        if (l.nom == nom) return std::string(l.code);
    return {};
}

// The main language among babel's options: main=NAME, else the last known one.
std::string DepuisOptionsBabel(const std::string& options) {
    std::string trouve;
    static const std::regex option(R"(\s*(main\s*=\s*)?([A-Za-z]+)\s*)");
    for (size_t d = 0; d <= options.size();) {
        size_t f = options.find(',', d);
        if (f == std::string::npos) f = options.size();
        std::smatch m;
        const std::string morceau = options.substr(d, f - d);
        if (std::regex_match(morceau, m, option)) {
            const std::string code = Code(m[2].str());
            if (m[1].matched && !code.empty()) return code;
            if (!code.empty()) trouve = code;
        }
        d = f + 1;
    }
    return trouve;
}

// The preamble (up to \begin{document}, or all), comments removed: a
// language named in the body is an example, not the document's.
std::string Preambule(const std::string& source) {
    std::string preambule;
    const size_t fin = std::min(source.find("\\begin{document}"), source.size());
    for (size_t i = 0; i < fin; ++i) {
        if (source[i] == '%' && (i == 0 || source[i - 1] != '\\')) {
            while (i < fin && source[i] != '\n') ++i;
        }
        if (i < fin) preambule.push_back(source[i]);
    }
    return preambule;
}

}  // namespace

std::string DetecteLangue(const std::string& texte) {
    const std::string source = Preambule(texte);
    static const std::regex babel(R"(\\usepackage\s*\[([^\]]*)\]\s*\{babel\})");
    static const std::regex polyglossia(R"(\\set(?:default|main)language\s*(?:\[[^\]]*\])?\s*\{([A-Za-z]+)\})");
    std::smatch m;
    if (std::regex_search(source, m, babel)) {
        const std::string code = DepuisOptionsBabel(m[1].str());
        if (!code.empty()) return code;
    }
    if (std::regex_search(source, m, polyglossia)) return Code(m[1].str());
    return {};
}

std::vector<std::string> DictionnairesPour(const std::string& langue) {
    if (langue == "fr") return {"fr_FR", "fr"};
    if (langue == "en") return {"en_US", "en_GB"};
    if (langue.find('_') == std::string::npos) {
        std::string pays = langue;
        for (char& c : pays) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return {langue + "_" + pays, langue};
    }
    return {langue, langue.substr(0, langue.find('_'))};
}

}  // namespace verification
