// Worker processes over pipes: started without a shell, each request and
// answer waited for with poll() up to a deadline, answers read into a
// bounded buffer.
#include "travailleurs.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <thread>
#include <utility>

#include "constatations.h"
#include "outils/fils.h"

extern char** environ;

namespace verification {

using json = nlohmann::json;
using Horloge = std::chrono::steady_clock;

namespace {

// Our environment, the variables given replacing ours of the same name.
std::vector<char*> Environnement(std::vector<std::string>& variables) {
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view v = *e;
        const bool remplacee = std::any_of(variables.begin(), variables.end(), [&](const std::string& r) {
            return v.substr(0, v.find('=') + 1) == std::string_view(r).substr(0, r.find('=') + 1);
        });
        if (!remplacee) env.push_back(*e);
    }
    for (std::string& v : variables) env.push_back(v.data());
    env.push_back(nullptr);
    return env;
}

// A file descriptor, closed with its owner.
class Descripteur {
public:
    explicit Descripteur(int fd = -1) : fd_(fd) {}
    Descripteur(Descripteur&& d) noexcept : fd_(std::exchange(d.fd_, -1)) {}
    Descripteur& operator=(Descripteur&& d) noexcept {
        std::swap(fd_, d.fd_);
        return *this;
    }
    ~Descripteur() { Ferme(); }
    int Fd() const { return fd_; }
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

// Waits until fd is ready for evenements, up to limite. False when the time
// is up first.
bool Attends(int fd, short evenements, Horloge::time_point limite) {
    for (;;) {
        const auto reste = std::chrono::ceil<std::chrono::milliseconds>(limite - Horloge::now()).count();
        if (reste <= 0) return false;
        pollfd p{fd, evenements, 0};
        const int r = poll(&p, 1, static_cast<int>(std::min<long long>(reste, 1 << 30)));
        if (r > 0) return true;
        if (r < 0 && errno != EINTR) return true;  // the read or write that follows tells what went wrong
    }
}

// "60 s", "0.25 s".
std::string Secondes(std::chrono::milliseconds d) {
    std::string s = std::to_string(d.count() / 1000);
    if (d.count() % 1000) {
        std::string millis = std::to_string(1000 + d.count() % 1000).substr(1);
        millis.erase(millis.find_last_not_of('0') + 1);
        s.append(".").append(millis);
    }
    return s.append(" s");
}

}  // namespace

// A child process, waited for with its owner: declared before the pipes it
// reads from, so that it sees the end of its input first and stops; one
// that does not within a second is killed.
class Enfant {
public:
    Enfant() = default;
    Enfant(const Enfant&) = delete;
    Enfant& operator=(const Enfant&) = delete;
    ~Enfant() {
        const timespec pause{0, 10'000'000};
        for (int i = 0; pid_ > 0 && i < 100; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) != 0) pid_ = -1;
            else nanosleep(&pause, nullptr);
        }
        Tue();
    }
    pid_t* Pid() { return &pid_; }
    void Tue() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// One worker process and its two pipes. Every member owns what it holds, so
// that a constructor that throws half way closes and waits all the same.
class Travailleur {
public:
    explicit Travailleur(const OptionsTravailleurs& o) : o_(o) {
        auto [deNous, versLui] = Tube();
        auto [deLui, versNous] = Tube();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, deNous.Fd(), 0);
        posix_spawn_file_actions_adddup2(&actions, versNous.Fd(), 1);
        std::vector<std::string> mots = o.arguments;
        mots.insert(mots.begin(), o.programme);
        std::vector<char*> args;
        for (std::string& m : mots) args.push_back(m.data());
        args.push_back(nullptr);
        std::vector<std::string> variables = o.variables;
        const std::vector<char*> env = Environnement(variables);
        const int r = posix_spawn(enfant_.Pid(), o.programme.c_str(), &actions, nullptr, args.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        if (r != 0) {
            *enfant_.Pid() = -1;
            throw ErreurVerificateur("cannot run " + o.programme);
        }
        deNous.Ferme();  // the child's ends: its exit is then the end of our input
        versNous.Ferme();
        ecriture_ = std::move(versLui);
        lecture_ = std::move(deLui);
        // Our end only: a request waits in poll() rather than in write().
        fcntl(ecriture_.Fd(), F_SETFL, fcntl(ecriture_.Fd(), F_GETFL) | O_NONBLOCK);
        const json pret = Lis(Horloge::now() + std::max<std::chrono::milliseconds>(o.delai, std::chrono::seconds(60)));
        if (pret.is_object() && pret.contains("error") && pret["error"].is_string())
            throw ErreurVerificateur(pret["error"].get<std::string>());
        if (!pret.is_object() || !pret.contains("ready") || pret["ready"] != true)
            throw ErreurVerificateur(o.nom + " did not start");
    }

    // Kills the worker and waits for it.
    void Tue() { enfant_.Tue(); }

