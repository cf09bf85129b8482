#include "serveur.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <thread>
#include <tuple>

#include "fichiers.h"
#include "host/utf.h"
#include "outils/lecture.h"
#include "outils/verification/langue.h"
#include "outils/verification/langues_source.h"
#include "outils/verification/masquees.h"
#include "outils/verification/non_fermees.h"
#include "publication.h"

namespace lsp {
namespace {

namespace fs = std::filesystem;
using verification::Constatation;

const char* const COMMANDES[] = {"filtre-latex.addWord", "filtre-latex.disableRule", "filtre-latex.hideFinding",
                                 "filtre-latex.checkDocument"};

std::u16string Utf16(const std::string& s) {
    std::u16string u;
    size_t erreur = 0;
    if (!kvo::DecodeUtf8(s, u, &erreur)) throw json::other_error::create(501, "text that is not UTF-8", nullptr);
    return u;
}

// The path of a file: URI, percent escapes decoded; empty for another scheme.
std::string CheminDeUri(const std::string& uri) {
    if (uri.rfind("file://", 0) != 0) return {};
    std::string s = uri.substr(7);
    s.erase(0, std::min(s.find('/'), s.size()));  // the authority, usually empty
    std::string chemin;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            chemin.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            chemin.push_back(s[i]);
        }
    }
    return chemin;
}

Position PositionJson(const json& p) { return {p.at("line").get<size_t>(), p.at("character").get<size_t>()}; }

// The cache's key of a paragraph: its prose, which of it is not prose, its
// language and whether it is a piece of a sentence.
std::u16string Cle(const verification::Paragraphe& p, const std::string& langue, bool enPhrase) {
    const size_t n = p.prose.size();
    std::u16string cle(2 * n + langue.size() + 3, u'\0');
    std::copy(p.prose.begin(), p.prose.end(), cle.begin());
    for (size_t i = 0; i < std::min(n, p.horsProse.size()); ++i) cle[n + 1 + i] = p.horsProse[i] ? u'1' : u'0';
    std::copy(langue.begin(), langue.end(), cle.begin() + static_cast<ptrdiff_t>(2 * n + 2));
    cle.back() = enPhrase ? u'1' : u'0';
    return cle;
}

// What the project files are looked up for: the document's file, else the
// current folder.
std::string NomPourProjet(const DocumentOuvert& d) { return d.chemin.empty() ? "-" : d.chemin; }

// An opening never closed, which the filter reports itself: no rule or word
// list removes it, and it is an error, since what follows is not checked.
bool EstDuFiltre(const Constatation& c) { return c.verificateur == "filtre-latex"; }

bool EstCoupee(const std::vector<std::string>& regles, const Constatation& c) {
    return std::any_of(regles.begin(), regles.end(),
                       [&](const std::string& r) { return r == c.regle || r == c.verificateur + "/" + c.regle; });
}

// The settings that start checkers: documents that share them share the checkers.
std::string CleGroupe(const verification::OptionsVerification& o) {
    std::string cle = o.verificateur;
    for (const std::string* s : {&o.python, &o.dictionnaire, &o.fichierMots}) cle.append("\n").append(*s);
    for (const std::string& d : o.dossiersDictionnaires) cle.append("\n").append(d);
    return cle.append("\n").append(std::to_string(o.travailleurs)).append("\n").append(std::to_string(o.reposHarper));
}

// A checker that hands its work to v.
class Relais : public verification::Verificateur {
public:
    explicit Relais(verification::Verificateur& v) : v_(v) {}
    const char* Nom() const override { return v_.Nom(); }
    std::vector<Constatation> Verifie(const std::vector<verification::Paragraphe>& p) override {
        std::vector<Constatation> c = v_.Verifie(p);
        incidents_ = v_.DonneIncidents();
        return c;
    }

protected:
    verification::Verificateur& v_;
};

// A checker whose suggestions are asked once per word for the session:
// checking a paragraph again after an edit asks none for the words it
// already had.
class SuggestionsRetenues : public Relais {
public:
    using Relais::Relais;
    void Suggere(std::vector<Constatation*>& constatations) override {
        std::vector<Constatation*> nouvelles;
        for (Constatation* c : constatations) {
            const auto it = connues_.find(c->mot);
            if (it != connues_.end()) c->suggestions = it->second;
            else nouvelles.push_back(c);
        }
        v_.Suggere(nouvelles);
        incidents_ = v_.DonneIncidents();
        for (const Constatation* c : nouvelles) connues_.emplace(c->mot, c->suggestions);
    }

private:
    std::unordered_map<std::string, std::vector<std::string>> connues_;
};

// A checker whose suggestions are left for later: asked for after the
// grammar checkers, only for the words they do not find as well.
class SuggestionsDifferees : public Relais {
public:
    using Relais::Relais;
    void Suggere(std::vector<Constatation*>&) override {}
};

// The short words of a paragraph, counted once while its prose stays.
verification::MotsCourts CompteAvecMemoire(std::unordered_map<std::u16string, verification::MotsCourts>& memoire,
                                           const verification::Paragraphe& p) {
    auto it = memoire.find(p.prose);
    if (it == memoire.end()) it = memoire.emplace(p.prose, verification::CompteMotsCourts(p)).first;
    return it->second;
}

