// Worker processes of our own that speak JSON lines, one request a line and
// one answer a line, each request bounded in time and its answer in length.
// For the checkers that run in another program (Grammalecte in Python).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace verification {

struct OptionsTravailleurs {
    std::string programme;               // run without a shell
    std::vector<std::string> arguments;  // after the program's name
    std::vector<std::string> variables;  // NAME=VALUE, set in the worker's environment over ours
    std::string nom;                     // in messages: "the Grammalecte worker"
    std::chrono::milliseconds delai{60000};  // for one request and its answer; a start gets at least 60 s
    size_t longueurMax = size_t{64} << 20;   // of one answer, in bytes
};

// The protocol's first line, once the worker is loaded: {"ready": true},
// or {"error": MESSAGE} when it cannot work.
class Travailleur;

// A request that got no answer, and why.
struct Echec {
    size_t indice = 0;
    std::string raison;
};

// Workers started together; each request goes to the next free one. A
// worker that dies, stalls past delai, floods its answer or writes what is
// not JSON is killed and started again, once: when it fails again, or
// cannot be started again, the team stops and sends no more requests.
class Equipe {
public:
    using json = nlohmann::json;

    // Starts n workers, the first alone (it proves the program), the others
    // at once. Throws ErreurVerificateur, with the worker's own message when
    // it gave one, when one cannot start.
    Equipe(const OptionsTravailleurs& options, unsigned n);
    ~Equipe();

    // Sends requete(i) for every i in [0, n), on the workers in parallel,
    // and gives each answer to traite(i, answer), called from the worker's
    // thread; traite throws json::exception for an answer of another form,
    // which counts as a failure of the worker. Gives the requests that got
    // no answer, by index; once the team has stopped, the requests not sent
    // are not listed.
    std::vector<Echec> Demande(size_t n, const std::function<json(size_t)>& requete,
                               const std::function<void(size_t, const json&)>& traite);

    // Empty while the team works; else why it stopped.
    std::string Arret() const;
    size_t Taille() const { return travailleurs_.size(); }

private:
    // Kills the worker of slot fil after it failed with raison, and starts it
    // again if it has not been yet; else stops the team.
    void Remplace(unsigned fil, const std::string& raison);

    OptionsTravailleurs options_;
    std::vector<std::unique_ptr<Travailleur>> travailleurs_;
    std::vector<char> remplaces_;  // by slot, each written by its own thread only
    mutable std::mutex verrou_;
    std::string arret_;
};

}  // namespace verification
