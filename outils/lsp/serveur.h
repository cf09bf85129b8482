// The language server: the messages of one client, read on a thread of
// their own and handled in order on the thread that runs Lance, which also
// checks the documents whose debounce has run out.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "canal.h"
#include "configuration.h"
#include "decoupe.h"
#include "langues.h"
#include "outils/projet.h"
#include "outils/verification/devine.h"
#include "outils/verification/parlangue.h"
#include "outils/verification/sources.h"
#include "outils/verification/verificateurs.h"
#include "racines.h"
#include "texte.h"
#include "vocabulaire_suivi.h"

namespace lsp {

using Horloge = std::chrono::steady_clock;

// A finding of an open document, with the sentence it lies in.
struct Trouvee {
    verification::Constatation c;
    std::string phrase;
    // Its diagnostic up to its range, written at its first publication and
    // kept while it moves with its paragraph.
    mutable std::string debutEcrit;
};

// A paragraph as it is checked: one of the cut's, or a piece of one where
// its language changes.
struct Morceau {
    size_t coupe = 0;               // the paragraph of the cut it comes from
    verification::Etendue etendue;  // from the start of its first origin to the end of its last
    bool connu = false;             // the cache held its findings
};

struct DocumentOuvert {
    std::string uri;
    std::string chemin;  // the file the URI names; empty for another scheme
    int64_t version = 0;
    TexteOuvert texte;
    DecoupeSuivie decoupe;  // of the text last checked
    LanguesSuivies langues;  // of the text last checked
    VocabulaireSuivi vocabulaire;  // of the text last filtered
    std::optional<Horloge::time_point> echeance;  // when a check is due
    std::unique_ptr<outils::Projets> projets;
    verification::Reglages reglages;
    std::set<std::string> mots;
    std::optional<Appartenance> appartenance;  // looked up at its next check when empty
    // The findings of each paragraph, by its prose and language, in prose
    // offsets, before the rules disabled, the findings hidden and the known
    // words are left out; valid for cleCache (the settings, babel's spacing).
    std::unordered_map<std::u16string, std::vector<verification::Constatation>> cache;
    // Hunspell's findings of the paragraphs its grammar checker has not read yet.
    std::unordered_map<std::u16string, std::vector<verification::Constatation>> provisoire;
    std::string cleCache;
    std::string devinee;  // the language its prose gave, said once in the log
    std::unordered_map<std::u16string, verification::MotsCourts> motsCourts;  // by prose, for the guess
    // Those of each paragraph of the comptesCoupe-th cut, when the guess read it.
    std::vector<verification::MotsCourts> comptes;
    size_t comptesCoupe = std::string::npos;
    std::vector<std::string> reglesDocument;  // disabled by its own directives
    std::vector<Trouvee> trouvees;            // of the text of versionVerifiee
    // Each paragraph checked that trouvees were mapped to, on the
    // coupeTrouvees-th call of decoupe, and its key in the cache.
    std::vector<Morceau> morceaux;
    std::vector<std::u16string> cles;
    size_t coupeTrouvees = std::string::npos;
    int64_t versionVerifiee = -1;
    mutable size_t taillePubliee = 0;  // of its last publication, reserved for the next
};

class Serveur {
public:
    Serveur(int entree, int sortie) : lecteur_(entree), ecrivain_(sortie) {}
    // Serves until exit or the end of input; the checkers are stopped
    // before it returns the exit status.
    int Lance();

private:
    struct Entree {
        enum class Genre { Message, Illisible, EnTete, Fin } genre = Genre::Fin;
        json message;
    };
    // The checkers started for one set of settings, kept for the session,
    // each behind a memory of the suggestions it gave.
    struct Groupe {
        verification::OptionsVerification o;
        std::vector<std::string> mots;
        std::unique_ptr<verification::Verificateurs> verificateurs;
        std::map<verification::Verificateur*, std::unique_ptr<verification::Verificateur>> memoires;
        std::map<verification::Verificateur*, std::unique_ptr<verification::Verificateur>> sansSuggestions;
        std::string derniereErreur;
    };
    struct ErreurRpc {
        int code;
        std::string message;
    };