// The language of the prose of d's cut as DevineLangue gives it: the counts
// of the paragraphs the cut kept taken from the last guess, the others from
// the memory.
std::string DevineAvecMemoire(DocumentOuvert& d, const std::vector<verification::Paragraphe>& paragraphes) {
    if (d.motsCourts.size() > 3 * paragraphes.size() + 64) d.motsCourts.clear();  // the prose of edits long gone
    const bool suivis = d.comptesCoupe + 1 == d.decoupe.Appels();
    std::vector<verification::MotsCourts> comptes(paragraphes.size());
    verification::MotsCourts total;
    for (size_t i = 0; i < paragraphes.size(); ++i) {
        const size_t ancien = suivis ? d.decoupe.Ancien(i) : std::string::npos;
        comptes[i] = ancien < d.comptes.size() ? d.comptes[ancien] : CompteAvecMemoire(d.motsCourts, paragraphes[i]);
        total.francais += comptes[i].francais;
        total.anglais += comptes[i].anglais;
    }
    d.comptes = std::move(comptes);
    d.comptesCoupe = d.decoupe.Appels();
    return verification::LangueDesMotsCourts(total);
}

// The short words of piece i of the cut by language, a paragraph of the cut
// left whole taken from the last guess (DevineAvecMemoire on the same cut).
verification::MotsCourts CompteDuMorceau(DocumentOuvert& d, const std::vector<verification::Paragraphe>& morceaux,
                                         const verification::CoupeParLangue& coupe, size_t i) {
    const size_t j = i < coupe.de.size() ? coupe.de[i] : std::string::npos;
    const auto coupee = std::lower_bound(coupe.coupes.begin(), coupe.coupes.end(), j,
                                         [](const auto& c, size_t k) { return c.first < k; });
    if (d.comptesCoupe == d.decoupe.Appels() && j < d.comptes.size() &&
        (coupee == coupe.coupes.end() || coupee->first != j))
        return d.comptes[j];
    return CompteAvecMemoire(d.motsCourts, morceaux[i]);
}

// Where a paragraph's findings lie in prose: from the start of its first
// origin to the end of its last.
verification::Etendue EtendueDe(const verification::Paragraphe& p) {
    return p.origines.empty() ? verification::Etendue{} : verification::Etendue{p.origines.front().debut, p.origines.back().fin};
}

// Whether two keys of a paragraph the cut kept, cut into the same pieces,
// give a piece the same language: their lengths and what follows their last
// '\0'. The rest, its prose, is the kept paragraph's own.
bool MemeLangue(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && a.substr(a.rfind(u'\0')) == b.substr(b.rfind(u'\0'));
}

// The paragraph of d.morceaux that paragraph i of s is, shifted, and what
// it moved by; npos when none is. Within the same cut, itself; after the
// next cut, the piece of the same rank of the paragraph of the cut it comes
// from, when that paragraph was kept, gives as many pieces as before, and
// the piece has the same key and span. de: the paragraph of the cut each
// paragraph of s comes from.
std::pair<size_t, size_t> Ancien(const DocumentOuvert& d, const verification::Source& s, const std::vector<size_t>& de,
                                 const std::vector<std::u16string>& cles, size_t i) {
    constexpr std::pair<size_t, size_t> aucun{std::string::npos, 0};
    if (d.coupeTrouvees == d.decoupe.Appels()) return {i, 0};
    const size_t coupe = d.decoupe.Ancien(de[i]), decalage = d.decoupe.Decalage(de[i]);
    if (coupe == std::string::npos) return aucun;
    const auto parCoupe = [](const Morceau& m, size_t c) { return m.coupe < c; };
    const auto premier = std::lower_bound(d.morceaux.begin(), d.morceaux.end(), coupe, parCoupe);
    const size_t debutNeuf = static_cast<size_t>(std::lower_bound(de.begin(), de.end(), de[i]) - de.begin());
    const size_t a = static_cast<size_t>(premier - d.morceaux.begin()) + i - debutNeuf;
    const size_t finNeuve = static_cast<size_t>(std::upper_bound(de.begin(), de.end(), de[i]) - de.begin());
    const size_t finAncienne = static_cast<size_t>(
        std::lower_bound(premier, d.morceaux.end(), coupe + 1, parCoupe) - d.morceaux.begin());
    if (finAncienne - (a - (i - debutNeuf)) != finNeuve - debutNeuf) return aucun;
    // Stretches of a language read again may cut a paragraph elsewhere into
    // as many pieces: the whole keys tell them apart.
    if (d.langues.Relues() ? d.cles[a] != cles[i] : !MemeLangue(d.cles[a], cles[i])) return aucun;
    const verification::Etendue e = d.morceaux[a].etendue, neuve = EtendueDe(s.paragraphes[i]);
    if (e.debut + decalage != neuve.debut || e.fin + decalage != neuve.fin) return aucun;
    return {a, decalage};
}

// For each paragraph of s, whether the findings of d.trouvees are those of
// a paragraph they were mapped to already (Ancien) and the cache held whole:
// shifted with their paragraph, they are neither looked up nor mapped again.
std::vector<bool> Connus(const DocumentOuvert& d, const verification::Source& s, const std::vector<size_t>& de,
                         const std::vector<std::u16string>& cles) {
    std::vector<bool> connus(s.paragraphes.size(), false);
    if (d.coupeTrouvees != d.decoupe.Appels() && d.coupeTrouvees + 1 != d.decoupe.Appels()) return connus;
    for (size_t i = 0; i < s.paragraphes.size(); ++i) {
        const size_t ancien = Ancien(d, s, de, cles, i).first;
        connus[i] = ancien < d.morceaux.size() && d.morceaux[ancien].connu;
    }
    return connus;
}

