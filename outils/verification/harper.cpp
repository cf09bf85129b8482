// The Harper checker: a team of Node workers, one paragraph a request.
#include "harper.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <algorithm>
#include <string_view>
#include <utility>

#include "reponses.h"
#include "travailleurs.h"

namespace verification {
namespace {


class VerificateurHarper : public Verificateur {
public:
    explicit VerificateurHarper(std::unique_ptr<Equipe> equipe) : equipe_(std::move(equipe)) {}
    const char* Nom() const override { return "harper"; }

    // Harper's spans count UTF-16 code units, as our prose does.
    std::vector<Constatation> Verifie(const std::vector<Paragraphe>& paragraphes) override {
        // Each check starts with an empty record, so failures of an earlier one are not reported
        // again.
        incidents_ = {};
        return VerifieSurEquipe(*equipe_, paragraphes, Nom(), Decompte::UNITES_UTF16, incidents_);
    }

    // Harper gives its suggestions with its findings.
    void Suggere(std::vector<Constatation*>&) override {}

private:
    std::unique_ptr<Equipe> equipe_;
};

// The first of these paths, relative to the running program's folder, that
// exists; empty when none does.
std::string ACoteDuProgramme(std::initializer_list<const char*> relatifs) {
    char chemin[4096];
    const ssize_t n = readlink("/proc/self/exe", chemin, sizeof chemin - 1);
    // When the program's own path cannot be read, the empty result sends the callers to their
    // build-time paths.
    if (n <= 0) return {};
    std::string ici(chemin, static_cast<size_t>(n));
    ici.erase(ici.rfind('/') + 1);
    for (const char* relatif : relatifs)
        if (std::error_code ec; std::filesystem::exists(ici + relatif, ec)) return ici + relatif;
    return {};
}

// Starts with a space because it is appended to a message, and holds the words "npm ci", by which
// CreeVerificateurHarper sees that a message already has the advice.
constexpr const char* INSTALLE =
    " (Harper needs Node, the Debian package nodejs, and harper.js installed by `npm ci` in outils/verification/harper)";

}  // namespace

std::unique_ptr<Verificateur> CreeVerificateurHarper(const OptionsHarper& options) {
    // TrouveNode gives an empty string when it finds nothing; that case is reported here, before a
    // process is started.
    if (options.node.empty()) throw ErreurVerificateur(std::string("no Node found to run Harper") + INSTALLE);
    OptionsTravailleurs ot;
    ot.programme = options.node;
    // The worker gets these by position: the script for Node first, then the folder and the
    // dialect.
    ot.arguments = {options.script, options.dossier, options.dialecte};
    ot.nom = "the Harper worker";
    ot.delai = options.delai;
    try {
        // A request for 0 workers still gives a team of one.
        return std::make_unique<VerificateurHarper>(std::make_unique<Equipe>(ot, std::max(1u, options.travailleurs)));
    } catch (const ErreurVerificateur& e) {
        std::string message = e.what();
        if (message.find("npm ci") == std::string::npos) message += INSTALLE;
        // The type stays ErreurVerificateur, so callers catch one kind of error whether Node is
        // absent or the workers failed to start.
        throw ErreurVerificateur(message);
    }
}

std::string DialecteHarper(const std::string& langue) {
    constexpr std::pair<const char*, const char*> DIALECTES[] = {
        {"en_GB", "British"}, {"en_AU", "Australian"}, {"en_CA", "Canadian"}, {"en_IN", "Indian"}};
    // The whole code must match: en_GB gives British, while en_US, a bare en or an empty code
    // falls through to American.
    for (const auto& [code, dialecte] : DIALECTES)
        if (langue == code) return dialecte;
    return "American";
}

std::string TrouveScriptHarper() {
    if (const char* env = std::getenv("FILTRE_LATEX_HARPER_WORKER")) return env;
    const std::string ici = ACoteDuProgramme({"harper_worker.mjs", "../share/filtre-latex/harper_worker.mjs"});
    return ici.empty() ? FILTRE_VERIFICATION_SCRIPT_HARPER : ici;
}

std::string TrouveDossierHarper() {
    if (const char* env = std::getenv("FILTRE_LATEX_HARPER_DIR")) return env;
    const std::string ici = ACoteDuProgramme({"harper/node_modules", "../share/filtre-latex/harper/node_modules"});
    // The search is for node_modules, so a harper folder without it is passed over, but the caller
    // wants its parent: /opt/harper/node_modules gives /opt/harper.
    if (!ici.empty()) return ici.substr(0, ici.size() - std::string_view("/node_modules").size());
    return FILTRE_VERIFICATION_HARPER;
}

std::string TrouveNode() {
    if (const char* env = std::getenv("FILTRE_LATEX_NODE")) return env;
    const char* chemin = std::getenv("PATH");
    const std::string_view s = chemin ? chemin : "";
    // The whole PATH is searched for node before nodejs, so a node in the last folder wins over a
    // nodejs in the first.
    for (const char* nom : {"node", "nodejs"})
        for (size_t d = 0; chemin && d <= s.size();) {
            // Without a further colon the entry runs to the end of s. As d may equal s.size(), an
            // empty last entry counts too: in "/a:" the entries are "/a" and "".
            const size_t f = std::min(s.find(':', d), s.size());
            const std::string dossier(s.substr(d, f - d));
            // An empty PATH entry means the current folder, as in a shell.
            const std::string programme = (dossier.empty() ? std::string(".") : dossier) + "/" + nom;
            if (access(programme.c_str(), X_OK) == 0) return programme;
            d = f + 1;
        }
    return {};
}

}  // namespace verification
