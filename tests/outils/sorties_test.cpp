// The output formats on documents built directly, for what an input file
// cannot hold: a lone surrogate left in the filtered text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/utf.h"

#include "sorties.h"

namespace {

outils::Document Doc(std::u16string unites) {
    outils::Document d;
    d.nom = "x.tex";
    d.texte = kvo::ChaineTemplateAvecAttributs<kvo::ChaineN>(kvo::ChaineN(std::move(unites)));
    return d;
}

std::string TexteSansSsse3(std::u16string_view unites) {
    std::string sortie;
    outils::EcrisTexte(unites, [&](std::string_view m) { return sortie.append(m), true; }, false);
    return sortie;
}

std::u16string SansMasques(std::u16string unites) {
    std::erase(unites, char16_t{0x0007});
    return unites;
}

TEST(Sorties, SurrogatSeul) {
    // One code unit stays one character: U+FFFD in text and HTML, its
    // escape in JSON, so that offsets do not move.
    const outils::Document d = Doc(std::u16string(u"a") + char16_t(0xD800) + u"\u0007b" + char16_t(0xDC00));
    EXPECT_EQ(outils::FormateTexte(d), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    EXPECT_EQ(outils::FormateJson(d),
              "{\"file\": \"x.tex\", \"length\": 5, \"text\": \"a\\ud800\\u0007b\\udc00\", \"styles\": []}\n");
    const std::string html = outils::FormateHtml(d, u"a?xb?");
    EXPECT_NE(html.find("<span title=\"1:2\">\xEF\xBF\xBD</span>"), std::string::npos) << html;
    EXPECT_NE(html.find("<span title=\"1:5\">\xEF\xBF\xBD</span>"), std::string::npos) << html;
}

// The text output against the plain form: masks dropped first, then the
// rest encoded. Random texts of ASCII, masks, other characters and
// surrogates (paired, lone, or with masks between the two halves), in runs
// that cross the eight-unit blocks of the bulk path.
TEST(Sorties, TexteCommeSansMasques) {
    const char16_t choix[] = {u'a', u' ', u'\n', 0x7F, 0x80, 0xE9, 0x7FF, 0x800, 0x2014, 0xFFFF, 0xD834, 0xDD1E};
    std::mt19937 gen(7);
    for (int essai = 0; essai < 3000; ++essai) {
        std::u16string unites, visibles;
        const size_t n = std::uniform_int_distribution<size_t>(0, 60)(gen);
        for (size_t i = 0; i < n; ++i) {
            const int tirage = std::uniform_int_distribution<int>(0, 9)(gen);
            const char16_t c = tirage < 5   ? u'x'
                               : tirage < 8 ? char16_t{0x0007}
                                            : choix[std::uniform_int_distribution<size_t>(0, std::size(choix) - 1)(gen)];
            unites.push_back(c);
            if (c != 0x0007) visibles.push_back(c);
        }
        ASSERT_EQ(outils::FormateTexte(Doc(unites)), kvo::EncodeUtf8(visibles)) << essai;
        ASSERT_EQ(TexteSansSsse3(unites), kvo::EncodeUtf8(visibles)) << essai;
    }
}

// A long text goes out in pieces of at most about a megabyte, which put
// together are the whole; a piece refused stops the writing.
TEST(Sorties, TexteEnMorceaux) {
    std::u16string unites;
    for (int i = 0; i < 300000; ++i) unites += u"\u0007\u00e9t\u00e9 \u2014 ";
    const outils::Document d = Doc(unites);
    std::vector<std::string> morceaux;
    EXPECT_TRUE(outils::EcrisTexte(d, [&](std::string_view m) {
        morceaux.emplace_back(m);
        return true;
    }));
    ASSERT_GT(morceaux.size(), 2u);
    std::string tout;
    for (const std::string& m : morceaux) {
        EXPECT_LE(m.size(), (size_t{1} << 20) + 8);
        tout += m;
    }
    EXPECT_EQ(tout, kvo::EncodeUtf8(SansMasques(unites)));
    int appels = 0;
    EXPECT_FALSE(outils::EcrisTexte(d, [&](std::string_view) { return ++appels < 2; }));
    EXPECT_EQ(appels, 2);
}

// Where a piece ends: a surrogate pair with masks between its halves, a
// character of two or three bytes, placed at every offset around the end of
// the first piece, in text that takes the bulk paths up to there.
TEST(Sorties, TexteAuBoutDUnMorceau) {
    const std::u16string fins[] = {u"\xD834\u0007\u0007\xDD1E", u"\u00e9\u0007\u00e9", u"\u2014\u2014",
                                   u"\u0007\u0007\u0007\u0007\u0007\u0007\u0007\u0007\u0007z"};
    constexpr size_t MORCEAU = size_t{1} << 20;
    for (const std::u16string& fin : fins) {
        const std::u16string bout = fin + u"\u0007b\u00e9";
        const std::u16string unites = std::u16string(MORCEAU, u'a') + bout;
        const std::string attenduBout = kvo::EncodeUtf8(SansMasques(bout));
        for (size_t avant = MORCEAU - 64; avant < MORCEAU - 16; ++avant) {
            const std::u16string_view texte = std::u16string_view(unites).substr(MORCEAU - avant);
            for (bool ssse3 : {true, false}) {
                std::string tout;
                outils::EcrisTexte(texte, [&](std::string_view m) { return tout.append(m), true; }, ssse3);
                ASSERT_EQ(tout.size(), avant + attenduBout.size()) << avant << " " << ssse3;
                ASSERT_EQ(tout.substr(avant), attenduBout) << avant << " " << ssse3;
                ASSERT_EQ(tout.find_first_not_of('a'), avant) << avant << " " << ssse3;
            }
        }
    }
}

// A big text is encoded by pieces on several threads: a surrogate pair with
// masks between its halves at every place a piece would end, lone
// surrogates and runs of masks longer than a piece, give the same bytes on
// any number of threads, in pieces of at most about a megabyte.
TEST(Sorties, TexteEnParallele) {
    constexpr size_t PIECE = size_t{1} << 18;
    const std::u16string motifs[] = {u"ab c", u"\u00e9t\u00e9", u"\u2014", u"\u0007\u0007\u0007", u"\xD834",
                                     u"\xDD1E", u"\xD834\u0007\xDD1E"};
    std::mt19937 gen(11);
    std::u16string unites;
    while (unites.size() < 20 * PIECE) {
        unites += motifs[std::uniform_int_distribution<size_t>(0, std::size(motifs) - 1)(gen)];
        if (unites.size() > 17 * PIECE && unites.size() < 18 * PIECE) unites.append(2 * PIECE, u'\u0007');
    }
    for (size_t k = 1; k < 17; ++k) unites.replace(k * PIECE - 1, 4, u"\xD834\u0007\u0007\xDD1E");
    const std::string attendu = kvo::EncodeUtf8(SansMasques(unites));
    const outils::Document d = Doc(unites);
    for (unsigned taches : {1u, 2u, 4u, 8u}) {
        std::string tout;
        EXPECT_TRUE(outils::EcrisTexte(d, [&](std::string_view m) {
            EXPECT_LE(m.size(), (size_t{1} << 20) + 8);
            tout += m;
            return true;
        }, taches));
        EXPECT_EQ(tout, attendu) << taches;
        int appels = 0;
        EXPECT_FALSE(outils::EcrisTexte(d, [&](std::string_view) { return ++appels < 3; }, taches));
        EXPECT_EQ(appels, 3);
    }
}

// JSON goes out in pieces too, the text by slices: a surrogate pair where a
// slice would end stays one character, and the pieces put together are the
// object built whole; a piece refused stops the writing.
TEST(Sorties, JsonEnMorceaux) {
    constexpr size_t TRANCHE = size_t{1} << 17;
    for (size_t avant = TRANCHE - 2; avant <= TRANCHE; ++avant) {
        std::u16string unites(avant, u'\u0007');
        unites += u"\U0001D11E\u00e9\"";
        unites += std::u16string(2 * TRANCHE, u'x');
        outils::Document d = Doc(unites);
        d.texte.MetsAttribut(3, 2 * TRANCHE, 1);
        std::string texte;
        outils::AjouteChaineJson(std::u16string_view(unites), texte);
        const std::string attendu = "{\"file\": \"x.tex\", \"length\": " + std::to_string(unites.size()) +
                                    ", \"text\": \"" + texte + "\", \"styles\": [[3, " +
                                    std::to_string(2 * TRANCHE + 3) + ", 1]]}\n";
        std::string tout;
        size_t morceaux = 0;
        EXPECT_TRUE(outils::EcrisJson(d, false, [&](std::string_view m) {
            ++morceaux;
            tout += m;
            return true;
        }));
        EXPECT_EQ(tout, attendu) << avant;
        EXPECT_GT(morceaux, 1u);
        EXPECT_NE(tout.find("\xF0\x9D\x84\x9E"), std::string::npos) << avant;
        int appels = 0;
        EXPECT_FALSE(outils::EcrisJson(d, true, [&](std::string_view) { return ++appels < 2; }));
        EXPECT_EQ(appels, 2);
    }
}

TEST(Sorties, JsonIndente) {
    outils::Document d = Doc(u"ab");
    d.texte.MetsAttribut(1, 1, 2);
    EXPECT_EQ(outils::FormateJsonIndente(d),
              "{\n  \"file\": \"x.tex\",\n  \"length\": 2,\n  \"text\": \"ab\",\n  \"styles\": [\n    [1, 2, 2]\n  ]\n}\n");
    EXPECT_EQ(outils::FormateJsonIndente(Doc(u"")),
              "{\n  \"file\": \"x.tex\",\n  \"length\": 0,\n  \"text\": \"\",\n  \"styles\": []\n}\n");
}

TEST(Sorties, HtmlCaracteresDeControle) {
    // Controls other than blanks are shown as their pictures, never raw.
    const std::string html = outils::FormateHtml(Doc(u"\u0001\u007F<"), u"\u0001\u007F<");
    EXPECT_NE(html.find("\xE2\x90\x81"), std::string::npos);  // U+2401
    EXPECT_NE(html.find("\xE2\x90\xA1"), std::string::npos);  // U+2421
    EXPECT_EQ(html.find('\x01'), std::string::npos);
    EXPECT_NE(html.find("&lt;"), std::string::npos);
}

}  // namespace
