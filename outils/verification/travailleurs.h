// Worker processes of our own that speak JSON lines: one request a line on
// their standard input, one answer a line on their standard output.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "constatations.h"
#include "outils/fils.h"

namespace verification {

namespace detail {
struct Canaux;
}

// One worker process and its two pipes, launched without a shell with the
// fixed arguments given (args[0] is the program, searched for by path only),
// in the environment env (ours when empty). Its first line must be
// {"ready": true}, or {"error": MESSAGE}, which is thrown. nom names the
// worker in messages ("Grammalecte"). Every error is an ErreurVerificateur.
class Travailleur {
public:
    Travailleur(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& nom);
    ~Travailleur();
    Travailleur(const Travailleur&) = delete;
    Travailleur& operator=(const Travailleur&) = delete;

    // Sends one request and reads its answer.
    nlohmann::json Demande(const nlohmann::json& requete);

private:
    nlohmann::json Lis();

    std::string nom_;
    std::unique_ptr<detail::Canaux> canaux_;
};

// Runs tache(fil, i) for i in [0, n), fil in [0, fils), each thread taking
// the next index; the first error is thrown again once all stop, as an
// ErreurVerificateur.
template <class Tache>
void RepartisEntre(unsigned fils, size_t n, Tache tache) {
    try {
        outils::Repartis(n, fils, [&](unsigned fil, size_t i) { tache(fil, i); });
    } catch (const ErreurVerificateur&) {
        throw;
    } catch (const std::exception& e) {
        throw ErreurVerificateur(e.what());
    }
}

// The first of these paths, relative to the running program's folder, that
// is a file (or, with dossier, a folder); empty when none is.
std::string ACoteDuProgramme(const std::vector<std::string>& relatifs, bool dossier = false);

// The first program of that name in a folder of $PATH (an empty entry is
// the current folder), or empty.
std::string TrouveDansPath(const std::string& nom);

}  // namespace verification
