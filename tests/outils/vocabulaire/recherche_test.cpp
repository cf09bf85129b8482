// The searches of the passes over code written as text: a unit found by
// its low byte only when the whole unit is that one, and comments told
// from escaped percent signs.
#include <gtest/gtest.h>

#include <string_view>

#include "vocabulaire/recherche.h"

namespace {

constexpr size_t NUL = std::u16string_view::npos;

TEST(Recherche, TrouveUnite) {
    const struct {
        std::u16string_view texte;
        size_t debut;
        char16_t unite;
        size_t attendu;
    } cas[] = {
        {u"ab\\c", 0, u'\\', 2},
        {u"ab\\c\\", 3, u'\\', 4},
        {u"ab\\c", 3, u'\\', NUL},
        {u"", 0, u'$', NUL},
        // Units whose bytes hold 0x5C or 0x24 without being `\` or `$`.
        {u"\u5C5C\u015C\\", 0, u'\\', 2},
        {u"\u2424\u0124$", 0, u'$', 2},
        {u"\u2424", 0, u'$', NUL},
        {u"x", 5, u'x', NUL},
    };
    for (const auto& c : cas) EXPECT_EQ(outils::TrouveUnite(c.texte, c.debut, c.unite), c.attendu) << c.debut;
}

TEST(Recherche, EstDansUnCommentaire) {
    const struct {
        std::u16string_view texte;
        size_t position;
        bool attendu;
    } cas[] = {
        {u"a % b", 4, true},
        {u"a \\% b", 5, false},
        {u"a \\\\% b", 6, true},
        {u"% x\nb", 4, false},
        {u"a\n% b", 4, true},
    };
    for (const auto& c : cas) EXPECT_EQ(outils::EstDansUnCommentaire(c.texte, c.position), c.attendu) << c.position;
}

}  // namespace
