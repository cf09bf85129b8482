// The language of a document that names none, guessed from its prose, for
// the whole and for its long stretches in the other language.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "paragraphes.h"

namespace verification {

// "fr" or "en_US", by which language's most frequent short words (le, de,
// est… against the, of, is…) the prose holds more of; empty when it holds
// too few of either to tell. Paragraphs that are mostly not letters (code,
// coordinates, tables of numbers) are not read.
std::string DevineLangue(const std::vector<Paragraphe>& paragraphes);

// The same in two steps, for a caller that keeps each paragraph's count:
// the short words of each language in p, then the language of the sums.
struct MotsCourts {
    size_t francais = 0;
    size_t anglais = 0;
    uint32_t vusFrancais = 0;  // which of each language's words were seen, a bit each
    uint32_t vusAnglais = 0;
};
MotsCourts CompteMotsCourts(const Paragraphe& p);
std::string LangueDesMotsCourts(const MotsCourts& total);

// Paragraphs [premier, dernier] guessed in langue.
struct Passage {
    size_t premier = 0;
    size_t dernier = 0;
    std::string langue;
};

// In a document guessed in principale, the paragraphs whose prose is
// clearly of the other language (a long sentence or more of its short
// words, few of principale's: an English abstract in a French thesis) are
// given that language in langues; pieces of a sentence (enPhrase) and
// paragraphs whose language the document set stay. Gives the runs of
// paragraphs so changed, in order.
// compte(i), when given, gives the count of paragraph i (one kept from an
// earlier guess); else CompteMotsCourts counts it.
using Compteur = std::function<MotsCourts(size_t)>;
std::vector<Passage> DevineLesPassages(const std::vector<Paragraphe>& paragraphes, const std::string& principale,
                                       const std::vector<bool>& enPhrase, std::vector<std::string>& langues,
                                       const Compteur& compte = nullptr);

}  // namespace verification
