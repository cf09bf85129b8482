// Test helpers: filtering a text and building its view.
#include "vue.h"

#include <ostream>

#include "host/utf.h"

namespace aide {

// Runs the filter in place on a copy of the source, then renders text and attributes unit by unit
// as printable strings that tests can compare.
Texte Filtre(std::u16string_view source) {
    Texte texte{ChaineN(source)};
    AnalyseurLatex::Filtrer(texte);
    return texte;
}

Vue DonneVue(const Texte& texte) {
    static constexpr char CHIFFRES[] = " 123456789abcdefghijklmnopqrstuv";
    Vue vue;
    for (size_t i = 0; i < texte.Longueur(); ++i) {
        const char16_t c = texte.Vue()[i];
        if (c == AnalyseurLatex::CAR_MASQUE) vue.texte += "▪";
        else vue.texte += kvo::EncodeUtf8(std::u16string_view(&c, 1));
        const unsigned bits = texte.DonneAttribut(i);
        // The table covers 0 to 31: bits 20 give 'k', and anything larger shows as '?'.
        vue.styles += bits < 32 ? CHIFFRES[bits] : '?';
    }
    return vue;
}

std::string Styles(size_t longueur, std::initializer_list<std::tuple<size_t, size_t, char>> plages) {
    std::string s(longueur, ' ');
    // Ranges are cut at longueur, and where two overlap the later one wins.
    for (const auto& [d, f, c] : plages)
        for (size_t i = d; i < f && i < longueur; ++i) s[i] = c;
    return s;
}

}  // namespace aide

void PrintTo(const aide::Vue& vue, std::ostream* flux) {
    *flux << "\n  texte:  [" << vue.texte << "]\n  styles: [" << vue.styles << "]";
}
