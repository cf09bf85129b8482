/*
 * Makes small additions to a word list and to a project file. Each command reads the file whole,
 * returns true at once if the entry is already there, builds the new text in memory and passes it
 * to EcrisAtomiquement. Changes to the project file go through LisProjet before and after, so a
 * text it refuses is not written. A missing file reads as empty text, and is created by the write.
 */
#include "fichiers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "outils/projet.h"
#include "outils/verification/sources.h"

namespace lsp {
namespace {

// texte is left untouched when the file cannot be opened; the callers pass an empty string and go
// on with it.
bool Lis(const std::string& chemin, std::string& texte) {
    std::ifstream flux(chemin, std::ios::binary);
    if (!flux) return false;
    std::ostringstream s;
    s << flux.rdbuf();
    texte = s.str();
    return true;
}

// The offset just past the `]` closing the array that starts at debut (a
// `[`), strings and comments skipped; npos when it does not close.
size_t FinTableau(const std::string& t, size_t debut) {
    int profondeur = 0;
    for (size_t i = debut; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '#') {
            i = t.find('\n', i);
            if (i == std::string::npos) return i;
        } else if (c == '"' || c == '\'') {
            // Leaves i on the closing quote, so brackets and # inside a string are not seen. A
            // backslash escapes only in double quotes, since TOML's single-quoted strings have no
            // escapes.
            for (++i; i < t.size() && t[i] != c; ++i)
                if (c == '"' && t[i] == '\\') ++i;
        } else if (c == '[') {
            ++profondeur;
        } else if (c == ']' && --profondeur == 0) {
            return i + 1;
        }
    }
    return std::string::npos;
}

// The text with regle added to its top-level `disable`, or a `disable` line
// put before the first table. Empty when the file's form is not understood.
std::string AvecRegle(const std::string& t, const std::string& regle) {
    // dump adds the quotes and escapes, so chaine can be inserted as it is.
    const std::string chaine = nlohmann::json(regle).dump();
    size_t ligne = 0;
    for (;;) {
        const size_t d = t.find_first_not_of(" \t", ligne);
        if (d == std::string::npos || d >= t.size()) break;
        // A key written after a table header would belong to that table, so the new line goes in
        // front of the first one.
        if (t[d] == '[') return std::string(t).insert(ligne, "disable = [" + chaine + "]\n");
        if (t.compare(d, 7, "disable") == 0) {
            const size_t egal = t.find_first_not_of(" \t", d + 7);
            const size_t ouvre = egal == std::string::npos ? egal : t.find_first_not_of(" \t", egal + 1);
            if (egal == std::string::npos || t[egal] != '=' || ouvre == std::string::npos || t[ouvre] != '[')
                return {};
            const size_t ferme = FinTableau(t, ouvre);
            if (ferme == std::string::npos) return {};
            // ferme is one past the bracket, so the list is empty when the first non-blank after
            // the opening is at ferme - 1. Then the rule goes in alone; otherwise ["A"] becomes
            // ["A", "B"].
            const bool vide = t.find_first_not_of(" \t\r\n", ouvre + 1) == ferme - 1;
            return std::string(t).insert(ferme - 1, vide ? chaine : ", " + chaine);
        }
        const size_t lf = t.find('\n', d);
        if (lf == std::string::npos) break;
        ligne = lf + 1;
    }
    // Neither a table nor a disable key was met, so the end of the text is still top level. The
    // line break keeps the new key off an unfinished last line.
    std::string r = t;
    if (!r.empty() && r.back() != '\n') r.push_back('\n');
    return r.append("disable = [" + chaine + "]\n");
}

}  // namespace

