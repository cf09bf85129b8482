/*
 * Settles the main language of a source and the languages of its paragraphs. LisLanguesDuTexte
 * gathers what the text itself says; AttribueLangues applies it to the Source, the short form
 * reading s.texte first. A forced language wins over a detected one, then a guess, then French.
 * Passages are guessed only when nothing was forced or detected, after the split by declared
 * regions.
 */
#include "langues_source.h"

#include "host/utf.h"
#include "langue.h"
#include "regions.h"
#include "typographie.h"
#include "verificateurs.h"

namespace verification {

LanguesDuTexte LisLanguesDuTexte(std::u16string_view texte) {
    return {DetecteLangue(kvo::EncodeUtf8(texte)), EspacementDeLaSource(texte), TrouveRegions(texte)};
}

std::string AttribueLangues(Source& s, const std::string& forcee, const std::string& detectee, const Devin& devine,
                            std::vector<Passage>* passages) {
    return AttribueLangues(s, forcee, detectee, LisLanguesDuTexte(s.texte), devine, nullptr, passages);
}

std::string AttribueLangues(Source& s, const std::string& forcee, const std::string& detectee,
                            const LanguesDuTexte& l, const Devin& devine, const Compteur& compte,
                            std::vector<Passage>* passages, CoupeParLangue* coupe,
                            const std::vector<Etendue>* emprises) {
    s.espacementFrancais = l.espacement;
    // A source that declares no language itself but is detected as French still gets French
    // punctuation spacing.
    if (EstFrancais(detectee) && l.declaree.empty()) s.espacementFrancais.ponctuation = true;
    std::string devinee;
    if (forcee.empty() && detectee.empty()) devinee = devine(s.paragraphes);
    s.langue = !forcee.empty() ? forcee : !detectee.empty() ? detectee : !devinee.empty() ? devinee : "fr";
    DecoupeParLangue(l.regions, s.langue, s.paragraphes, s.langues, s.enPhrase, coupe, emprises);
    if (forcee.empty() && detectee.empty()) {
        std::vector<Passage> trouves = DevineLesPassages(s.paragraphes, s.langue, s.enPhrase, s.langues, compte);
        if (passages) *passages = std::move(trouves);
    }
    // Empty unless the language was guessed, even when s.langue fell back to fr.
    return devinee;
}

}  // namespace verification
