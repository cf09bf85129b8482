// The openings that run to the end of the text without their closing, as the
// extended entry gives them: which openings count, and that asking for them
// changes nothing of the result.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "analyser/analyseur_latex.h"
#include "analyser/vocabulaire.h"
#include "host/utf.h"
#include "tests/aide/jetons.h"

namespace {

using Texte = AnalyseurLatex::Texte;
using kvo::ChaineN;

// Each opening as "position:length", then "h" when what follows it is hidden.
std::vector<std::string> NonFermees(std::u16string_view source) {
    Texte texte{ChaineN(source)};
    std::vector<AnalyseurLatex::Ouverture> ouvertures;
    EXPECT_TRUE(AnalyseurLatex::Filtrer(texte, Vocabulaire(), ouvertures));
    std::vector<std::string> r;
    for (const auto& o : ouvertures)
        r.push_back(std::to_string(o.position) + ":" + std::to_string(o.longueur) + (o.masque ? "h" : ""));
    return r;
}

struct Cas {
    const char16_t* source;
    std::vector<std::string> attendu;
};

TEST(NonFermees, OuverturesJusquAuBout) {
    const Cas cas[] = {
        {u"texte \\emph{a} {b} $x$ \\[y\\] \\begin{equation}z\\end{equation}", {}},
        {u"a \\emph{b", {"7:1"}},
        {u"\\label{sec:a", {"6:1h"}},
        {u"a $x", {"2:1h"}},
        {u"\\[ x", {"0:2h"}},
        {u"a \\begin{equation} x", {"2:16h"}},
        // Inside an unclosed group, its range runs to the end: so do the
        // openings there that find no closing.
        {u"\\emph{a $b", {"5:1", "8:1h"}},
        {u"{a} \\emph{b {c} d", {"9:1"}},
        // Bounded by a closing: not to the end of the text.
        {u"\\textbf{a $b} c {\\label{x} d}", {}},
        // A comment ends with the text; an escaped brace opens nothing.
        {u"a % { $ \\emph{", {}},
        {u"\\{ \\$ x", {}},
        // A `[` that a `}` crosses, or that no `]` closes, opens no option.
        {u"\\section[1}{Titre} reste \\cite[p. 3", {}},
    };
    for (const Cas& c : cas) EXPECT_EQ(NonFermees(c.source), c.attendu) << kvo::EncodeUtf8(c.source);
}

// On random mixes: the text and its styles are those of the entry that gives
// nothing more, and each opening, in the order of the text, stands at a
// delimiter of the source.
TEST(NonFermees, ResultatInchange) {
    std::mt19937 gen(2212);
    const Vocabulaire vocabulaire = Vocabulaire::Integre();
    for (int i = 0; i < 3000; ++i) {
        const std::u16string source = aide::TexteAleatoire(gen, std::uniform_int_distribution<size_t>(1, 60)(gen));
        Texte simple{ChaineN(source)}, etendu{ChaineN(source)};
        ASSERT_TRUE(AnalyseurLatex::Filtrer(simple, vocabulaire));
        std::vector<AnalyseurLatex::Ouverture> ouvertures;
        ASSERT_TRUE(AnalyseurLatex::Filtrer(etendu, vocabulaire, ouvertures));
        ASSERT_TRUE(simple.Vue() == etendu.Vue()) << kvo::EncodeUtf8(source);
        ASSERT_EQ(simple.DonnePlagesAttributs(), etendu.DonnePlagesAttributs()) << kvo::EncodeUtf8(source);
        for (size_t k = 0; k < ouvertures.size(); ++k) {
            const auto& o = ouvertures[k];
            ASSERT_TRUE(k == 0 || ouvertures[k - 1].position < o.position) << kvo::EncodeUtf8(source);
            ASSERT_LE(o.position + o.longueur, source.size());
            const char16_t u = source[o.position];
            ASSERT_TRUE(u == u'{' || u == u'$' || u == u'\\') << kvo::EncodeUtf8(source);
        }
    }
}

}  // namespace
