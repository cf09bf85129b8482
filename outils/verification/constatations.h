// What a checker reports, and the interface every checker offers.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "paragraphes.h"

namespace verification {

struct Constatation {
    std::string verificateur;  // "grammalecte", "hunspell"
    std::string regle;         // the checker's rule id; "spelling" for unknown words
    std::string message;
    std::vector<std::string> suggestions;
    std::string mot;           // the unknown word (UTF-8) of a spelling finding, else empty
    std::string langue;        // of the text checked: "fr", "en_US"…
    size_t paragraphe = 0;
    size_t debutProse = 0;     // UTF-16 range in the paragraph's prose
    size_t finProse = 0;
    Etendue source;            // filled in when mapped back
};

// A checker could not be started or died: exit status 3.
struct ErreurVerificateur : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a checker left out of a paragraph, and why: "paragraph not checked:
// the Grammalecte worker gave no answer within 60 s".
struct NonVerifie {
    size_t paragraphe = 0;
    std::string raison;
};

// What a checker could not do in its last Verifie and Suggere.
struct Incidents {
    std::vector<NonVerifie> nonVerifies;
    std::string arret;  // not empty: the checker could not be kept alive, and checks nothing more
};

class Verificateur {
public:
    virtual ~Verificateur() = default;
    virtual const char* Nom() const = 0;
    // Checks every paragraph. Suggestions of unknown words are left for
    // Suggere, asked only for the findings that are shown.
    virtual std::vector<Constatation> Verifie(const std::vector<Paragraphe>& paragraphes) = 0;
    // Fills the suggestions of these spelling findings.
    virtual void Suggere(std::vector<Constatation*>& constatations) = 0;

    // Once started, a checker that runs workers does not throw from Verifie
    // or Suggere when one fails: it gives what it found, and tells here
    // what it could not check. Cleared by Verifie.
    const Incidents& DonneIncidents() const { return incidents_; }

protected:
    Incidents incidents_;
};

}  // namespace verification
