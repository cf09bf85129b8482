// The text layer: code units, searches, attributes, character table, UTF-8.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/chaine_attributs.h"
#include "host/info_uni_caractere.h"
#include "host/recherche_unites.h"
#include "host/utf.h"

namespace {

using kvo::ChaineN;
constexpr auto EXACT = ChaineN::MALGRAY_EXACT;

TEST(Chaine, LargeurDeWcharIndifferente) {
    // A character above U+FFFF is one wchar_t on Linux, two on Windows: both
    // give the same surrogate pair.
    const ChaineN c(L"a\U0001F600b", false);
    ASSERT_EQ(c.Longueur(), 4u);
    EXPECT_EQ(c[1], static_cast<wchar_t>(0xD83D));
    EXPECT_EQ(c[2], static_cast<wchar_t>(0xDE00));
    EXPECT_EQ(ChaineN(L"", false).Longueur(), 0u);
    EXPECT_EQ(c.SousChaine(0, 1), ChaineN(u"a"));
    EXPECT_EQ(c.SousChaine(3, 10), ChaineN(u"b"));
    EXPECT_EQ(ChaineN(u"ab").hash(), ChaineN(L"ab", false).hash());
}

TEST(Chaine, Recherches) {
    const ChaineN c(u"ab\\}cd}ab");
    ChaineN::Plage p;
    EXPECT_TRUE(c.Contient(ChaineN(u"ab"), &p, 1, EXACT));
    EXPECT_EQ(p.position, 7u);
    EXPECT_EQ(p.longueur, 2u);
    EXPECT_FALSE(c.Contient(ChaineN(u"ab"), &p, 9, EXACT));    // at the end
    EXPECT_FALSE(c.Contient(ChaineN(u"abc"), &p, 7, EXACT));   // runs past the end
    EXPECT_FALSE(c.ContientAvant(ChaineN(u"ab"), &p, 1, 8, EXACT));  // would end past the limit
    EXPECT_TRUE(c.ContientALaPos(ChaineN(u"ab"), 7, EXACT));
    EXPECT_FALSE(c.ContientALaPos(ChaineN(u"abc"), 7, EXACT));
    EXPECT_FALSE(c.ContientALaPos(ChaineN(u"a"), 9, EXACT));
    size_t at = 0;
    EXPECT_TRUE(c.ContientUnCarDe(ChaineN(u"{}"), &at, 0));
    EXPECT_EQ(at, 3u);
    EXPECT_TRUE(c.ContientUnCarDe(ChaineN(u"dc"), &at, 0));
    EXPECT_EQ(at, 4u);
    EXPECT_FALSE(c.ContientUnCarDeAvant(ChaineN(u"{}"), &at, 4, 6));
    EXPECT_FALSE(c.ContientUnCarDe(ChaineN(u"{}"), &at, 100));
}

// The vector searches against a plain find, on texts long enough for them:
// near misses (first unit right, last wrong), hits across the eight-unit
// steps, and limits that cut an occurrence.
TEST(Chaine, RecherchesCommeFind) {
    std::mt19937 alea(7);
    const std::u16string alphabet = u"\\e{}nd";
    for (int essai = 0; essai < 3000; ++essai) {
        std::u16string t(alea() % 60, u'x');
        for (char16_t& u : t) u = alphabet[alea() % alphabet.size()];
        std::u16string motif = std::vector<std::u16string>{u"\\", u"\\}", u"\\end{", u"}", u"e{}\\d"}[alea() % 5];
        const ChaineN c(t);
        const size_t from = t.empty() ? 0 : alea() % (t.size() + 1);
        const size_t limite = alea() % (t.size() + 5);
        size_t attendu = std::u16string_view(t).substr(0, std::min(limite, t.size())).find(motif, from);
        if (from >= std::min(limite, t.size())) attendu = std::u16string::npos;
        ChaineN::Plage p;
        const bool trouve = c.ContientAvant(ChaineN(motif), &p, from, limite, EXACT);
        ASSERT_EQ(trouve, attendu != std::u16string::npos) << essai;
        if (trouve) {
            ASSERT_EQ(p.position, attendu) << essai;
        }
        size_t at = 0;
        const size_t unCar = std::u16string_view(t).substr(0, std::min(limite, t.size())).find_first_of(u"{}", from);
        ASSERT_EQ(c.ContientUnCarDeAvant(ChaineN(u"{}"), &at, from, limite), unCar != std::u16string::npos) << essai;
        if (unCar != std::u16string::npos) {
            ASSERT_EQ(at, unCar) << essai;
        }
    }
}

// The search for one of a few units gives find_first_of's answer, the
// eight units compared at once crossed anywhere, units beyond ASCII and
// with a needle's low byte (U+257B, U+2525) found as none.
TEST(Chaine, RechercheDeQuelquesUnitesCommeFindFirstOf) {
    std::mt19937 alea(11);
    const std::u16string alphabet = u"ab \u257B\u2525%{}\\";
    for (int essai = 0; essai < 3000; ++essai) {
        std::u16string t(alea() % 70, u'x');
        for (char16_t& u : t) u = alea() % 4 ? u'a' : alphabet[alea() % alphabet.size()];
        const size_t de = alea() % (t.size() + 1), limite = de + alea() % (t.size() - de + 1);
        size_t attendu = std::u16string_view(t).substr(0, limite).find_first_of(u"%{}\\", de);
        if (attendu == std::u16string::npos) attendu = limite;
        ASSERT_EQ(kvo::CherchePremierDe(t.data(), de, limite, u'%', u'{', u'}', u'\\'), attendu) << essai;
    }
}

TEST(Chaine, EditionsGardentLaLongueur) {
    ChaineN c(u"abcdef");
    c.MetsCarAIndex(L'X', 0);
    c.Remplace(3, 2, ChaineN(u"YZ"));
    EXPECT_EQ(c, ChaineN(u"XbcYZf"));
}

TEST(Attributs, CombinesParOuEtLusParPlages) {
    kvo::ChaineTemplateAvecAttributs<ChaineN> t(ChaineN(u"0123456789"));
    t.MetsAttribut(1, 4, 1);
    t.MetsAttribut(3, 4, 16);
    t.MetsAttribut(8, 0, 2);  // empty: nothing
    t.MetsAttribut(8, 5, 2);  // clipped to the text
    EXPECT_EQ(t.DonneAttribut(0), 0u);
    EXPECT_EQ(t.DonneAttribut(3), 17u);
    const std::vector<kvo::PlageAttribut> attendu = {{1, 3, 1}, {3, 5, 17}, {5, 7, 16}, {8, 10, 2}};
    EXPECT_EQ(t.DonnePlagesAttributs(), attendu);
    t.MetsAttribut(0, 10, 1);  // read, then written again: read anew
    EXPECT_EQ(t.DonneAttribut(0), 1u);
    EXPECT_EQ(t.DonneAttribut(3), 17u);
}

// Many overlapping spans, the same bit more than once, spans that touch:
// the runs and the per-unit reads agree with an OR per code unit.
TEST(Attributs, CommeUnOuParUnite) {
    std::mt19937 alea(11);
    for (int essai = 0; essai < 300; ++essai) {
        const size_t n = 1 + alea() % 80;
        kvo::ChaineTemplateAvecAttributs<ChaineN> t(ChaineN(std::u16string(n, u'x')));
        std::vector<unsigned> attendu(n, 0);
        for (int k = alea() % 12; k > 0; --k) {
            const size_t pos = alea() % (n + 2), len = alea() % 20;
            const unsigned bits = (alea() % 2 ? 1u : 0u) | (alea() % 3 ? 0u : 4u) | (alea() % 9 ? 0u : 1u << 31);
            t.MetsAttribut(pos, len, bits);
            for (size_t i = pos; i < std::min(n, pos + len); ++i) attendu[i] |= bits;
        }
        std::vector<kvo::PlageAttribut> plages;
        for (size_t i = 0; i < n;) {
            size_t j = i + 1;
            while (j < n && attendu[j] == attendu[i]) ++j;
            if (attendu[i] != 0) plages.push_back({i, j, attendu[i]});
            i = j;
        }
        ASSERT_EQ(t.DonnePlagesAttributs(), plages) << essai;
        for (size_t i = 0; i < n; ++i) ASSERT_EQ(t.DonneAttribut(i), attendu[i]) << essai << " at " << i;
    }
}

TEST(InfoUniCaractere, SeulsLesBlancsAscii) {
    for (unsigned c = 0; c < 0x10000; ++c) {
        const uint32_t d = kvo::gInfoUniCaractere[c].drapeaux;
        const bool blanc = (c >= 0x09 && c <= 0x0D) || c == 0x20;
        const bool saut = c == 0x0A || c == 0x0D;
        ASSERT_EQ((d & kvo::INFO_BLANC) != 0, blanc) << std::hex << c;
        ASSERT_EQ((d & kvo::INFO_SAUT_DE_LIGNE) != 0, saut) << std::hex << c;
    }
}

TEST(Utf8, DecodageStrict) {
    std::u16string s;
    size_t erreur = 99;
    EXPECT_TRUE(kvo::DecodeUtf8("\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80", s, &erreur));
    EXPECT_EQ(s, u"été \U0001F600");
    EXPECT_EQ(kvo::EncodeUtf8(s), "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80");
    struct Mauvais { const char* octets; size_t position; };
    const Mauvais mauvais[] = {
        {"ab\xE9" "cd", 2},          // Latin-1 é
        {"a\xC0\xAF", 1},            // overlong
        {"a\xED\xA0\x80", 1},        // encoded surrogate
        {"a\xF4\x90\x80\x80", 1},    // above U+10FFFF
        {"abc\xE2\x82", 3},          // cut short
        {"\x80", 0},                 // stray continuation
    };
    for (const auto& m : mauvais) {
        EXPECT_FALSE(kvo::DecodeUtf8(m.octets, s, &erreur)) << m.octets;
        EXPECT_EQ(erreur, m.position) << m.octets;
    }
    EXPECT_EQ(kvo::EncodeUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

}  // namespace
