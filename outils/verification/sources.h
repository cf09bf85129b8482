// What `check` reads: the settings a file is checked with, and a file read,
// filtered and cut into paragraphs.
#pragma once

#include <string>
#include <vector>

#include "analyser/analyseur_latex.h"
#include "outils/lecture.h"
#include "paragraphes.h"
#include "typographie.h"
#include "verification.h"

class Vocabulaire;
namespace outils {
struct Projet;
class VocabulaireDocument;
}

namespace verification {

// The settings files are checked with: the command line's, completed by
// those of their project file.
struct Reglages {
    OptionsVerification o;
    std::vector<std::string> mots;
};

// The command line's settings, completed by those of projet: the command
// line wins, but for the rules it disables, which add to the file's. Gives
// false, with a message on standard error, when the word list cannot be
// read.
bool Complete(const OptionsVerification& o, const outils::Projet* projet, Reglages& r);

// One file read, filtered and cut into paragraphs.
struct Source {
    std::string nom;
    std::u16string texte;  // before filtering
    std::vector<bool> masques;  // the code units of texte the checkers do not read
    std::vector<Paragraphe> paragraphes;
    std::string langue;
    std::vector<std::string> langues;  // of each paragraph, from the document's switches
    std::vector<bool> enPhrase;        // each paragraph a piece of a sentence: spelling only
    EspacementFrancais espacementFrancais;  // the spaces babel's French adds itself
    const Reglages* reglages = nullptr;
    std::vector<std::string> reglesCoupees;  // by its `% filtre-latex: disable` lines
    std::vector<AnalyseurLatex::Ouverture> nonFermees;  // openings that run to its end
};

// Reads and decodes nom, then prepares it as PrepareSource does.
bool LisSource(const std::string& nom, const OptionsVerification& o, const outils::Projet* projet, Source& source,
               std::string& erreur);

// Filters a document already decoded (its text is filtered in place) and
// cuts it into paragraphs; the warnings of its magic comments go to
// standard error. herite, sigles: the rows of the definitions and the
// glossary entries of its document's files, or null. False, with erreur,
// when memory ran out.
bool PrepareSource(const std::string& nom, outils::Document& document, const OptionsVerification& o,
                   const outils::Projet* projet, Source& source, std::string& erreur,
                   const Vocabulaire* herite = nullptr, const outils::Sigles* sigles = nullptr);
// The same but for the cut into paragraphs and the masks, for a caller
// that cuts the filtered text (document.texte) itself; vocabulaire, when
// given, that of the document's text already built.
bool FiltreSource(const std::string& nom, outils::Document& document, const OptionsVerification& o,
                  const outils::Projet* projet, Source& source, std::string& erreur, const Vocabulaire* herite,
                  const outils::Sigles* sigles = nullptr, const outils::VocabulaireDocument* vocabulaire = nullptr);

// A word list, one word a line, blanks around it trimmed, empty lines
// left out. False when the file cannot be read.
bool LisMots(const std::string& chemin, std::vector<std::string>& mots);

}  // namespace verification
