// The names the filter knows after a backslash, looked up in place.
#pragma once

#include <string_view>

#include "analyseur.h"

// What one name means: its row of COMMANDES and its value in SYMBOLES, each
// null when the name is not in that table.
struct SensDuNom {
    const Analyseur::Commande* commande = nullptr;
    const ChaineN* symbole = nullptr;
};

// The meaning of nom, or null when neither table holds it. One short hash
// and one comparison: nothing is allocated.
const SensDuNom* TrouveNom(std::u16string_view nom);
