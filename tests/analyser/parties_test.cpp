// FiltrerEnParties against Filtrer on the whole text: the same code units
// and the same style runs wherever the cuts fall, through every way a part
// can depend on what precedes it or reach past its end.
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "../aide/jetons.h"
#include "../aide/textes.h"
#include "analyser/analyseur.h"

namespace {

using Texte = ChaineTemplateAvecAttributs<ChaineN>;
using aide::Repete;

std::string Coupes(const std::vector<size_t>& coupes) {
    std::string s;
    for (size_t c : coupes) s += std::to_string(c) + " ";
    return s;
}

// True when the text filtered in parts is the text filtered whole.
testing::AssertionResult CommeEnUnePiece(const std::u16string& source, const std::vector<size_t>& coupes) {
    Texte entier{ChaineN(source)};
    AnalyseurLatex::Filtrer(entier);
    Texte parties{ChaineN(source)};
    Analyseur::FiltrerEnParties(parties, coupes);
    if (parties.Vue() != entier.Vue())
        return testing::AssertionFailure() << "text differs, cuts " << Coupes(coupes) << "for "
                                           << kvo::EncodeUtf8(source);
    if (parties.DonnePlagesAttributs() != entier.DonnePlagesAttributs())
        return testing::AssertionFailure() << "styles differ, cuts " << Coupes(coupes) << "for "
                                           << kvo::EncodeUtf8(source);
    return testing::AssertionSuccess();
}

// Each source cut into nb nearly equal parts for every nb of nbs, the j-th
// cut moved on by j % decalage code units so that the cuts fall at
// different places of the text.
void EnPartiesEgales(std::span<const std::u16string> cas, std::initializer_list<size_t> nbs, size_t decalage) {
    for (const std::u16string& source : cas) {
        for (size_t nb : nbs) {
            std::vector<size_t> coupes;
            for (size_t j = 1; j < nb; ++j) coupes.push_back(source.size() / nb * j + j % decalage);
            EXPECT_TRUE(CommeEnUnePiece(source, coupes));
        }
    }
}

// Each shows one way a part depends on another: a group, maths or an
// environment across the cut, a declaration styling to the end of the text,
// an escape or a comment at the cut, a closing masked ahead.
const char16_t* const FIXTURES[] = {
    u"un mot {puis un groupe} et la suite du texte",
    u"\\emph{de part en part} puis \\textbf{gras} et fin",
    u"avant \\bf tout en gras jusqu'au bout, {\\it sauf} ici",
    u"des maths $x^2 + y_i$ en ligne, $non fermées puis du texte",
    u"\\[ a + b \\] et \\begin{equation} x \\end{equation} puis \\begin{itemize} \\item a \\end{itemize}",
    u"un \\% pas un commentaire % mais celui-ci\n la ligne d'après \\\\% et un autre\nfin",
    u"{ouvert sans fin et tout le reste dedans \\emph{x}",
    u"\\\\\\{ échappé \\} et \\\\{ un vrai } groupe",
    u"l'arbre --- ``cité'' << guillemets >> et~insécable \\'e\\c{c}",
    u"x^{a^b} et H_2O puis \\alpha\\beta et \\section{Titre}\n\nparagraphe",
    u"mots   avec  des \t blancs\n\n\n et \r\n\r\n des sauts",
};

// A cut at every position of each fixture, then two cuts at every pair.
TEST(EnParties, ChaqueCoupeDesFixtures) {
    for (const char16_t* f : FIXTURES) {
        const std::u16string source(f);
        for (size_t c = 1; c < source.size(); ++c) ASSERT_TRUE(CommeEnUnePiece(source, {c}));
        for (size_t c = 1; c < source.size(); ++c)
            for (size_t d = c + 1; d < source.size(); d += 3) ASSERT_TRUE(CommeEnUnePiece(source, {c, d}));
    }
}

// Random mixes of every construct, cut at random places into up to nine parts.
TEST(EnParties, MelangesAleatoires) {
    std::mt19937 gen(20261223);
    for (int i = 0; i < 4000; ++i) {
        const std::u16string source = aide::TexteAleatoire(gen, std::uniform_int_distribution<size_t>(1, 120)(gen));
        std::vector<size_t> coupes(std::uniform_int_distribution<size_t>(1, 8)(gen));
        for (size_t& c : coupes) c = std::uniform_int_distribution<size_t>(0, source.size())(gen);
        std::sort(coupes.begin(), coupes.end());
        ASSERT_TRUE(CommeEnUnePiece(source, coupes)) << "draw " << i;
    }
}

// Parts long enough for the scan in order, once it has reached into the next
// part, to meet that part's scan ahead and take its result from there; and a
// group or maths region that spans many parts.
TEST(EnParties, ReprisesEtRencontres) {
    const std::u16string prose = Repete(u"des mots de prose, ", 200);  // 3,800 units
    const std::u16string cas[] = {
        u"{" + prose + u"}" + prose + prose + prose,
        u"\\emph{" + prose + u"} $x" + prose + u"$ " + prose + prose,
        u"{" + prose + prose + prose + u"} fin",
        u"$" + prose + prose + u"$" + prose,
        u"\\bf " + prose + u"{\\it " + prose + u"}" + prose,
        u"\\begin{equation}" + prose + prose + u"\\end{equation}" + prose,
        prose + u"{" + prose + prose + prose + prose,
    };
    EnPartiesEgales(cas, {2, 3, 7, 16}, 5);
}

// A brace group that spans many parts, alone or as a command's argument,
// has its inside filtered in parts of its own, where the same can happen
// again: groups within it, declarations that style to its end, maths and
// regions across its cuts, a group left open, an escaped brace that the
// search must not count.
TEST(EnParties, GroupesSurPlusieursParties) {
    const std::u16string prose = Repete(u"des mots de prose, ", 200);  // 3,800 units
    const std::u16string cas[] = {
        u"{" + prose + u"{" + prose + prose + u"}" + prose + u"} fin",
        u"avant {" + prose + u"\\bf " + prose + u"{\\it " + prose + u"}" + prose + u"} après " + prose,
        u"{" + prose + u"$x" + prose + u"$ \\begin{equation}" + prose + u"\\end{equation}" + prose + u"}",
        u"{{" + prose + u"} {" + prose + u"\\} " + prose + u"}" + prose + u"} " + prose,
        u"{" + prose + u"{" + prose + prose + prose,
        u"\\emph{" + prose + u"} {" + prose + u"% une } commentée\n" + prose + u"}" + prose,
        // The argument of a command, then one that the `\\}` escape leaves open.
        prose + u"\\textbf{" + prose + u"\\emph{" + prose + u"}" + prose + u"} et " + prose,
        u"\\newcommand{\\saut}{\\\\} " + prose + u"{\\it " + prose + u"}" + prose + prose,
    };
    EnPartiesEgales(cas, {2, 5, 9, 16}, 3);
}

// Groups nested thousands deep, each with a paragraph of its own, cut every
// thousand code units: only the outermost insides are filtered in parts of
// their own, the deeper ones on one thread, and the result is still that of
// one scan (filtered in parts at every depth, this took time in the square
// of the depth, and as much stack).
TEST(EnParties, GroupesImbriquesParParagraphes) {
    const std::u16string source = Repete(u"{\n\nmot ", 20'000) + u"a" + Repete(u"}", 20'000);
    std::vector<size_t> coupes;
    for (size_t c = 1'000; c < source.size(); c += 1'000) coupes.push_back(c);
    EXPECT_TRUE(CommeEnUnePiece(source, coupes));
}

// The parallel entry cuts a long text by itself: the same as Filtrer, on a
// text long enough to be cut, made of the fixtures and random mixes between
// paragraphs.
TEST(EnParties, FiltrerCoupeLesLongsTextes) {
    std::mt19937 gen(5);
    std::u16string source;
    for (size_t i = 0; source.size() < 1'200'000; ++i) {
        source += i % 50 == 49 ? aide::TexteAleatoire(gen, 30) : std::u16string(FIXTURES[i % std::size(FIXTURES)]);
        source += u"\n\nun paragraphe de prose comme les autres, ";
    }
    // Then most of it inside one group, whose inside is cut again.
    for (const std::u16string& texte : {source, u"début {" + source + u"} fin"}) {
        Texte decoupe{ChaineN(texte)};
        EXPECT_TRUE(AnalyseurLatex::FiltrerEnParallele(decoupe, 8));
        Texte entier{ChaineN(texte)};
        AnalyseurLatex::Filtrer(entier);
        EXPECT_EQ(decoupe.Vue(), entier.Vue());
        EXPECT_EQ(decoupe.DonnePlagesAttributs(), entier.DonnePlagesAttributs());
    }
}

}  // namespace