// The findings of the paragraphs Connus tells, shifted. For each paragraph
// of s, the findings kept in gardees (in order), or none when it is to be
// looked up in the cache.
std::vector<std::optional<std::pair<size_t, size_t>>> Reprend(DocumentOuvert& d, const verification::Source& s,
                                                             const std::vector<size_t>& de,
                                                             const std::vector<std::u16string>& cles,
                                                             std::vector<Trouvee>& gardees) {
    std::vector<std::optional<std::pair<size_t, size_t>>> reprises(s.paragraphes.size());
    const std::vector<bool> connus = Connus(d, s, de, cles);
    gardees.reserve(d.trouvees.size());
    std::vector<std::pair<size_t, size_t>> parAncien(d.morceaux.size(), {0, 0});  // of d.trouvees
    for (size_t k = 0; k < d.trouvees.size(); ++k) {
        const Constatation& c = d.trouvees[k].c;
        if (EstDuFiltre(c) || c.paragraphe >= parAncien.size()) continue;
        auto& plage = parAncien[c.paragraphe];
        if (plage.first == plage.second) plage.first = k;
        plage.second = k + 1;
    }
    for (size_t i = 0; i < s.paragraphes.size(); ++i) {
        if (!connus[i]) continue;
        const auto [ancien, decalage] = Ancien(d, s, de, cles, i);
        const size_t debut = gardees.size();
        for (size_t k = parAncien[ancien].first; k < parAncien[ancien].second; ++k) {
            if (EstDuFiltre(d.trouvees[k].c) || d.trouvees[k].c.paragraphe != ancien) continue;
            Trouvee t = std::move(d.trouvees[k]);
            t.c.paragraphe = i;
            t.c.source = {t.c.source.debut + decalage, t.c.source.fin + decalage};
            gardees.push_back(std::move(t));
        }
        reprises[i] = std::pair{debut, gardees.size()};
    }
    return reprises;
}

// Every finding of the cache mapped to the text of s, with the filter's own
// findings among them by position; the cache is cut down to the paragraphs
// of s once it holds twice as many.
void Rapproche(DocumentOuvert& d, verification::Source& s, const std::vector<size_t>& de,
               const std::vector<std::u16string>& cles) {
    std::vector<Trouvee> gardees;
    const auto reprises = Reprend(d, s, de, cles, gardees);
    if (d.coupeTrouvees != d.decoupe.Appels()) d.cles = cles;
    d.trouvees.clear();
    d.trouvees.reserve(gardees.size() + 16);
    d.morceaux.resize(s.paragraphes.size());
    for (size_t i = 0; i < s.paragraphes.size(); ++i) {
        d.morceaux[i] = {de[i], EtendueDe(s.paragraphes[i]), reprises.at(i).has_value()};
        if (reprises[i]) {
            for (size_t k = reprises[i]->first; k < reprises[i]->second; ++k)
                d.trouvees.push_back(std::move(gardees[k]));
            continue;
        }
        const verification::Paragraphe& p = s.paragraphes[i];
        // Hunspell's alone while the grammar checker has not read it: not
        // kept for the next cut.
        const auto complet = d.cache.find(cles[i]);
        const auto provisoire = complet == d.cache.end() ? d.provisoire.find(cles[i]) : d.provisoire.end();
        if (complet == d.cache.end() && provisoire == d.provisoire.end()) continue;  // checked again next time
        d.morceaux[i].connu = complet != d.cache.end();
        for (Constatation c : d.morceaux[i].connu ? complet->second : provisoire->second) {
            c.paragraphe = i;
            if (!verification::RameneALaSource(p, c.debutProse, c.finProse, c.source)) continue;
            std::string phrase = verification::PhraseDe(p.prose, c.debutProse, c.finProse);
            d.trouvees.push_back({std::move(c), std::move(phrase), std::string()});
        }
    }
    // By position, as check gives them: the piece a quotation makes comes
    // after the sentence around it.
    const auto avant = [](const Trouvee& a, const Trouvee& b) {
        return std::tie(a.c.source.debut, a.c.source.fin) < std::tie(b.c.source.debut, b.c.source.fin);
    };
    if (!std::is_sorted(d.trouvees.begin(), d.trouvees.end(), avant))
        std::stable_sort(d.trouvees.begin(), d.trouvees.end(), avant);
    std::vector<Constatation> nonFermees;
    verification::AjouteNonFermees(s.texte, s.nonFermees, nonFermees);
    for (Constatation& c : nonFermees) {
        const auto apres = std::upper_bound(d.trouvees.begin(), d.trouvees.end(), c.source.debut,
                                            [](size_t p, const Trouvee& t) { return p < t.c.source.debut; });
        d.trouvees.insert(apres, Trouvee{std::move(c), std::string(), std::string()});
    }
    d.coupeTrouvees = d.decoupe.Appels();
    if (d.provisoire.size() > 2 * s.paragraphes.size() + 16) d.provisoire.clear();
    if (d.cache.size() <= 2 * s.paragraphes.size() + 16) return;
    decltype(d.cache) garde;
    for (const std::u16string& cle : cles) {
        const auto it = d.cache.find(cle);
        if (it != d.cache.end()) garde.insert(d.cache.extract(it));
    }
    d.cache = std::move(garde);
}

}  // namespace

// The reading thread: messages parsed and queued; cancellations noted at once.
void Serveur::Lis() {
    for (;;) {
        std::string corps;
        const Lecteur::Resultat r = lecteur_.Lis(corps);
        Entree e;
        if (r == Lecteur::Resultat::Message) {
            e.message = json::parse(corps, nullptr, false);
            e.genre = e.message.is_discarded() ? Entree::Genre::Illisible : Entree::Genre::Message;
            if (e.message.is_object() && e.message.value("method", json()) == "$/cancelRequest") {
                const json params = e.message.value("params", json::object());
                std::lock_guard verrou(mutex_);
                if (annulees_.size() > 1000) annulees_.clear();  // cancellations of requests long answered
                if (params.is_object() && params.contains("id")) annulees_.insert(params["id"].dump());
                continue;
            }
        } else if (r == Lecteur::Resultat::EnTeteInvalide) {
            e.genre = Entree::Genre::EnTete;
        }
        {
            std::lock_guard verrou(mutex_);
            file_.push_back(std::move(e));
        }
        cv_.notify_one();
        if (r == Lecteur::Resultat::Fin) return;
    }
}

