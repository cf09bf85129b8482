/*
 * Completes the settings with the project's, then reads a document, filters it in place and cuts
 * it into paragraphs. The unfiltered text is copied into the source before the filter overwrites
 * the document, because the notes are looked for in that copy and the masks come from comparing
 * the two texts unit by unit. Reading leads to preparing, which leads to filtering, and a failure
 * at one step ends the chain with false.
 */
#include "sources.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <thread>

#include "analyser/analyseur_latex.h"
#include "notes.h"
#include "outils/commentaires_magiques.h"
#include "outils/projet.h"

namespace verification {

bool Complete(const OptionsVerification& o, const outils::Projet* projet, Reglages& r) {
    r.o = o;
    if (projet) {
        if (r.o.langue.empty()) r.o.langue = projet->langue;
        if (r.o.verificateur.empty()) r.o.verificateur = projet->verificateurs;
        if (r.o.fichierMots.empty()) r.o.fichierMots = projet->fichierMots;
        // The project's rules go in front and duplicates stay: a project's {A, B} and a command
        // line's {B} give {A, B, B}.
        r.o.reglesCoupees.insert(r.o.reglesCoupees.begin(), projet->reglesCoupees.begin(), projet->reglesCoupees.end());
        // Unlike the settings above, this one replaces what o held even when that was not empty.
        r.o.masquees = projet->masquees;
    }
    // r.mots is added to, not cleared, so r should come in with no words. On failure r.o is
    // already completed.
    if (!r.o.fichierMots.empty() && !LisMots(r.o.fichierMots, r.mots)) {
        std::fprintf(stderr, "filtre-latex: check: cannot read the word list %s\n", r.o.fichierMots.c_str());
        return false;
    }
    return true;
}

namespace {

// The code units the checkers do not read: masked, or markup that the
// filter wrote a space or a line end over (the paragraph break of
// \section).
std::vector<bool> Masques(std::u16string_view source, std::u16string_view filtre) {
    std::vector<bool> masques(filtre.size());
    for (size_t i = 0; i < filtre.size(); ++i) {
        const char16_t f = filtre[i];
        const bool blanc = f == u' ' || f == u'\n' || f == u'\r' || f == u'\t';
        // A blank counts as masked only where the source had something else: a backslash turned
        // into a space is masked, a space that was already there is not. This relies on both texts
        // sharing their offsets.
        masques[i] = f == AnalyseurLatex::CAR_MASQUE || (blanc && i < source.size() && source[i] != f);
    }
    return masques;
}

}  // namespace

// The one place where files are read and decoded.
bool LisSource(const std::string& nom, const OptionsVerification& o, const outils::Projet* projet, Source& source,
               std::string& erreur) {
    outils::Document document;
    if (!outils::LisDocument(nom, document, erreur, o.entrees.codage)) return false;
    return PrepareSource(nom, document, o, projet, source, erreur);
}

bool PrepareSource(const std::string& nom, outils::Document& document, const OptionsVerification& o,
                   const outils::Projet* projet, Source& source, std::string& erreur, const Vocabulaire* herite,
                   const outils::Sigles* sigles) {
    if (!FiltreSource(nom, document, o, projet, source, erreur, herite, sigles)) return false;
    const std::vector<Note> notes = TrouveNotes(source.texte);
    source.paragraphes = DecoupeEnParagraphes(source.texte, document.texte, DevantLesNotes(notes));
    SorsLesNotes(notes, document.texte.Vue(), source.paragraphes);
    source.masques = Masques(source.texte, document.texte.Vue());
    return true;
}

bool FiltreSource(const std::string& nom, outils::Document& document, const OptionsVerification& o,
                  const outils::Projet* projet, Source& source, std::string& erreur, const Vocabulaire* herite,
                  const outils::Sigles* sigles, const outils::VocabulaireDocument* vocabulaire) {
    source.nom = nom;
    // Must come before the filter, which changes document.texte in place.
    source.texte = document.texte.Unites();
    outils::CommentairesMagiques directives;
    // hardware_concurrency may give 0 when the count is unknown, hence the floor of one thread.
    if (!outils::FiltreAvecVocabulaire(document.texte, nom, o.entrees.vocabulaire, projet,
                                       std::max(1u, std::thread::hardware_concurrency()), directives,
                                       &source.nonFermees, herite, sigles, vocabulaire)) {
        erreur = "out of memory while filtering " + nom;
        return false;
    }
    for (const std::string& a : directives.avertissements) std::fprintf(stderr, "filtre-latex: warning: %s\n", a.c_str());
    source.reglesCoupees = std::move(directives.reglesCoupees);
    return true;
}

bool LisMots(const std::string& chemin, std::vector<std::string>& mots) {
    std::ifstream flux(chemin);
    if (!flux) return false;
    // Words are appended to those already in mots. Only the ends are trimmed, so " ad hoc " gives
    // "ad hoc", and a line of blanks alone gives nothing.
    for (std::string ligne; std::getline(flux, ligne);) {
        while (!ligne.empty() && (ligne.back() == '\r' || ligne.back() == ' ' || ligne.back() == '\t')) ligne.pop_back();
        const size_t d = ligne.find_first_not_of(" \t");
        if (d != std::string::npos) mots.push_back(ligne.substr(d));
    }
    // Reaching the end of the file sets eofbit and failbit, not badbit, so only a read error gives
    // false here; the words read before it stay in mots.
    return !flux.bad();
}

}  // namespace verification
