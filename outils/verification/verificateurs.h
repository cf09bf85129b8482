// The checkers of `check`, started once per language and settings, and the
// findings of one source: checked, mapped back, filtered, sorted.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "constatations.h"
#include "sources.h"
#include "verification.h"

namespace verification {

bool EstFrancais(const std::string& langue);
bool EstAnglais(const std::string& langue);

// The checkers for each language, started once and shared by its files.
class Verificateurs {
public:
    Verificateurs(const OptionsVerification& o, const std::vector<std::string>& mots) : o_(o), mots_(mots) {}

    // Throws ErreurVerificateur when a checker asked for cannot start.
    // nbParagraphes bounds the number of workers started for the language.
    // Its grammar checker first, then Hunspell.
    std::vector<Verificateur*> Pour(const std::string& langue, size_t nbParagraphes);
    // Hunspell alone, when the settings have it for the language: no
    // grammar checker is started.
    std::vector<Verificateur*> PourOrthographe(const std::string& langue);

private:
    std::string Choix(const std::string& langue) const;
    std::unique_ptr<Verificateur> Grammalecte(size_t nbParagraphes);
    std::unique_ptr<Verificateur> Harper(const std::string& langue, size_t nbParagraphes);
    std::unique_ptr<Verificateur> Hunspell(const std::string& langue);

    const OptionsVerification& o_;
    const std::vector<std::string>& mots_;
    std::map<std::string, std::unique_ptr<Verificateur>> grammaire_;  // null: none for the language
    std::map<std::string, std::unique_ptr<Verificateur>> orthographe_;
};

// Sorted by position; a word that two checkers report is shown once, as
// the first of them in constatations reports it.
void TrieSansDoublons(std::vector<Constatation>& constatations);

// Whether check never shows finding c of paragraph p, whatever the
// settings: wholly on an address (adresses: TrouveAdresses(p.prose)), a
// spelling finding on a roman numeral or a letter's ordinal (iᵉ), or, when
// Hunspell reads p too, another checker's on a word of inclusive writing
// or a piece of one, or a capital asked for at the start of a list item.
bool EstEcartee(const Paragraphe& p, const std::vector<Etendue>& adresses, const Constatation& c, bool hunspell);

// Every finding of s to show, sorted by position: checked by each of
// verificateurs, mapped back to the source, the disabled rules and the
// known words left out, a word two checkers find unknown shown once.
// Suggestions are asked last, only for the unknown words that are shown.
// The openings that run to the end of s are among them (non_fermees.h).
// What the checkers could not check goes to incidents, by paragraph; given
// none, the first such paragraph throws ErreurVerificateur.
std::vector<Constatation> VerifieSource(const OptionsVerification& o, const std::set<std::string>& mots,
                                        const Source& s, const std::vector<Verificateur*>& verificateurs,
                                        Incidents* incidents = nullptr);

}  // namespace verification
