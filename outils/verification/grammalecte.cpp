// The Grammalecte checker: a pool of worker processes, one paragraph a request.
#include "grammalecte.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "host/utf.h"
#include "outils/fils.h"

extern char** environ;

namespace verification {
namespace {

using nlohmann::json;

// Our environment with a fixed hash seed: Grammalecte orders some
// suggestions by set iteration, and a seed per process would change the
// output from run to run and from worker to worker.
std::vector<char*> EnvironnementFixe() {
    static char graine[] = "PYTHONHASHSEED=0";
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("PYTHONHASHSEED=", 0) != 0) env.push_back(*e);
    env.push_back(graine);
    env.push_back(nullptr);
    return env;
}

// A file descriptor, closed with its owner.
class Descripteur {
public:
    explicit Descripteur(int fd = -1) : fd_(fd) {}
    Descripteur(Descripteur&& d) noexcept : fd_(std::exchange(d.fd_, -1)) {}
    Descripteur& operator=(Descripteur&&) = delete;
    ~Descripteur() { Ferme(); }
    int Fd() const { return fd_; }
    // Gives the descriptor up to a new owner.
    int Lache() { return std::exchange(fd_, -1); }
    void Ferme() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The two ends of a new pipe, neither inherited by the programs we run.
std::pair<Descripteur, Descripteur> Tube() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw ErreurVerificateur("cannot create a pipe");
    return {Descripteur(fds[0]), Descripteur(fds[1])};
}

// A child process, waited for with its owner (after the pipes it reads
// from are closed, so that it sees the end of its input and stops).
class Enfant {
public:
    Enfant() = default;
    Enfant(const Enfant&) = delete;
    Enfant& operator=(const Enfant&) = delete;
    ~Enfant() {
        if (pid_ <= 0) return;
        int statut = 0;
        while (waitpid(pid_, &statut, 0) < 0 && errno == EINTR) {
        }
    }
    pid_t* Pid() { return &pid_; }

private:
    pid_t pid_ = -1;
};

struct FermeFlux {
    void operator()(FILE* f) const { std::fclose(f); }
};
using Flux = std::unique_ptr<FILE, FermeFlux>;

// The stdio stream over d, which it then owns.
Flux OuvreFlux(Descripteur& d, const char* mode) {
    Flux f(fdopen(d.Fd(), mode));
    if (f) d.Lache();
    return f;
}

// One worker process and its two pipes. Launched without a shell, with
// fixed arguments: the interpreter and the script. Every member owns what
// it holds, so a constructor that throws half way closes and waits all the
// same.
class Travailleur {
public:
    Travailleur(const std::string& python, const std::string& script) {
        auto [deNous, versLui] = Tube();
        auto [deLui, versNous] = Tube();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, deNous.Fd(), 0);
        posix_spawn_file_actions_adddup2(&actions, versNous.Fd(), 1);
        std::string a0 = python, a1 = "-u", a2 = script;
        char* args[] = {a0.data(), a1.data(), a2.data(), nullptr};
        std::vector<char*> env = EnvironnementFixe();
        const int r = posix_spawn(enfant_.Pid(), python.c_str(), &actions, nullptr, args, env.data());
        posix_spawn_file_actions_destroy(&actions);
        if (r != 0) {
            *enfant_.Pid() = -1;
            throw ErreurVerificateur("cannot run " + python);
        }
        deNous.Ferme();  // the child's ends
        versNous.Ferme();
        ecriture_ = OuvreFlux(versLui, "w");
        lecture_ = OuvreFlux(deLui, "r");
        if (!ecriture_ || !lecture_) throw ErreurVerificateur("cannot run " + python);
        const json pret = Lis();
        if (pret.contains("error")) throw ErreurVerificateur(pret["error"].get<std::string>());
        if (!pret.value("ready", false)) throw ErreurVerificateur("the Grammalecte worker did not start");
    }

    json Demande(const json& requete) {
        const std::string ligne = requete.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
        if (std::fwrite(ligne.data(), 1, ligne.size(), ecriture_.get()) != ligne.size() ||
            std::fflush(ecriture_.get()) != 0)
            throw ErreurVerificateur("the Grammalecte worker has stopped");
        return Lis();
    }

private:
    json Lis() {
        std::string ligne;
        for (int c; (c = std::fgetc(lecture_.get())) != EOF && c != '\n';) ligne.push_back(static_cast<char>(c));
        if (ligne.empty()) throw ErreurVerificateur("the Grammalecte worker has stopped");
        try {
            return json::parse(ligne);
        } catch (const json::exception&) {
            throw ErreurVerificateur("the Grammalecte worker wrote something that is not JSON");
        }
    }

    // Declared first, destroyed last: the child is waited for once its
    // pipes are closed.
    Enfant enfant_;
    Flux ecriture_;
    Flux lecture_;
};