// Whether a message waiting in the queue makes the check of uri out of date.
bool Serveur::Depasse(const std::string& uri) {
    std::lock_guard verrou(mutex_);
    return std::any_of(file_.begin(), file_.end(), [&](const Entree& e) {
        if (e.genre == Entree::Genre::Fin) return true;
        if (e.genre != Entree::Genre::Message || !e.message.is_object()) return false;
        const json methode = e.message.value("method", json());
        if (methode == "exit" || methode == "shutdown") return true;
        if (methode != "textDocument/didChange" && methode != "textDocument/didClose") return false;
        const json params = e.message.value("params", json());
        return params.is_object() && params.contains("textDocument") && params["textDocument"].is_object() &&
               params["textDocument"].value("uri", json()) == uri;
    });
}

int Serveur::Lance() {
    std::thread(&Serveur::Lis, this).detach();
    while (!sortie_ && !parti_) {
        std::optional<Entree> e;
        {
            std::unique_lock verrou(mutex_);
            std::optional<Horloge::time_point> echeance;
            for (const auto& [uri, d] : documents_)
                if (d.echeance && (!echeance || *d.echeance < *echeance)) echeance = d.echeance;
            const auto present = [&] { return !file_.empty(); };
            if (echeance) cv_.wait_until(verrou, *echeance, present);
            else cv_.wait(verrou, present);
            if (!file_.empty()) {
                e = std::move(file_.front());
                file_.pop_front();
            }
        }
        if (!e) {
            VerifieEchus();
            continue;
        }
        switch (e->genre) {
        case Entree::Genre::Fin: sortie_ = arret_ ? 0 : 1; break;
        case Entree::Genre::Illisible: Erreur(nullptr, ErreurAnalyse, "the message is not JSON"); break;
        case Entree::Genre::EnTete: Erreur(nullptr, ErreurAnalyse, "a message without a valid Content-Length"); break;
        case Entree::Genre::Message: Traite(e->message); break;
        }
        if (!sortie_ && !parti_) VerifieEchus();
    }
    if (!sortie_) sortie_ = arret_ ? 0 : 1;  // the client is gone
    groupes_.clear();  // the workers see the end of their input and stop; waited for
    return *sortie_;
}

void Serveur::Traite(const json& m) {
    if (!m.is_object()) return Erreur(nullptr, RequeteInvalide, "a message is a JSON object");
    const json id = m.value("id", json());
    if (m.contains("id") && !id.is_number_integer() && !id.is_string())
        return Erreur(nullptr, RequeteInvalide, "an id is a number or a string");
    if (!m.contains("method")) {  // an answer to one of our requests
        const auto it = id.is_number_integer() ? attendues_.find(id.get<int64_t>()) : attendues_.end();
        if (it == attendues_.end()) return Journal("an answer to no request of ours", 2);
        auto suite = std::move(it->second);
        attendues_.erase(it);
        if (m.contains("result")) suite(m["result"]);
        return;
    }
    if (!m["method"].is_string() || m.value("jsonrpc", json()) != "2.0")
        return Erreur(id, RequeteInvalide, "a request needs \"jsonrpc\": \"2.0\" and a method name");
    const std::string methode = m["method"].get<std::string>();
    const json params = m.value("params", json::object());
    if (!m.contains("id")) {
        try {
            Notification(methode, params);
        } catch (const ErreurRpc& e) {
            Journal(methode + ": " + e.message, 1);
        } catch (const json::exception& e) {
            Journal(methode + ": invalid parameters (" + e.what() + ")", 1);
        }
        return;
    }
    {
        std::lock_guard verrou(mutex_);
        if (annulees_.erase(id.dump())) return Erreur(id, RequeteAnnulee, "cancelled");
    }
    if (!initialise_ && methode != "initialize") return Erreur(id, PasInitialise, "the server is not initialized");
    if (arret_) return Erreur(id, RequeteInvalide, "the server is shut down");
    try {
        const json resultat = Requete(methode, params);
        Envoie({{"jsonrpc", "2.0"}, {"id", id}, {"result", resultat}});
    } catch (const ErreurRpc& e) {
        Erreur(id, e.code, e.message);
    } catch (const json::exception& e) {
        Erreur(id, ParametresInvalides, std::string("invalid parameters: ") + e.what());
    }
}

json Serveur::Requete(const std::string& methode, const json& params) {
    if (methode == "initialize") return Initialise(params);
    if (methode == "shutdown") {
        arret_ = true;
        return nullptr;
    }
    if (methode == "textDocument/codeAction") return Actions(params);
    if (methode == "workspace/executeCommand") return Commande(params);
    throw ErreurRpc{MethodeInconnue, "unknown method " + methode};
}

