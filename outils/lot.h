// Batches: the list of input files, and filtering them in parallel with the
// results handed back in the order of the inputs.
#pragma once

#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lecture.h"

namespace outils {

// The inputs named on the command line, in order. With recursif, a folder
// stands for the .tex files below it, sorted by path; symbolic links are
// followed only when they lead to a file inside that folder. Folders that
// cannot be listed are reported in erreurs.
std::vector<std::string> ListeEntrees(const std::vector<std::string>& noms, bool recursif,
                                      std::vector<std::string>& erreurs);

struct Resultat {
    std::string sortie;     // what goes to the output
    std::string message;    // an error or a warning for standard error, or empty
    bool echec = false;     // the file could not be filtered
    // What escaped the work on this input, set with echec by TraiteEnOrdre.
    std::exception_ptr exception;
    size_t octetsLus = 0;
    // The filtered document itself, encoded in pieces as it is written, so
    // that its output is never built whole (sortie stays empty); for JSON
    // with its style spans, for HTML with the text before it was filtered.
    std::optional<Document> texte;
    std::u16string source;
};

// Calls traite on every index of [0, nombre) from up to taches threads and
// gives each result to recois in increasing index order, from the calling
// thread. Stops handing out work once recois gives false; gives false then.
// An exception from traite becomes the result of its index (echec and
// exception set); one from recois, or memory lacking to keep a result, is
// thrown again once the threads are joined. With one input, or no thread
// to be had from the system, everything runs on the calling thread.
bool TraiteEnOrdre(size_t nombre, unsigned taches, const std::function<Resultat(size_t)>& traite,
                   const std::function<bool(size_t, Resultat&)>& recois);

// The message for an exception that stopped the work on nom.
std::string MessageException(const std::exception_ptr& exception, const std::string& nom);

// A progress line on standard error for runs that last over a second, when
// standard error is a terminal: files done and MB/s.
class Progression {
public:
    Progression(size_t total, bool silencieux);
    void Avance(size_t octets);
    // Shows the line that ligne gives, on the same terms (a terminal, over a
    // second, at most five times a second); ligne is called only then.
    void Montre(const std::function<std::string()>& ligne);
    // Erases the line before a message is written to standard error.
    void Efface();

private:
    using Horloge = std::chrono::steady_clock;
    size_t total_, faits_ = 0, octets_ = 0;
    bool actif_, affichee_ = false;
    Horloge::time_point debut_, derniere_;
};

}  // namespace outils
