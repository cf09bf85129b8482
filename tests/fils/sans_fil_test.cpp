// Filtrer starts no thread, whatever the length of the text; the parallel
// entry does, and gives the same result. Every thread of the process is
// counted here: this program defines pthread_create, which the thread
// library's callers reach before the C library's own.
#include <dlfcn.h>
#include <pthread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "analyser/analyseur_latex.h"

namespace {
std::atomic<int> filsCrees{0};
}

extern "C" int pthread_create(pthread_t* fil, const pthread_attr_t* attributs, void* (*debut)(void*), void* argument) {
    using Creation = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto suivante = reinterpret_cast<Creation>(dlsym(RTLD_NEXT, "pthread_create"));
    ++filsCrees;
    return suivante(fil, attributs, debut, argument);
}

namespace {

using Texte = AnalyseurLatex::Texte;

// About 2 MB of paragraphs with commands, groups, maths and comments: a text
// the parallel entry cuts into many parts.
std::u16string DocumentLong() {
    const std::u16string paragraphe =
        u"Le \\emph{chat} dort $x^2$ sur le tapis~: {\\bf tr\\`es} bien. % note\n"
        u"Voir \\cite[p.~3]{cle} et \\section{Titre} puis \\textbf{gras}.\n\n";
    std::u16string texte;
    while (texte.size() < (size_t{1} << 21)) texte += paragraphe;
    return texte;
}

TEST(SansFil, FiltrerNeCreeAucunFil) {
    Texte texte{kvo::ChaineN(DocumentLong())};
    const int avant = filsCrees;
    AnalyseurLatex::Filtrer(texte);
    EXPECT_EQ(filsCrees - avant, 0);
    EXPECT_EQ(texte[3], AnalyseurLatex::CAR_MASQUE);  // it was filtered
}

TEST(SansFil, LEntreeParalleleCreeSesFilsEtDonneLeMemeResultat) {
    const std::u16string source = DocumentLong();
    Texte seul{kvo::ChaineN(source)}, parallele{kvo::ChaineN(source)};
    AnalyseurLatex::Filtrer(seul);
    const int avant = filsCrees;
    EXPECT_TRUE(AnalyseurLatex::FiltrerEnParallele(parallele, 4));
    EXPECT_GT(filsCrees - avant, 0);
    EXPECT_EQ(seul.Vue(), parallele.Vue());
    EXPECT_EQ(seul.DonnePlagesAttributs(), parallele.DonnePlagesAttributs());
}

TEST(SansFil, UnSeulFilDemandeNEnCreeAucun) {
    Texte texte{kvo::ChaineN(DocumentLong())};
    const int avant = filsCrees;
    EXPECT_TRUE(AnalyseurLatex::FiltrerEnParallele(texte, 1));
    EXPECT_EQ(filsCrees - avant, 0);
}

}  // namespace
