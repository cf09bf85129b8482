// The searches eight code units at a time give what a plain search gives,
// wherever the unit stands against the blocks and the end of the text.
#include <gtest/gtest.h>

#include <string>

#include "vocabulaire/recherche.h"

namespace {

TEST(Recherche, CommeLaRechercheSimple) {
    // Texts of every length across two blocks and a tail; the units sought
    // at each position in turn, once alone and once with a second later on.
    for (size_t n = 0; n <= 27; ++n) {
        for (size_t p = 0; p <= n; ++p) {
            std::u16string s(n, u'a');
            if (p < n) s[p] = u'\\';
            if (p + 5 < n) s[p + 5] = u'%';
            const std::u16string_view v = s;
            for (size_t debut = 0; debut <= n + 1; ++debut) {
                SCOPED_TRACE(testing::Message() << "n=" << n << " p=" << p << " debut=" << debut);
                EXPECT_EQ(outils::TrouveUnite(v, debut, u'\\'), v.find(u'\\', debut));
                EXPECT_EQ(outils::TrouveUnite(v, debut, u'%'), v.find(u'%', debut));
                EXPECT_EQ(outils::TrouveUneDeDeux(v, debut, u'%', u'\\'), v.find_first_of(u"\\%", debut));
            }
        }
    }
}

TEST(Recherche, UnitesHorsAscii) {
    // Compared as whole 16-bit units: a unit that shares a byte with the one
    // sought is not it, in a block of eight as in the tail.
    const std::u16string s = u"\u5C00\u015C\u5C5C]\u00E9\u5C00\u015Cx" u"y\\\uFFFF\u015Czzzz";
    EXPECT_EQ(outils::TrouveUnite(s, 0, u'\\'), 9u);
    EXPECT_EQ(outils::TrouveUneDeDeux(s, 0, u'\uFFFF', u'%'), 10u);
    EXPECT_EQ(outils::TrouveUneDeDeux(s, 5, u'\u00E9', u'%'), std::u16string_view::npos);
    EXPECT_EQ(outils::TrouveUneDeDeux(s, 0, u'\u00E9', u'\\'), 4u);
    EXPECT_EQ(outils::TrouveUneDeDeux(s, 10, u'%', u'\\'), std::u16string_view::npos);
    EXPECT_EQ(outils::TrouveUneDeDeux(s.substr(0, 12), 5, u'%', u'\\'), 9u);  // in the tail
}

}  // namespace
