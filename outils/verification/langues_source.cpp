#include "langues_source.h"

#include "host/utf.h"
#include "langue.h"
#include "regions.h"
#include "typographie.h"
#include "verificateurs.h"

namespace verification {

std::string AttribueLangues(Source& s, const std::string& forcee, const std::string& detectee, const Devin& devine,
                            std::vector<Passage>* passages) {
    s.espacementFrancais = EspacementDeLaSource(s.texte);
    if (EstFrancais(detectee) && DetecteLangue(kvo::EncodeUtf8(s.texte)).empty())
        s.espacementFrancais.ponctuation = true;
    std::string devinee;
    if (forcee.empty() && detectee.empty()) devinee = devine(s.paragraphes);
    s.langue = !forcee.empty() ? forcee : !detectee.empty() ? detectee : !devinee.empty() ? devinee : "fr";
    DecoupeParLangue(TrouveRegions(s.texte), s.langue, s.paragraphes, s.langues, s.enPhrase);
    if (forcee.empty() && detectee.empty()) {
        std::vector<Passage> trouves = DevineLesPassages(s.paragraphes, s.langue, s.enPhrase, s.langues);
        if (passages) *passages = std::move(trouves);
    }
    return devinee;
}

}  // namespace verification
