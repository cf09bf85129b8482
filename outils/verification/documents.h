// The files `check` reads for the FILEs of its command line: each FILE with
// the document it is part of (its root found or given, and the files they
// reach), each file read once, then filtered in parallel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "outils/lecture.h"
#include "sources.h"
#include "verification.h"

class Vocabulaire;
namespace outils {
class Projets;
struct DocumentEntier;
struct Sigles;
}

namespace verification {

// One file to check, with what its document gives it.
struct FichierDeDocument {
    std::string nom;
    outils::Document document;  // as read; PrepareSources filters it in place
    // The rows of the definitions of every file of its document (null for a
    // file read alone), and the language its root declares, else its own
    // (empty when neither declares one).
    std::shared_ptr<const Vocabulaire> definitions;
    std::string langue;
    std::shared_ptr<const outils::Sigles> sigles;  // the glossary entries of its files, null as definitions
};

// What a document read whole gives each of its files: the rows of the
// definitions of all its files (null when its root is alone, or with no
// vocabulary), and the language its root declares (empty when none).
struct Apport {
    std::shared_ptr<const Vocabulaire> definitions;
    std::string langue;
    std::shared_ptr<const outils::Sigles> sigles;  // the glossary entries of all its files, null as definitions
};
Apport ApportDuDocument(const outils::DocumentEntier& entier, const outils::OptionsVocabulaire& vocabulaire);

// The files to check for fichiers, in their order, each once: a root and the
// files it reaches, in the order LaTeX reads them; a part of a document
// (its root found by outils::TrouveRacine, or o.racine) and the files it
// reaches itself, read with its root's language and definitions; with
// o.sansRacine, each FILE alone. Loads the project file of every file in
// projets. The documents' warnings go to standard error. False, with
// erreur, when a FILE, or the root o.racine names, cannot be read.
bool RassembleFichiers(const std::vector<std::string>& fichiers, const OptionsVerification& o,
                       outils::Projets& projets, std::vector<FichierDeDocument>& lus, std::string& erreur);

// PrepareSource for each file of lus, with its settings (sources[i].reglages
// set by the caller), on up to o's jobs threads. False, with the first
// error, when one could not be prepared.
bool PrepareSources(std::vector<FichierDeDocument>& lus, const outils::Projets& projets, unsigned fils,
                    std::vector<Source>& sources, std::string& erreur);

}  // namespace verification
