// Test helpers: the view of a text filtered with a vocabulary.
#pragma once

#include <string_view>

#include "analyser/vocabulaire.h"
#include "vue.h"

namespace aide {

// The text filtered by Filtrer(texte, vocabulaire); a failed filtering
// shows as a failure of the test that asked for it.
Texte Filtre(std::u16string_view source, const Vocabulaire& vocabulaire);
inline Vue FiltreVue(std::u16string_view source, const Vocabulaire& vocabulaire) {
    return DonneVue(Filtre(source, vocabulaire));
}

}  // namespace aide
