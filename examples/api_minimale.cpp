// The smallest use of the library: filter a text and read back what the checker sees.
#include <cstdio>

#include "analyser/analyseur_latex.h"
#include "host/utf.h"

int main() {
    kvo::ChaineTemplateAvecAttributs<kvo::ChaineN> texte(kvo::ChaineN(u"Le \\emph{chat} co\\^ute 5~\\%."));
    AnalyseurLatex::Filtrer(texte);
    std::u16string visible;
    for (char16_t c : texte.Vue())
        if (c != AnalyseurLatex::CAR_MASQUE) visible += c;
    std::printf("%s\n", kvo::EncodeUtf8(visible).c_str());
    for (const kvo::PlageAttribut& p : texte.DonnePlagesAttributs())
        std::printf("[%zu, %zu) style %u\n", p.debut, p.fin, p.bits);
    return 0;
}
