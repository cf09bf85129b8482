// Filters a text through the installed C++ and C interfaces and checks that
// both show the prose and its style where the source has them.
#include <cstdio>
#include <string>
#include <vector>

#include "analyser/analyseur_latex.h"
#include "analyser/filtre_latex_c.h"
#include "analyser/vocabulaire.h"
#include "host/utf.h"

// Puts one source through the C++ filter and through the C function, then a second text through
// the C++ filter with a vocabulary of its own. Filtered texts keep their masks, so the copies made
// for reading drop them first. Every check feeds one flag, which gives exit status 0 when it holds
// and 1 otherwise.
int main() {
    const std::u16string source = u"Le \\emph{chat} co\\^ute.";
    kvo::ChaineTemplateAvecAttributs<kvo::ChaineN> texte{kvo::ChaineN(source)};
    AnalyseurLatex::Filtrer(texte);
    std::u16string visible;
    for (char16_t c : texte.Vue())
        if (c != AnalyseurLatex::CAR_MASQUE) visible += c;
    const std::string prose = kvo::EncodeUtf8(visible);
    std::printf("%s\n", prose.c_str());

    // Copies of the source, because the C function rewrites its buffer in place and the result is
    // compared with texte below.
    std::vector<uint16_t> unites(source.begin(), source.end());
    std::vector<uint8_t> styles(source.size());
    const int code = filtre_latex_filtrer(unites.data(), unites.size(), styles.data());

    // A vocabulary: the URL of \href hidden, its text shown.
    Vocabulaire vocabulaire;
    Vocabulaire::Commande href;
    href.nom = u"href";
    href.arguments = {Vocabulaire::Argument::MASQUE, Vocabulaire::Argument::PROSE};
    href.argumentsFinis = true;
    vocabulaire.Ajoute(href);
    kvo::ChaineTemplateAvecAttributs<kvo::ChaineN> lien{kvo::ChaineN(u"\\href{u}{site}")};
    const bool complet = AnalyseurLatex::Filtrer(lien, vocabulaire);
    std::u16string montre;
    for (char16_t u : lien.Vue())
        if (u != AnalyseurLatex::CAR_MASQUE) montre += u;

    // The word starts at index 9 of the source. That index also serves in texte and styles, since
    // filtering keeps the length and the positions.
    const size_t c = source.find(u"chat");
    const bool bon = complet && montre == u"site" && prose == "Le chat coûte." && texte.Longueur() == source.size() &&
                     texte.DonneAttribut(c) == STYLE_ITALIQUE && code == FILTRE_LATEX_OK &&
                     std::u16string(unites.begin(), unites.end()) == texte.Vue() && styles[c] == STYLE_ITALIQUE;
    if (!bon) std::fprintf(stderr, "unexpected result (C interface: %s)\n", filtre_latex_message(code));
    return bon ? 0 : 1;
}
