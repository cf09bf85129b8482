// Worker processes: spawned without a shell, talked to over two pipes.
#include "travailleurs.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>

extern char** environ;

namespace verification {
namespace {

using nlohmann::json;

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

std::vector<char*> Pointeurs(std::vector<std::string>& chaines) {
    std::vector<char*> p;
    for (std::string& s : chaines) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

namespace detail {
// Declared first, destroyed last: the child is waited for once its pipes
// are closed. Every member owns what it holds, so a constructor that throws
// half way closes and waits all the same.
struct Canaux {
    Enfant enfant;
    Flux ecriture;
    Flux lecture;
};
}  // namespace detail

Travailleur::Travailleur(const std::vector<std::string>& args, const std::vector<std::string>& env,
                         const std::string& nom)
    : nom_(nom), canaux_(std::make_unique<detail::Canaux>()) {
    auto [deNous, versLui] = Tube();
    auto [deLui, versNous] = Tube();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, deNous.Fd(), 0);
    posix_spawn_file_actions_adddup2(&actions, versNous.Fd(), 1);
    std::vector<std::string> a = args, e = env;
    std::vector<char*> pa = Pointeurs(a), pe = Pointeurs(e);
    const int r = posix_spawn(canaux_->enfant.Pid(), args.at(0).c_str(), &actions, nullptr, pa.data(),
                              env.empty() ? environ : pe.data());
    posix_spawn_file_actions_destroy(&actions);
    if (r != 0) {
        *canaux_->enfant.Pid() = -1;
        throw ErreurVerificateur("cannot run " + args[0]);
    }
    deNous.Ferme();  // the child's ends
    versNous.Ferme();
    canaux_->ecriture = OuvreFlux(versLui, "w");
    canaux_->lecture = OuvreFlux(deLui, "r");
    if (!canaux_->ecriture || !canaux_->lecture) throw ErreurVerificateur("cannot run " + args[0]);
    const json pret = Lis();
    if (pret.contains("error") && pret["error"].is_string()) throw ErreurVerificateur(pret["error"].get<std::string>());
    if (!pret.value("ready", false)) throw ErreurVerificateur("the " + nom_ + " worker did not start");
}

Travailleur::~Travailleur() = default;

json Travailleur::Demande(const json& requete) {
    const std::string ligne = requete.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
    FILE* f = canaux_->ecriture.get();
    if (std::fwrite(ligne.data(), 1, ligne.size(), f) != ligne.size() || std::fflush(f) != 0)
        throw ErreurVerificateur("the " + nom_ + " worker has stopped");
    return Lis();
}

json Travailleur::Lis() {
    std::string ligne;
    for (int c; (c = std::fgetc(canaux_->lecture.get())) != EOF && c != '\n';) ligne.push_back(static_cast<char>(c));
    if (ligne.empty()) throw ErreurVerificateur("the " + nom_ + " worker has stopped");
    try {
        return json::parse(ligne);
    } catch (const json::exception&) {
        throw ErreurVerificateur("the " + nom_ + " worker wrote something that is not JSON");
    }
}

std::string ACoteDuProgramme(const std::vector<std::string>& relatifs, bool dossier) {
    char chemin[4096];
    const ssize_t n = readlink("/proc/self/exe", chemin, sizeof chemin - 1);
    if (n <= 0) return {};
    std::string ici(chemin, static_cast<size_t>(n));
    ici.erase(ici.rfind('/') + 1);
    for (const std::string& relatif : relatifs) {
        std::error_code ec;
        const std::string p = ici + relatif;
        if (dossier ? std::filesystem::is_directory(p, ec) : std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

std::string TrouveDansPath(const std::string& nom) {
    const char* chemin = std::getenv("PATH");
    if (!chemin) return {};
    const std::string_view s = chemin;
    for (size_t d = 0; d <= s.size();) {
        const size_t f = std::min(s.find(':', d), s.size());
        const std::string_view dossier = s.substr(d, f - d);
        std::string programme = (dossier.empty() ? std::string(".") : std::string(dossier)) + "/" + nom;
        if (access(programme.c_str(), X_OK) == 0) return programme;
        d = f + 1;
    }
    return {};
}

}  // namespace verification
