// The languages a source is checked in, as check and the language server
// both give them: its main language, the stretches of its switches, and
// the French spacing babel adds itself.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "devine.h"
#include "regions.h"
#include "sources.h"

namespace verification {

// Sets the main language of s (forcee, else detectee, the one it or its
// root declares, else the one its prose gives, else French), the language
// of each paragraph (cut where a switch changes it; when s names no
// language, a long stretch clearly in the other one takes it, passages
// gets these) and its French spacing (its own, else its root's when
// detectee is French and s declares none). Gives the language guessed from
// the prose (by devine), empty when none was.
using Devin = std::function<std::string(const std::vector<Paragraphe>&)>;
std::string AttribueLangues(Source& s, const std::string& forcee, const std::string& detectee,
                            const Devin& devine = DevineLangue, std::vector<Passage>* passages = nullptr);

// What the languages of a source take from its whole text, whatever its
// prose: the language it declares itself (DetecteLangue), the French
// spacing its commands ask for, and the stretches of its switches.
struct LanguesDuTexte {
    std::string declaree;
    EspacementFrancais espacement;
    std::vector<Region> regions;
};
LanguesDuTexte LisLanguesDuTexte(std::u16string_view texte);

// The same as AttribueLangues, with what the whole text gives read already
// and the short words of paragraph i of s, once cut by language, counted by
// compte(i) (by CompteMotsCourts when null); coupe and emprises, when
// given, are DecoupeParLangue's: what it tells of the paragraphs of s, and
// a span of the source that holds each one's origins.
std::string AttribueLangues(Source& s, const std::string& forcee, const std::string& detectee,
                            const LanguesDuTexte& l, const Devin& devine, const Compteur& compte,
                            std::vector<Passage>* passages = nullptr, CoupeParLangue* coupe = nullptr,
                            const std::vector<Etendue>* emprises = nullptr);

}  // namespace verification
