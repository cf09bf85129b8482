/*
 * Reads a LaTeX source's commands once, in order, to tell which French spacing it leaves to LaTeX.
 * Option lists are compared in the compacted form Compacte gives. A command that switches the
 * spacing off ends the reading with both flags false, whatever came before it or follows.
 */
#include "typographie.h"

#include "commandes.h"
#include "langue.h"

namespace verification {
namespace {

// ASCII text of a key=value list, lowercased, blanks removed.
std::string Compacte(std::u16string_view s) {
    // Units outside ASCII are dropped too: "og = «, fg = »" becomes "og=,fg=".
    std::string c;
    for (char16_t u : s)
        if (u < 0x80 && u != u' ' && u != u'\t' && u != u'\n' && u != u'\r')
            c.push_back(static_cast<char>(u >= u'A' && u <= u'Z' ? u | 0x20 : u));
    return c;
}

bool CoupeLEspacement(std::u16string_view options) {
    return Compacte(options).find("autospacepunctuation=false") != std::string::npos;
}

// Whether a comma-separated list names French (for babel: an option or
// main=french).
bool NommeLeFrancais(std::u16string_view liste) {
    const std::string c = Compacte(liste);
    // "english,main=french" is read as "english" (d = 0), then "main=french" (d = 8), cut to
    // "french". The min() makes the last name end at the list's end, and d then passes it.
    for (size_t d = 0; d <= c.size();) {
        const size_t f = std::min(c.find(',', d), c.size());
        std::string nom = c.substr(d, f - d);
        if (nom.rfind("main=", 0) == 0) nom.erase(0, 5);
        if (Code(nom).rfind("fr", 0) == 0) return true;
        d = f + 1;
    }
    return false;
}

}  // namespace

EspacementFrancais EspacementDeLaSource(std::u16string_view source) {
    LecteurCommandes l(source);
    bool francais = false, guillemets = false;
    std::u16string_view options, noms;
    while (l.Suivante()) {
        const std::u16string_view n = l.Nom();
        if (Egal(n, "usepackage") || Egal(n, "RequirePackage")) {
            // Shared by the branches: cleared so that an earlier command's options are not taken
            // for this one's.
            options = {};
            l.Argument(u'[', options);
            if (l.Argument(u'{', noms) && Compacte(noms).find("babel") != std::string::npos && NommeLeFrancais(options))
                francais = true;
        } else if (Egal(n, "setmainlanguage") || Egal(n, "setdefaultlanguage") || Egal(n, "setotherlanguage") ||
                   Egal(n, "setotherlanguages")) {
            options = {};
            l.Argument(u'[', options);
            if (l.Argument(u'{', noms) && NommeLeFrancais(noms)) {
                if (CoupeLEspacement(options)) return {};
                francais = true;
            }
        } else if (Egal(n, "frenchsetup") || Egal(n, "frenchbsetup")) {
            if (!l.Argument(u'{', options)) continue;
            if (CoupeLEspacement(options)) return {};
            const std::string c = Compacte(options);
            // Both keys must be in the same call; their values are not looked at.
            guillemets = guillemets || (c.find("og=") != std::string::npos && c.find("fg=") != std::string::npos);
        } else if (Egal(n, "NoAutoSpacing") && l.Profondeur() == 0) {
            return {};
        }
    }
    // Guillemets set up without French loaded count for nothing.
    return {francais, francais && guillemets};
}

bool EstRegleEspacementFrancais(const std::string& regle, const EspacementFrancais& e) {
    // Names are compared whole; a rule in neither list gives false, whatever e holds.
    for (const char* r : {"nbsp_avant_double_ponctuation", "nbsp_ajout_avant_double_ponctuation", "nbsp_avant_deux_points"})
        if (regle == r) return e.ponctuation;
    for (const char* r : {"nbsp_après_chevrons_ouvrants", "nbsp_avant_chevrons_fermants1", "nbsp_avant_chevrons_fermants2"})
        if (regle == r) return e.guillemets;
    return false;
}

}  // namespace verification