    void Lis();
    bool Depasse(const std::string& uri);
    void Traite(const json& message);
    json Requete(const std::string& methode, const json& params);
    void Notification(const std::string& methode, const json& params);

    json Initialise(const json& params);
    void Ouvre(const json& params);
    void Change(const json& params);
    json Actions(const json& params);
    json Commande(const json& params);
    void DemandeConfiguration();
    void Configure(const json& settings);

    DocumentOuvert& Document(const json& params);
    void Prepare(DocumentOuvert& d);
    const Appartenance& Appartient(DocumentOuvert& d);
    void Enregistre(const json& params);
    void VerifieEchus();
    bool Verifie(DocumentOuvert& d);
    enum class Issue { Faite, Depassee, Echec };
    // Hunspell first, its suggestions left for later; the grammar checkers
    // after it; then Hunspell's suggestions.
    enum class Phase { Orthographe, Grammaire, Suggestions };
    // The findings of some paragraphs, each by its index in the source.
    using Lot = std::vector<std::pair<size_t, std::vector<verification::Constatation>>>;
    // connus: the paragraphs whose findings are kept from the last check,
    // not looked up.
    Issue CompleteCache(DocumentOuvert& d, const verification::Source& s, const std::vector<std::u16string>& cles,
                        const std::vector<bool>& connus, const std::function<void()>& publieProvisoire);
    Issue CompletePhase(DocumentOuvert& d, const verification::Source& s, const std::vector<size_t>& manquants,
                        Phase phase, const std::function<void(Lot&)>& garde,
                        const std::function<void()>& pendant = nullptr);
    void Suggere(DocumentOuvert& d, Lot& lot);
    bool ALire(DocumentOuvert& d, const verification::Source& s, const std::vector<size_t>& manquants, Phase phase);
    Groupe& GroupeDe(const DocumentOuvert& d);
    verification::ChoixVerificateurs Choix(Groupe& g, Phase phase);
    bool VerifieLot(DocumentOuvert& d, const verification::Source& lot, Phase phase,
                    std::vector<verification::Constatation>& c, std::vector<bool>& verifies);
    void Republie(DocumentOuvert& d);
    void Publie(const DocumentOuvert& d);
    bool EstMasquee(const DocumentOuvert& d, const Trouvee& t) const;
    void EcrisDiagnostic(std::string& sortie, const DocumentOuvert& d, const Trouvee& t) const;
    json Diagnostic(const DocumentOuvert& d, const Trouvee& t) const;
    json Plage(const DocumentOuvert& d, const verification::Etendue& e) const;

    std::string FichierMots(const DocumentOuvert& d) const;
    std::string FichierProjet(const DocumentOuvert& d) const;
    void Journal(const std::string& message, int genre = 3);
    void Envoie(const json& message);
    void Erreur(const json& id, int code, const std::string& message);

    Lecteur lecteur_;
    Ecrivain ecrivain_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Entree> file_;
    std::set<std::string> annulees_;  // ids of the requests the client cancelled

    bool initialise_ = false, arret_ = false;
    std::optional<int> sortie_;
    // The client is gone: a message could not be written (from any thread).
    std::atomic<bool> parti_{false};
    bool configurationClient_ = false;
    std::string racine_;  // the workspace's folder
    Configuration configurationInitiale_, configuration_;
    unsigned generation_ = 0;  // of the settings
    std::map<std::string, DocumentOuvert> documents_;
    std::map<std::string, std::unique_ptr<Groupe>> groupes_;
    Racines racines_;
    std::set<std::string> signalees_;  // the languages said to be left unchecked
    int64_t prochainId_ = 1;
    std::map<int64_t, std::function<void(const json&)>> attendues_;
};

}  // namespace lsp
