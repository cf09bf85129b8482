// Test helpers: filter a text and show the result as a readable, exact view.
#pragma once

#include <string>
#include <string_view>

#include "analyser/analyseur.h"

namespace aide {

using Texte = ChaineTemplateAvecAttributs<ChaineN>;

// The result of a filter run, as two aligned strings of one character per
// code unit: the text (UTF-8), with every mask code unit shown as "▪", and
// the style bits, ' ' for none, else one base-32 digit ('1' italic, '2' bold,
// '4' superscript, '8' subscript, 'g' not prose, 'k' not prose + superscript…).
struct Vue {
    std::string texte;
    std::string styles;
    bool operator==(const Vue&) const = default;
};

Texte Filtre(std::u16string_view source);
Vue DonneVue(const Texte& texte);
inline Vue FiltreVue(std::u16string_view source) { return DonneVue(Filtre(source)); }

// The view of a text with a given style on [debut, fin) and none elsewhere;
// for expectations.
std::string Styles(size_t longueur, std::initializer_list<std::tuple<size_t, size_t, char>> plages);

}  // namespace aide

// Prints a view as two lines in failure messages.
void PrintTo(const aide::Vue& vue, std::ostream* flux);
