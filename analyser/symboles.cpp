// ConvertisCommande: a command name that stands for a character or a word.
#include "analyseur.h"
#include "noms.h"

// Looks the name [debutNom, finNom) up in SYMBOLES and, when it is there,
// masks it and writes its value over the end; the style, when not 0, goes on
// the whole span. A lone `c` is looked up with the three code units after it,
// which is how `\c{c}` is found. Declines with nothing changed.
// Nothing is allocated: the map takes the name as a view of the text.
bool Analyseur::ConvertisCommande(size_t debutNom, size_t finNom, size_t& finConversion, unsigned style) {
    size_t longueur = finNom - debutNom;
    if (longueur == 1 && Lis(debutNom) == L'c' && debutNom + 4 <= fin) longueur = 4;
    const SensDuNom* sens = TrouveNom(LisPlage(debutNom, longueur));
    if (sens == nullptr || sens->symbole == nullptr) return false;
    finConversion = debutNom + longueur;
    RemplaceIntervalle(debutNom, finConversion, *sens->symbole);
    if (style != 0) MetsStyle(debutNom, finConversion, style);
    return true;
}
