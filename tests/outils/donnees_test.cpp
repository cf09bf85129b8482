// Tables of data written as lines: the columns of each line masked, only in
// a text that is such a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vocabulaire/donnees.h"

namespace {

// n lines of data, then the lines of autres.
std::u16string Table(int n, std::u16string_view autres = u"") {
    std::u16string s;
    for (int i = 0; i < n; ++i) s.append(u"mot").append(1, char16_t(u'a' + i)).append(u"      m.% note\n");
    return s.append(autres);
}

size_t Masquees(std::u16string_view source) {
    std::vector<outils::CodeDuTexte::Etendue> masquees;
    outils::MetsLesLignesDeDonnees(source, masquees);
    return masquees.size();
}

TEST(Donnees, LignesDUneTable) {
    const struct {
        const char* nom;
        std::u16string source;
        size_t masquees;
    } cas[] = {
        {"dix lignes", Table(10), 10},
        {"neuf ne suffisent pas", Table(9), 0},
        {"trois lignes de code sur quatre", Table(10, u"Une phrase.\nDeux.\nTrois.\n% commentaire\n\n"), 10},
        {"moins de trois sur quatre", Table(10, u"Une phrase.\nDeux.\nTrois.\nQuatre.\n"), 0},
        {"trois sur quatre tout du long", u"Une.\nDeux.\nTrois.\nQuatre.\n" + Table(30), 0},
        {"une seule espace n'est pas deux colonnes", Table(10, u"Code civil          C.civ.%\n"), 10},
        {"un blanc avant le %, un % echappe: pas des donnees",
         Table(10, u"mot      m. %\nmot      50\\%\nmot      m.\n"), 10},
    };
    for (const auto& c : cas) EXPECT_EQ(Masquees(c.source), c.masquees) << c.nom;
    // The columns, from the first to the `%`.
    std::vector<outils::CodeDuTexte::Etendue> masquees;
    outils::MetsLesLignesDeDonnees(Table(10), masquees);
    ASSERT_FALSE(masquees.empty());
    EXPECT_EQ(masquees[0].debut, 0u);
    EXPECT_EQ(masquees[0].fin, 12u);
}

}  // namespace
