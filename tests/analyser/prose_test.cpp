// The skip over prose: the sixteen-at-a-time classification agrees with the
// one-at-a-time rule for every code unit, at every lane, before whitespace
// and before anything else.
#include <gtest/gtest.h>

#include <string>

#include "analyser/prose.h"

TEST(Prose, UnitesPrisesParLeBalayage) {
    for (char16_t c : std::u16string(u"\\{$^_-`'<>~ \t\n\r\v\f")) EXPECT_TRUE(EstPris(c)) << int(c);
    for (char16_t c : std::u16string(u"aZ09.,;:!?}[]()/é\u00A0\u2014\u3000\uFEFF\u0007")) EXPECT_FALSE(EstPris(c)) << int(c);
    EXPECT_FALSE(ArreteLaProse(u' ', u'a'));
    EXPECT_TRUE(ArreteLaProse(u' ', u' '));
    EXPECT_TRUE(ArreteLaProse(u' ', u'\n'));
    EXPECT_TRUE(ArreteLaProse(u'\n', u'a'));
}

// The gate lists whitespace apart from the character table that the
// whitespace handler reads: they must agree on every code unit.
TEST(Prose, LesBlancsListesSontCeuxDeLaTableDesCaracteres) {
    for (unsigned u = 0; u < 0x10000; ++u) {
        const auto c = static_cast<char16_t>(u);
        ASSERT_EQ(EstBlancProse(c), BLANCS.find(c) != BLANCS.npos) << "unit " << u;
    }
}

#ifdef FILTRE_PROSE_SSE2
// Checks one sixteen-at-a-time form against the one-at-a-time rule.
void VerifieSeizeALaFois(unsigned (*arretsDeProse)(const char16_t*)) {
    // c at lane `voie`, then suivant; filler letters elsewhere.
    for (char16_t suivant : std::u16string(u"a \n\t\u0109\uFF20")) {
        for (unsigned u = 0; u < 0x10000; ++u) {
            const auto c = static_cast<char16_t>(u);
            for (unsigned voie : {0u, 7u, 8u, 15u}) {
                std::u16string d(17, u'x');
                d[voie] = c;
                d[voie + 1] = suivant;
                const bool attendu = ArreteLaProse(c, suivant);
                const unsigned arrets = arretsDeProse(d.data());
                ASSERT_EQ((arrets >> voie) & 1u, attendu ? 1u : 0u) << "unit " << u << " lane " << voie;
                // The follower is a lane of its own, or d[16] which is no lane.
                const unsigned autres = arrets & ~(1u << voie) & ~(1u << (voie + 1));
                ASSERT_EQ(autres, 0u) << "unit " << u << " lane " << voie;
                if (voie + 1 < 16) {
                    ASSERT_EQ((arrets >> (voie + 1)) & 1u, ArreteLaProse(suivant, u'x') ? 1u : 0u) << u;
                }
            }
        }
    }
}

TEST(Prose, SeizeALaFoisCommeUnAUn) { VerifieSeizeALaFois(ArretsDeProse16); }

#ifdef FILTRE_PROSE_SSSE3
TEST(Prose, SeizeALaFoisParTablesCommeUnAUn) {
    if (!ProseSsse3()) GTEST_SKIP() << "this processor has no SSSE3";
    VerifieSeizeALaFois(ArretsDeProse16Ssse3);
}
#endif
#endif