bool EcrisAtomiquement(const std::string& chemin, const std::string& texte, std::string& erreur) {
    // Made beside the target because rename replaces a file in one step only within one file
    // system. mkstemp writes the final name over the X's.
    std::string temporaire = chemin + ".XXXXXX";
    const int fd = mkstemp(temporaire.data());
    bool ok = fd >= 0;
    // mkstemp makes the file private; the list keeps the mode it had.
    struct stat avant;
    // From here each step runs only if ok still holds. A file that did not exist gets mode 0644.
    ok = ok && fchmod(fd, stat(chemin.c_str(), &avant) == 0 ? avant.st_mode & 07777 : 0644) == 0;
    for (size_t fait = 0; ok && fait < texte.size();) {
        const ssize_t n = write(fd, texte.data() + fait, texte.size() - fait);
        ok = n > 0;
        if (ok) fait += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = ok && fsync(fd) == 0;
    // close stands first so that it runs even after a failed step.
    if (fd >= 0) ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporaire.c_str(), chemin.c_str()) == 0;
    if (!ok) {
        if (fd >= 0) unlink(temporaire.c_str());
        erreur = "cannot write " + chemin;
    }
    return ok;
}

// The file is read twice: raw, to append without altering it, and through LisMots, to compare with
// the words as they are understood.
bool AjouteMot(const std::string& chemin, const std::string& mot, std::string& erreur) {
    std::string texte;
    Lis(chemin, texte);
    std::vector<std::string> mots;
    verification::LisMots(chemin, mots);
    if (std::find(mots.begin(), mots.end(), mot) != mots.end()) return true;
    if (!texte.empty() && texte.back() != '\n') texte.push_back('\n');
    return EcrisAtomiquement(chemin, texte.append(mot).append("\n"), erreur);
}

bool CoupeRegle(const std::string& chemin, const std::string& regle, std::string& erreur) {
    std::string texte;
    Lis(chemin, texte);
    outils::Projet avant;
    // A project file that does not parse is refused before any edit, with the message from
    // LisProjet. Empty text skips the parse and leaves avant at its defaults.
    if (!texte.empty() && !outils::LisProjet(texte, chemin, avant, erreur)) return false;
    if (std::find(avant.reglesCoupees.begin(), avant.reglesCoupees.end(), regle) != avant.reglesCoupees.end())
        return true;
    const std::string nouveau = AvecRegle(texte, regle);
    outils::Projet apres;
    // An empty result means AvecRegle gave up. It sets no message, so one is supplied below.
    if (nouveau.empty() || !outils::LisProjet(nouveau, chemin, apres, erreur)) {
        if (erreur.empty()) erreur = chemin + ": its disable list could not be edited";
        return false;
    }
    return EcrisAtomiquement(chemin, nouveau, erreur);
}

bool MasqueConstatation(const std::string& chemin, const std::string& regle, const std::string& phrase,
                        std::string& erreur) {
    std::string texte;
    Lis(chemin, texte);
    outils::Projet avant;
    if (!texte.empty() && !outils::LisProjet(texte, chemin, avant, erreur)) return false;
    // Rule and sentence must both match for a finding to count as already hidden.
    const std::pair<std::string, std::string> masquee(regle, phrase);
    if (std::find(avant.masquees.begin(), avant.masquees.end(), masquee) != avant.masquees.end()) return true;
    std::string nouveau = texte;
    if (!nouveau.empty() && nouveau.back() != '\n') nouveau.push_back('\n');
    // JSON's escapes of a string are TOML's.
    nouveau.append("\n[[hide]]\nrule = ")
        .append(nlohmann::json(regle).dump())
        .append("\nsentence = ")
        .append(nlohmann::json(phrase).dump())
        .append("\n");
    outils::Projet apres;
    // Parsing is not enough: the count must rise by exactly one, which shows that the added table
    // was read as a new hidden finding.
    if (!outils::LisProjet(nouveau, chemin, apres, erreur) || apres.masquees.size() != avant.masquees.size() + 1) {
        if (erreur.empty()) erreur = chemin + ": its hidden findings could not be added";
        return false;
    }
    return EcrisAtomiquement(chemin, nouveau, erreur);
}

}  // namespace lsp