void Serveur::Notification(const std::string& methode, const json& params) {
    if (methode == "exit") {
        sortie_ = arret_ ? 0 : 1;
        return;
    }
    if (!initialise_) return;
    if (methode == "initialized") return DemandeConfiguration();
    if (methode == "textDocument/didOpen") return Ouvre(params);
    if (methode == "textDocument/didChange") return Change(params);
    if (methode == "textDocument/didSave") return Enregistre(params);
    if (methode == "textDocument/didClose") {
        const std::string uri = Document(params).uri;
        documents_.erase(uri);
        Envoie({{"jsonrpc", "2.0"},
                {"method", "textDocument/publishDiagnostics"},
                {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
        return;
    }
    if (methode == "workspace/didChangeConfiguration") {
        const json settings = params.value("settings", json());
        if (settings.is_object() && settings.contains("filtre-latex")) return Configure(settings["filtre-latex"]);
        if (configurationClient_) return DemandeConfiguration();
        return Configure(settings);
    }
    if (methode.rfind("$/", 0) != 0) Journal("notification not handled: " + methode, 4);
}

json Serveur::Initialise(const json& params) {
    if (initialise_) throw ErreurRpc{RequeteInvalide, "initialize was already sent"};
    const json capacites = params.value("capabilities", json::object());
    configurationClient_ = capacites.contains("workspace") && capacites["workspace"].value("configuration", false);
    if (params.contains("rootUri") && params["rootUri"].is_string())
        racine_ = CheminDeUri(params["rootUri"].get<std::string>());
    else if (params.contains("rootPath") && params["rootPath"].is_string())
        racine_ = params["rootPath"].get<std::string>();
    if (racine_.empty() && params.contains("workspaceFolders") && params["workspaceFolders"].is_array() &&
        !params["workspaceFolders"].empty())
        racine_ = CheminDeUri(params["workspaceFolders"][0].at("uri").get<std::string>());
    std::string erreur;
    if (!LisConfiguration(params.value("initializationOptions", json()), configurationInitiale_, erreur))
        Journal("initializationOptions: " + erreur, 1);
    configuration_ = configurationInitiale_;
    initialise_ = true;
    return {{"capabilities",
             {{"positionEncoding", "utf-16"},
              {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
              {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
              {"executeCommandProvider", {{"commands", COMMANDES}}}}},
            {"serverInfo", {{"name", "filtre-latex"}, {"version", FILTRE_LATEX_VERSION}}}};
}

void Serveur::DemandeConfiguration() {
    if (!configurationClient_) return;
    const int64_t id = prochainId_++;
    attendues_[id] = [this](const json& resultat) {
        if (resultat.is_array() && !resultat.empty() && resultat[0].is_object()) Configure(resultat[0]);
    };
    Envoie({{"jsonrpc", "2.0"},
            {"id", id},
            {"method", "workspace/configuration"},
            {"params", {{"items", {{{"section", "filtre-latex"}}}}}}});
}

// New settings, over those of initializationOptions. The open documents
// are checked again when what the checkers find may change, else only
// published again (the rules, the words and the severities apply then).
void Serveur::Configure(const json& settings) {
    Configuration c = configurationInitiale_;
    std::string erreur;
    if (!LisConfiguration(settings, c, erreur)) return Journal("settings: " + erreur, 1);
    const auto trouvent = [](const verification::OptionsVerification& o) {
        return std::tie(o.langue, o.verificateur, o.dictionnaire, o.python, o.travailleurs, o.sansRacine);
    };
    const bool aVerifier = trouvent(c.o) != trouvent(configuration_.o);
    configuration_ = std::move(c);
    if (aVerifier) ++generation_;
    racines_.Oublie();
    for (auto& [uri, d] : documents_) {
        Prepare(d);
        d.appartenance.reset();
        if (aVerifier && configuration_.moment != Moment::Manuel) Verifie(d);
        else Republie(d);
    }
}

DocumentOuvert& Serveur::Document(const json& params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const auto it = documents_.find(uri);
    if (it == documents_.end()) throw ErreurRpc{ParametresInvalides, "the document is not open: " + uri};
    return it->second;
}

void Serveur::Ouvre(const json& params) {
    const json& td = params.at("textDocument");
    const std::string uri = td.at("uri").get<std::string>();
    DocumentOuvert& d = documents_[uri];
    d = DocumentOuvert();
    d.uri = uri;
    d.chemin = CheminDeUri(uri);
    d.version = td.value("version", int64_t{0});
    d.texte.Remplace(Utf16(td.at("text").get<std::string>()));
    Prepare(d);
    if (configuration_.moment != Moment::Manuel) Verifie(d);
}

void Serveur::Change(const json& params) {
    DocumentOuvert& d = Document(params);
    for (const json& c : params.at("contentChanges")) {
        const std::u16string texte = Utf16(c.at("text").get<std::string>());
        if (!c.contains("range")) {
            d.texte.Remplace(texte);
        } else if (!d.texte.Applique(PositionJson(c["range"].at("start")), PositionJson(c["range"].at("end")), texte)) {
            Journal("a change of " + d.uri + " lies outside the text; it is left out", 1);
        }
    }
    d.version = params.at("textDocument").value("version", d.version + 1);
    if (configuration_.moment == Moment::Edition)
        d.echeance = Horloge::now() + std::chrono::milliseconds(configuration_.attenteMs);
}

// The settings of d: the client's, completed by its project file's.
void Serveur::Prepare(DocumentOuvert& d) {
    verification::OptionsVerification o = configuration_.o;
    if (!o.fichierMots.empty() && fs::path(o.fichierMots).is_relative() && !racine_.empty())
        o.fichierMots = (fs::path(racine_) / o.fichierMots).string();
    d.projets = std::make_unique<outils::Projets>();
    d.vocabulaire.Oublie();  // a project read again may take the address of the one it replaces
    std::string erreur;
    if (!d.projets->Charge({NomPourProjet(d)}, erreur)) {
        Journal(erreur, 1);
        d.projets = std::make_unique<outils::Projets>(outils::OptionsProjet{"", true});
        d.projets->Charge({NomPourProjet(d)}, erreur);
    }
    d.reglages = {};
    if (!verification::Complete(o, d.projets->Pour(NomPourProjet(d)), d.reglages))
        Journal("cannot read the word list " + d.reglages.o.fichierMots, 1);
    if (d.reglages.o.fichierMots.empty()) {
        d.reglages.o.fichierMots = FichierMots(d);
        verification::LisMots(d.reglages.o.fichierMots, d.reglages.mots);
    }
    d.mots = std::set<std::string>(d.reglages.mots.begin(), d.reglages.mots.end());
}

std::string Serveur::FichierMots(const DocumentOuvert& d) const {
    if (!d.reglages.o.fichierMots.empty()) return d.reglages.o.fichierMots;
    const fs::path dossier = !racine_.empty() ? fs::path(racine_) : fs::path(d.chemin).parent_path();
    return (dossier / ".filtre-latex-words.txt").string();
}

std::string Serveur::FichierProjet(const DocumentOuvert& d) const {
    if (const outils::Projet* p = d.projets->Pour(NomPourProjet(d))) return p->fichier;
    const fs::path dossier = !racine_.empty() ? fs::path(racine_) : fs::path(d.chemin).parent_path();
    return (dossier / outils::NOM_FICHIER_PROJET).string();
}

// A file saved may be a file of the documents open: their roots are read
// again, and the parts of a document checked again, with what it now gives them.
void Serveur::Enregistre(const json& params) {
    DocumentOuvert& d = Document(params);
    Prepare(d);  // the word list or the project file may have been saved
    racines_.Oublie();
    for (auto& [uri, autre] : documents_) {
        const bool duDocument = autre.appartenance && autre.appartenance->apport;
        autre.appartenance.reset();
        if (&autre == &d ? configuration_.moment == Moment::Enregistrement
                         : duDocument && configuration_.moment != Moment::Manuel)
            Verifie(autre);
    }
}

// The document d is part of, as check finds it; looked up once, until a
// file is saved or the settings change.
const Appartenance& Serveur::Appartient(DocumentOuvert& d) {
    if (d.appartenance) return *d.appartenance;
    d.appartenance.emplace();
    if (d.chemin.empty() || d.reglages.o.sansRacine) return *d.appartenance;
    const verification::OptionsVerification& o = d.reglages.o;
    std::vector<std::string> avertissements;
    *d.appartenance = racines_.Pour(d.chemin, d.texte.Unites(),
                                    {o.entrees.codage, o.entrees.vocabulaire, o.entrees.horsDossier},
                                    d.projets->Pour(NomPourProjet(d)), avertissements);
    for (const std::string& a : avertissements) Journal(a, 2);
    return *d.appartenance;
}

void Serveur::VerifieEchus() {
    const auto maintenant = Horloge::now();
    for (auto& [uri, d] : documents_)
        if (d.echeance && *d.echeance <= maintenant) Verifie(d);
}

// Filters the whole text again, checks the paragraphs whose prose the cache
// does not hold, and publishes. False when a newer version came in first:
// nothing is published then, the paragraphs checked so far are kept.
bool Serveur::Verifie(DocumentOuvert& d) {
    d.echeance.reset();
    outils::Document document;
    document.nom = d.chemin.empty() ? d.uri : d.chemin;
    document.texte = kvo::ChaineTemplateAvecAttributs<kvo::ChaineN>(d.texte.Unites());
    verification::Source s;
    std::string erreur;
    const outils::Projet* projet = d.projets->Pour(NomPourProjet(d));
    const Appartenance& a = Appartient(d);
    const Vocabulaire* herite = a.apport ? a.apport->definitions.get() : nullptr;
    const outils::Sigles* sigles = a.apport ? a.apport->sigles.get() : nullptr;
    const outils::VocabulaireDocument* vocabulaire = nullptr;
    try {
        if (!d.reglages.o.entrees.vocabulaire.aucun)
            vocabulaire = &d.vocabulaire.Donne(document.texte.Vue(), document.nom, projet, herite, sigles, a.apport);
    } catch (const std::bad_alloc&) {  // as the filtering says it
        Journal("out of memory while filtering " + document.nom, 1);
        return true;
    }
    if (!verification::FiltreSource(document.nom, document, d.reglages.o, projet, s, erreur, herite, sigles,
                                    vocabulaire)) {
        Journal(erreur, 1);
        return true;
    }
    s.paragraphes = d.decoupe.Decoupe(s.texte, document.texte);
    // A part takes its root's language, and its French spacing when it
    // declares no language itself; the stretches of its switches and the
    // language its prose gives, as check gives them.
    const verification::LanguesDuTexte& langues = d.langues.Lis(s.texte, document.texte.Vue());
    const std::string detectee = a.partie && !a.apport->langue.empty() ? a.apport->langue : langues.declaree;
    verification::CoupeParLangue coupe;  // de: the paragraph of the cut each one checked comes from
    const std::vector<verification::Etendue> emprises = d.decoupe.Emprises();
    const std::string devinee = verification::AttribueLangues(
        s, d.reglages.o.langue, detectee, langues, [&](const auto& ps) { return DevineAvecMemoire(d, ps); },
        [&](size_t i) { return CompteDuMorceau(d, s.paragraphes, coupe, i); }, nullptr, &coupe, &emprises);
    const std::vector<size_t>& de = coupe.de;
    if (!devinee.empty() && devinee != d.devinee)
        Journal(d.uri + ": no language declared, " + (devinee == "fr" ? "French" : "English") +
                " guessed from its prose (the setting language sets it)", 3);
    d.devinee = devinee;
    const std::string cle = std::to_string(generation_) + "\n" + std::to_string(s.espacementFrancais.ponctuation) +
                            std::to_string(s.espacementFrancais.guillemets) + s.langue;
    if (cle != d.cleCache) {
        d.cache.clear();
        d.provisoire.clear();
        d.cleCache = cle;
        d.coupeTrouvees = std::string::npos;  // their findings are not those of the cache
    }
    std::vector<std::u16string> cles;
    for (size_t i = 0; i < s.paragraphes.size(); ++i)
        cles.push_back(Cle(s.paragraphes[i], s.langues[i], s.enPhrase[i]));
    d.reglesDocument = s.reglesCoupees;
    const auto publieProvisoire = [&] {
        Rapproche(d, s, de, cles);
        Publie(d);
    };
    const Issue issue = CompleteCache(d, s, cles, Connus(d, s, de, cles), publieProvisoire);
    if (issue == Issue::Faite) {
        Rapproche(d, s, de, cles);
        d.versionVerifiee = d.version;
        Publie(d);
    }
    d.decoupe.Rends(std::move(s.paragraphes), std::move(coupe));  // for the next cut to keep
    return issue != Issue::Depassee;
}

Serveur::Groupe& Serveur::GroupeDe(const DocumentOuvert& d) {
    std::unique_ptr<Groupe>& g = groupes_[CleGroupe(d.reglages.o)];
    if (!g) {
        g = std::make_unique<Groupe>();
        g->o = d.reglages.o;
        g->o.reglesCoupees.clear();
        g->o.masquees.clear();
        g->mots = d.reglages.mots;
    }
    return *g;
}

// The checkers of a language in g for phase, each behind its memory: Hunspell
// for the spelling and the suggestions, the others for the grammar, but for
// a piece of a sentence. They are started when first asked for: a grammar
// checker only for the grammar.
verification::ChoixVerificateurs Serveur::Choix(Groupe& g, Phase phase) {
    return [&g, phase](const std::string& langue, bool enPhrase) {
        if (!g.verificateurs) {
            g.verificateurs = std::make_unique<verification::Verificateurs>(g.o, g.mots);
            g.sansSuggestions.clear();
            g.memoires.clear();
        }
        // One Grammalecte worker unless asked: each costs some 70 MB resident.
        const unsigned travailleurs = g.o.travailleurs ? g.o.travailleurs : 1;
        std::vector<verification::Verificateur*> v;
        if (phase == Phase::Grammaire && enPhrase) return v;
        for (verification::Verificateur* brut : phase == Phase::Grammaire ? g.verificateurs->Pour(langue, travailleurs)
                                                                          : g.verificateurs->PourOrthographe(langue)) {
            if ((std::string_view(brut->Nom()) == "hunspell") == (phase == Phase::Grammaire)) continue;
            auto& m = g.memoires[brut];
            if (!m) m = std::make_unique<SuggestionsRetenues>(*brut);
            auto& sans = g.sansSuggestions[brut];
            if (!sans) sans = std::make_unique<SuggestionsDifferees>(*m);
            v.push_back(phase == Phase::Orthographe ? sans.get() : m.get());
        }
        return v;
    };
}

// The findings of the paragraphs of lot by the checkers of phase, each
// paragraph by those of its language, none left out: the rules and words
// are applied when publishing; verifies tells, by paragraph, which were
// checked by every checker. Checkers that stop are started again once, and
// paragraphs a worker left out (it was started again) are asked again once.
bool Serveur::VerifieLot(DocumentOuvert& d, const verification::Source& lot, Phase phase,
                         std::vector<Constatation>& trouvees, std::vector<bool>& verifies) {
    Groupe& g = GroupeDe(d);
    for (int essai = 0; essai < 2; ++essai) {
        try {
            verification::Incidents incidents;
            trouvees = verification::VerifieChaqueLangue(g.o, {}, lot, Choix(g, phase), signalees_, incidents);
            if (!incidents.arret.empty()) throw verification::ErreurVerificateur(incidents.arret);
            g.derniereErreur.clear();
            if (!incidents.nonVerifies.empty() && essai == 0) {
                Journal(incidents.nonVerifies.front().raison + "; asked again of a worker started anew", 2);
                continue;
            }
            verifies.assign(lot.paragraphes.size(), true);
            for (const verification::NonVerifie& n : incidents.nonVerifies) verifies[n.paragraphe] = false;
            if (!incidents.nonVerifies.empty())
                Journal(incidents.nonVerifies.front().raison + "; checked again at the next change", 1);
            return true;
        } catch (const verification::ErreurVerificateur& e) {
            g.verificateurs.reset();
            if (essai == 0 && g.derniereErreur != e.what()) {
                g.derniereErreur = e.what();
                Journal(std::string(e.what()) + "; the checkers are started again", 1);
            }
        }
    }
    return false;
}

// The filter's own findings are never left out.
bool Serveur::EstMasquee(const DocumentOuvert& d, const Trouvee& t) const {
    if (EstDuFiltre(t.c)) return false;
    return EstCoupee(d.reglages.o.reglesCoupees, t.c) || EstCoupee(d.reglesDocument, t.c) ||
           (!t.c.mot.empty() && d.mots.count(t.c.mot)) ||
           verification::EstMasquee(d.reglages.o.masquees, t.c, t.phrase);
}

json Serveur::Plage(const DocumentOuvert& d, const verification::Etendue& e) const {
    const Position a = d.texte.PositionDe(e.debut), b = d.texte.PositionDe(e.fin);
    return {{"start", {{"line", a.ligne}, {"character", a.caractere}}},
            {"end", {{"line", b.ligne}, {"character", b.caractere}}}};
}

void Serveur::EcrisDiagnostic(std::string& sortie, const DocumentOuvert& d, const Trouvee& t) const {
    const Constatation& c = t.c;
    const int severite = EstDuFiltre(c) ? 1 : configuration_.severites.at(GenreDeRegle(c.verificateur, c.regle));
    if (t.debutEcrit.empty()) EcrisDebutDiagnostic(t.debutEcrit, c);
    sortie.append(t.debutEcrit);
    EcrisFinDiagnostic(sortie, d.texte.PositionDe(c.source.debut), d.texte.PositionDe(c.source.fin), severite);
}

json Serveur::Diagnostic(const DocumentOuvert& d, const Trouvee& t) const {
    std::string texte;
    EcrisDiagnostic(texte, d, t);
    return json::parse(texte);
}

// Written as text: the publication after an edit holds every finding of
// the document, and building it as a tree cost more than checking the
// paragraph that changed.
void Serveur::Publie(const DocumentOuvert& d) {
    std::string corps;
    corps.reserve(d.taillePubliee + d.taillePubliee / 8 + 256);
    corps.append("{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/publishDiagnostics\",");
    corps.append("\"params\":{\"diagnostics\":[");
    bool premier = true;
    for (const Trouvee& t : d.trouvees) {
        if (EstMasquee(d, t)) continue;
        if (!premier) corps.push_back(',');
        premier = false;
        EcrisDiagnostic(corps, d, t);
    }
    corps.append("],\"uri\":");
    EcrisChaine(corps, d.uri);
    corps.append(",\"version\":").append(std::to_string(d.version)).append("}}");
    d.taillePubliee = corps.size();
    if (!ecrivain_.EnvoieTexte(corps)) parti_ = true;
}

// After a command: the findings known for the version the client has are
// published again, else the text is checked (the cache answers for the
// paragraphs that did not change).
void Serveur::Republie(DocumentOuvert& d) {
    if (d.versionVerifiee == d.version) Publie(d);
    else if (configuration_.moment != Moment::Manuel) Verifie(d);
}

// The actions on the findings that meet the range, from the findings known
// for this version: nothing is checked to answer.
json Serveur::Actions(const json& params) {
    DocumentOuvert& d = Document(params);
    const json& r = params.at("range");
    const auto debut = d.texte.Offset(PositionJson(r.at("start"))), fin = d.texte.Offset(PositionJson(r.at("end")));
    if (!debut || !fin) throw ErreurRpc{ParametresInvalides, "the range lies outside the document"};
    json actions = json::array();
    if (d.versionVerifiee != d.version) return actions;
    const auto action = [&](const std::string& titre, const json& diagnostic) {
        return json{{"title", titre}, {"kind", "quickfix"}, {"diagnostics", {diagnostic}}};
    };
    const auto commande = [&](const std::string& titre, const json& diagnostic, const char* nom, json argument) {
        json a = action(titre, diagnostic);
        argument["uri"] = d.uri;
        a["command"] = {{"title", titre}, {"command", nom}, {"arguments", {std::move(argument)}}};
        return a;
    };
    for (const Trouvee& t : d.trouvees) {
        const Constatation& c = t.c;
        if (EstDuFiltre(c) || EstMasquee(d, t) || c.source.debut > *fin || c.source.fin < *debut) continue;
        const json diagnostic = Diagnostic(d, t);
        for (size_t i = 0; i < c.suggestions.size() && i < 5; ++i) {
            json a = action("Replace with \u201c" + c.suggestions[i] + "\u201d", diagnostic);
            a["isPreferred"] = i == 0;
            a["edit"] = {{"documentChanges",
                          {{{"textDocument", {{"uri", d.uri}, {"version", d.version}}},
                            {"edits", {{{"range", Plage(d, c.source)}, {"newText", c.suggestions[i]}}}}}}}};
            actions.push_back(std::move(a));
        }
        if (!c.mot.empty())
            actions.push_back(commande("Add \u201c" + c.mot + "\u201d to the word list", diagnostic,
                                       "filtre-latex.addWord", {{"word", c.mot}}));
        else
            actions.push_back(commande("Disable " + c.verificateur + "/" + c.regle + " for the project", diagnostic,
                                       "filtre-latex.disableRule", {{"rule", c.verificateur + "/" + c.regle}}));
        actions.push_back(commande("Hide this finding", diagnostic, "filtre-latex.hideFinding",
                                   {{"rule", c.verificateur + "/" + c.regle}, {"sentence", t.phrase}}));
    }
    return actions;
}

// Runs a command, then publishes the documents it touches before answering.
json Serveur::Commande(const json& params) {
    const std::string nom = params.at("command").get<std::string>();
    const json a = params.value("arguments", json::array()).at(0);
    DocumentOuvert& d = Document({{"textDocument", {{"uri", a.at("uri")}}}});
    std::string erreur;
    if (nom == "filtre-latex.addWord") {
        if (!AjouteMot(FichierMots(d), a.at("word").get<std::string>(), erreur)) throw ErreurRpc{ErreurInterne, erreur};
    } else if (nom == "filtre-latex.disableRule") {
        if (!CoupeRegle(FichierProjet(d), a.at("rule").get<std::string>(), erreur))
            throw ErreurRpc{ErreurInterne, erreur};
    } else if (nom == "filtre-latex.hideFinding") {
        if (!MasqueConstatation(FichierProjet(d), a.at("rule").get<std::string>(), a.at("sentence").get<std::string>(),
                                erreur))
            throw ErreurRpc{ErreurInterne, erreur};
    } else if (nom == "filtre-latex.checkDocument") {
        Verifie(d);
        return nullptr;
    } else {
        throw ErreurRpc{ParametresInvalides, "unknown command " + nom};
    }
    for (auto& [uri, autre] : documents_) {
        Prepare(autre);
        Republie(autre);
    }
    return nullptr;
}

void Serveur::Journal(const std::string& message, int genre) {
    Envoie({{"jsonrpc", "2.0"},
            {"method", "window/logMessage"},
            {"params", {{"type", genre}, {"message", "filtre-latex: " + message}}}});
}

void Serveur::Envoie(const json& message) {
    if (!ecrivain_.Envoie(message)) parti_ = true;
}

void Serveur::Erreur(const json& id, int code, const std::string& message) {
    Envoie({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

}  // namespace lsp