// Runs tache(worker, i) for i in [0, n), each worker on its own thread
// taking the next index; the first error is thrown again once all stop, as
// an ErreurVerificateur.
template <class Tache>
void Repartis(std::vector<std::unique_ptr<Travailleur>>& travailleurs, size_t n, Tache tache) {
    try {
        outils::Repartis(n, static_cast<unsigned>(travailleurs.size()),
                         [&](unsigned fil, size_t i) { tache(*travailleurs[fil], i); });
    } catch (const ErreurVerificateur&) {
        throw;
    } catch (const std::exception& e) {
        throw ErreurVerificateur(e.what());
    }
}

std::vector<Constatation> Interprete(const json& reponse, const Paragraphe& p, size_t indice) {
    std::vector<Constatation> constatations;
    for (const json& e : reponse.at("findings")) {
        Constatation c;
        c.verificateur = "grammalecte";
        c.regle = e.at("rule").get<std::string>();
        c.message = e.at("message").get<std::string>();
        c.suggestions = e.at("suggestions").get<std::vector<std::string>>();
        c.mot = e.value("word", std::string());
        c.paragraphe = indice;
        c.debutProse = PointVersUnite(p.prose, e.at("start").get<size_t>());
        c.finProse = PointVersUnite(p.prose, e.at("end").get<size_t>());
        constatations.push_back(std::move(c));
    }
    return constatations;
}

class VerificateurGrammalecte : public Verificateur {
public:
    explicit VerificateurGrammalecte(std::vector<std::unique_ptr<Travailleur>> travailleurs)
        : travailleurs_(std::move(travailleurs)) {}
    const char* Nom() const override { return "grammalecte"; }

    std::vector<Constatation> Verifie(const std::vector<Paragraphe>& paragraphes) override {
        std::vector<std::vector<Constatation>> parParagraphe(paragraphes.size());
        Repartis(travailleurs_, paragraphes.size(), [&](Travailleur& t, size_t i) {
            const json reponse = t.Demande({{"text", kvo::EncodeUtf8(paragraphes[i].prose)}});
            try {
                parParagraphe[i] = Interprete(reponse, paragraphes[i], i);
            } catch (const json::exception&) {
                throw ErreurVerificateur("the Grammalecte worker gave an answer of another form");
            }
        });
        std::vector<Constatation> toutes;
        for (auto& v : parParagraphe) toutes.insert(toutes.end(), v.begin(), v.end());
        return toutes;
    }

    void Suggere(std::vector<Constatation*>& constatations) override {
        Repartis(travailleurs_, constatations.size(), [&](Travailleur& t, size_t i) {
            const json reponse = t.Demande({{"suggest", constatations[i]->mot}});
            if (reponse.contains("suggestions") && reponse["suggestions"].is_array())
                for (const json& s : reponse["suggestions"])
                    if (s.is_string()) constatations[i]->suggestions.push_back(s.get<std::string>());
        });
    }

private:
    std::vector<std::unique_ptr<Travailleur>> travailleurs_;
};

}  // namespace

std::unique_ptr<Verificateur> CreeVerificateurGrammalecte(const OptionsGrammalecte& options) {
    std::string erreur = "no Python found to run Grammalecte; install the Debian package python3-grammalecte";
    for (const std::string& python : options.pythons) {
        try {
            std::vector<std::unique_ptr<Travailleur>> travailleurs;
            travailleurs.push_back(std::make_unique<Travailleur>(python, options.script));
            // The first worker proved the interpreter; the others load at once.
            std::vector<std::unique_ptr<Travailleur>> autres(options.travailleurs > 1 ? options.travailleurs - 1 : 0);
            outils::Repartis(autres.size(), static_cast<unsigned>(autres.size()), [&](unsigned, size_t i) {
                autres[i] = std::make_unique<Travailleur>(python, options.script);
            });
            for (auto& a : autres) travailleurs.push_back(std::move(a));
            return std::make_unique<VerificateurGrammalecte>(std::move(travailleurs));
        } catch (const std::exception& e) {
            erreur = e.what();
        }
    }
    if (erreur.find("python3-grammalecte") == std::string::npos)
        erreur += " (Grammalecte comes with the Debian package python3-grammalecte)";
    throw ErreurVerificateur(erreur);
}

std::string TrouveScriptGrammalecte() {
    if (const char* env = std::getenv("FILTRE_LATEX_GRAMMALECTE_WORKER")) return env;
    char chemin[4096];
    const ssize_t n = readlink("/proc/self/exe", chemin, sizeof chemin - 1);
    if (n > 0) {
        std::string dossier(chemin, static_cast<size_t>(n));
        dossier.erase(dossier.rfind('/') + 1);
        for (const char* relatif : {"grammalecte_worker.py", "../share/filtre-latex/grammalecte_worker.py"})
            if (std::error_code ec; std::filesystem::is_regular_file(dossier + relatif, ec)) return dossier + relatif;
    }
    return FILTRE_VERIFICATION_SCRIPT;
}

}  // namespace verification