    // The answer to requete. Throws ErreurVerificateur when there is none:
    // the worker is then of no more use.
    json Demande(const json& requete) {
        const auto limite = Horloge::now() + o_.delai;
        Ecris(requete.dump(-1, ' ', false, json::error_handler_t::replace).append("\n"), limite);
        return Lis(limite);
    }

private:
    void Ecris(std::string_view ligne, Horloge::time_point limite) {
        while (!ligne.empty()) {
            const ssize_t n = write(ecriture_.Fd(), ligne.data(), ligne.size());
            if (n > 0) {
                ligne.remove_prefix(static_cast<size_t>(n));
            } else if (n < 0 && errno == EAGAIN) {
                if (!Attends(ecriture_.Fd(), POLLOUT, limite)) throw ErreurVerificateur(Lent());
            } else if (n < 0 && errno != EINTR) {
                throw ErreurVerificateur(o_.nom + " has stopped");
            }
        }
    }

    // The next line the worker writes, read as JSON.
    json Lis(Horloge::time_point limite) {
        for (size_t vu = 0;;) {
            const size_t fin = tampon_.find('\n', vu);
            if (fin != std::string::npos) {
                const std::string ligne = tampon_.substr(0, fin);
                tampon_.erase(0, fin + 1);
                try {
                    return json::parse(ligne);
                } catch (const json::exception&) {
                    throw ErreurVerificateur(o_.nom + " wrote something that is not JSON");
                }
            }
            vu = tampon_.size();
            if (vu > o_.longueurMax)
                throw ErreurVerificateur(o_.nom + " wrote more than " + std::to_string(o_.longueurMax >> 20) +
                                         " MB without a line feed");
            if (!Attends(lecture_.Fd(), POLLIN, limite)) throw ErreurVerificateur(Lent());
            char bloc[65536];
            const ssize_t n = read(lecture_.Fd(), bloc, sizeof bloc);
            if (n == 0 || (n < 0 && errno != EINTR)) throw ErreurVerificateur(o_.nom + " has stopped");
            if (n > 0) tampon_.append(bloc, static_cast<size_t>(n));
        }
    }

    std::string Lent() const { return o_.nom + " gave no answer within " + Secondes(o_.delai); }

    const OptionsTravailleurs& o_;
    Enfant enfant_;  // declared first, destroyed last
    Descripteur ecriture_;
    Descripteur lecture_;
    std::string tampon_;  // read, not yet a whole line
};

Equipe::Equipe(const OptionsTravailleurs& options, unsigned n) : options_(options) {
    travailleurs_.push_back(std::make_unique<Travailleur>(options_));
    std::vector<std::unique_ptr<Travailleur>> autres(n > 1 ? n - 1 : 0);
    try {
        outils::Repartis(autres.size(), static_cast<unsigned>(autres.size()),
                         [&](unsigned, size_t i) { autres[i] = std::make_unique<Travailleur>(options_); });
    } catch (const ErreurVerificateur&) {
        throw;
    } catch (const std::exception& e) {
        throw ErreurVerificateur(e.what());
    }
    for (auto& a : autres) travailleurs_.push_back(std::move(a));
    remplaces_.assign(travailleurs_.size(), 0);
}

Equipe::~Equipe() = default;

std::string Equipe::Arret() const {
    std::lock_guard<std::mutex> garde(verrou_);
    return arret_;
}

void Equipe::Remplace(unsigned fil, const std::string& raison) {
    travailleurs_[fil]->Tue();
    travailleurs_[fil].reset();
    std::string arret;
    if (remplaces_[fil]) {
        arret = raison + ", after it was started again";
    } else {
        remplaces_[fil] = 1;
        try {
            travailleurs_[fil] = std::make_unique<Travailleur>(options_);
            return;
        } catch (const std::exception& e) {
            arret = std::string(e.what()) + ", when started again";
        }
    }
    std::lock_guard<std::mutex> garde(verrou_);
    if (arret_.empty()) arret_ = arret;
}

std::vector<Echec> Equipe::Demande(size_t n, const std::function<json(size_t)>& requete,
                                   const std::function<void(size_t, const json&)>& traite) {
    std::vector<Echec> echecs;
    std::mutex verrouEchecs;
    const auto tache = [&](unsigned fil, size_t i) {
        if (!travailleurs_[fil] || !Arret().empty()) return;
        std::string raison;
        try {
            traite(i, travailleurs_[fil]->Demande(requete(i)));
            return;
        } catch (const ErreurVerificateur& e) {
            raison = e.what();
        } catch (const json::exception&) {
            raison = options_.nom + " gave an answer of another form";
        }
        Remplace(fil, raison);
        std::lock_guard<std::mutex> garde(verrouEchecs);
        echecs.push_back({i, raison});
    };
    outils::Repartis(n, static_cast<unsigned>(travailleurs_.size()), tache);
    std::sort(echecs.begin(), echecs.end(), [](const Echec& a, const Echec& b) { return a.indice < b.indice; });
    return echecs;
}

}  // namespace verification
