// The C interface: a copy of the caller's buffer is filtered as
// AnalyseurLatex::Filtrer does, and only a complete result is written back.
#include "filtre_latex_c.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "analyseur.h"

namespace {

int FiltreCopie(uint16_t* unites, size_t longueur, uint8_t* styles) {
    ChaineTemplateAvecAttributs<ChaineN> texte(ChaineN(std::u16string(unites, unites + longueur)));
    // A filtering that a host operation ended early (memory, most often)
    // leaves a partial result, which the caller never sees.
    if (!Analyseur::FiltreTout(texte)) return FILTRE_LATEX_ERREUR_MEMOIRE;
    // Everything that allocates comes before the first write to the caller's
    // buffers.
    const std::vector<kvo::PlageAttribut> plages = texte.DonnePlagesAttributs();
    std::copy(texte.Vue().begin(), texte.Vue().end(), unites);
    std::fill(styles, styles + longueur, uint8_t{0});
    for (const kvo::PlageAttribut& p : plages)
        std::fill(styles + p.debut, styles + p.fin, static_cast<uint8_t>(p.bits));
    return FILTRE_LATEX_OK;
}

}  // namespace

extern "C" int filtre_latex_filtrer(uint16_t* unites, size_t longueur, uint8_t* styles) {
    if (unites == nullptr) return FILTRE_LATEX_ERREUR_TEXTE_NUL;
    if (styles == nullptr) return FILTRE_LATEX_ERREUR_STYLES_NUL;
    if (longueur == 0) return FILTRE_LATEX_ERREUR_LONGUEUR_NULLE;
    // No exception may cross into a C caller.
    try {
        return FiltreCopie(unites, longueur, styles);
    } catch (const std::bad_alloc&) {
        return FILTRE_LATEX_ERREUR_MEMOIRE;
    } catch (...) {
        return FILTRE_LATEX_ERREUR_INTERNE;
    }
}

extern "C" const char* filtre_latex_message(int code) {
    switch (code) {
        case FILTRE_LATEX_OK: return "success";
        case FILTRE_LATEX_ERREUR_TEXTE_NUL: return "the text is a null pointer";
        case FILTRE_LATEX_ERREUR_STYLES_NUL: return "the style array is a null pointer";
        case FILTRE_LATEX_ERREUR_LONGUEUR_NULLE: return "the text is empty";
        case FILTRE_LATEX_ERREUR_MEMOIRE: return "not enough memory";
        case FILTRE_LATEX_ERREUR_INTERNE: return "internal error";
        default: return "unknown result code";
    }
}

extern "C" const char* filtre_latex_version(void) { return FILTRE_LATEX_VERSION; }
