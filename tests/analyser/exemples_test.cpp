// The filter examples of tests/exemples/*.txt, one test each, and their reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../aide/exemples.h"
#include "../aide/vue.h"

namespace {

// An example to check, or a file that could not be read (erreur set).
struct Entree {
    // Becomes the last part of the gtest name, so it may hold only letters, digits and
    // underscores, and must be unique in the suite.
    std::string nom;
    // Left empty when erreur is set.
    aide::Exemple exemple;
    std::string erreur;
};

// gtest finds this by argument lookup and prints the name in its messages instead of the bytes of
// the struct.
void PrintTo(const Entree& entree, std::ostream* flux) { *flux << entree.nom; }

// Runs while gtest registers the tests, before one can fail, so a missing directory or a malformed
// file becomes an entry of its own whose test then fails with the message.
std::vector<Entree> LisToutesLesEntrees() {
    namespace fs = std::filesystem;
    std::vector<fs::path> fichiers;
    // With an error code, opening a missing directory gives an empty range instead of throwing;
    // the empty list of files is what reports it.
    std::error_code code;
    for (const auto& f : fs::directory_iterator(FILTRE_EXEMPLES_DIR, code))
        if (f.path().extension() == ".txt") fichiers.push_back(f.path());
    // The directory is listed in an unspecified order; sorting keeps the order of the tests
    // stable.
    std::sort(fichiers.begin(), fichiers.end());
    std::vector<Entree> entrees;
    if (fichiers.empty())
        entrees.push_back({"aucun_fichier", {}, std::string(FILTRE_EXEMPLES_DIR) + ": no *.txt file of examples"});
    for (const fs::path& f : fichiers) {
        const std::string base = aide::NomDeTest(f.stem().string());
        aide::Lecture lecture = aide::LisFichierDExemples(f.string());
        if (!lecture.erreur.empty()) entrees.push_back({base + "_illisible", {}, lecture.erreur});
        // The name is built before the example is moved from, since a braced list is evaluated
        // from left to right.
        for (aide::Exemple& e : lecture.exemples)
            entrees.push_back({base + "_" + aide::NomDeTest(e.titre), std::move(e), {}});
    }
    return entrees;
}

// Swaps the mask for the visible sign used in the example files. Both are one code unit, so
// positions and length do not change.
std::u16string VueDe(const aide::Texte& texte) {
    std::u16string vue(texte.Vue());
    std::replace(vue.begin(), vue.end(), static_cast<char16_t>(AnalyseurLatex::CAR_MASQUE), u'▪');
    return vue;
}

// The fixture holds no state. It hides aide::Exemple inside this namespace, so the example type
// must be written with its qualifier.
class Exemple : public testing::TestWithParam<Entree> {};

// The view, the styles and the length of the example's filtered source, each
// failure at the example's line in its file.
TEST_P(Exemple, Filtre) {
    const Entree& entree = GetParam();
    // Fatal, because an entry with an error has no example to filter.
    ASSERT_EQ(entree.erreur, "");
    const aide::Exemple& e = entree.exemple;
    const aide::Texte texte = aide::Filtre(e.source);
    const std::u16string vue = VueDe(texte);
    const std::string ou = "\"" + e.titre + "\", example at line " + std::to_string(e.ligne) + ":";
    // This check and the two after it are not fatal, so one run reports length, view and styles
    // together.
    if (texte.Longueur() != e.source.size())
        ADD_FAILURE_AT(e.fichier.c_str(), e.ligne)
            << ou << " length " << texte.Longueur() << " for " << e.source.size() << " code units of source";
    if (vue != e.vue)
        ADD_FAILURE_AT(e.fichier.c_str(), e.ligneVue)
            << ou << " view\n  expected:\n" << aide::Montre(e.vue) << "\n  actual:\n" << aide::Montre(vue);
    const std::string styles = aide::DonneVue(texte).styles;
    // An example with no style writes just "|", which the reader gives as an empty string; it
    // stands for one space per code unit of the source.
    const std::string attendus = e.styles.empty() ? std::string(e.source.size(), ' ') : e.styles;
    if (styles != attendus)
        ADD_FAILURE_AT(e.fichier.c_str(), e.ligneStyles)
            << ou << " styles\n  expected: " << attendus << "|\n  actual:   " << styles << "|\n  view:\n"
            << aide::Montre(vue);
}

INSTANTIATE_TEST_SUITE_P(Exemples, Exemple, testing::ValuesIn(LisToutesLesEntrees()),
                         [](const auto& info) { return info.param.nom; });

// The reader takes every field as written, with its line, and escapes only in
// an escaped example.
TEST(ExemplesLecture, ChampsEtLignes) {
    const std::string fichier =
        "# A comment.\n"
        "\n"
        "## commande\n"
        "\\emph{a} \\u{41}\n"
        ".\n"
        "▪▪▪▪▪▪a▪ \\u{41}\n"
        "      1        |\n"
        "## paragraphe\n"
        "\\section{A}\n"
        "\n"
        ".\n"
        "▪▪▪▪▪▪\n"
        "\n"
        "▪A▪ \n"  // a trailing space: the file is refused, then read with it taken off
        "|\n"
        "## vide\n"
        ".\n"
        "|\n"
        "## rares (\\u)\n"
        "a\\u{D}\\u{9}\\u{20}\n"
        "\\u{1F600}\\u{D800}\\u{7}\\\\u{5C}u{2E}\n"
        ".\n"
        "\\u{2E}\n"
        "|";
    const aide::Lecture lecture = aide::LisExemples(fichier, "f.txt");
    ASSERT_EQ(lecture.erreur, "f.txt:14: trailing space (editors strip them); write it \\u{20} in an escaped example");

    std::string corrige = fichier;
    const std::string espace = "▪A▪ \n";
    // Only the space goes, not the line, so the line numbers expected below still hold.
    corrige.replace(corrige.find(espace), espace.size(), "▪A▪\n");
    const aide::Lecture bonne = aide::LisExemples(corrige, "f.txt");
    ASSERT_EQ(bonne.erreur, "");
    ASSERT_EQ(bonne.exemples.size(), 4u);
    const aide::Exemple& a = bonne.exemples[0];
    EXPECT_EQ(a.fichier, "f.txt");
    EXPECT_EQ(a.titre, "commande");
    EXPECT_EQ(a.source, u"\\emph{a} \\u{41}");
    EXPECT_EQ(a.vue, u"▪▪▪▪▪▪a▪ \\u{41}");
    EXPECT_EQ(a.styles, "      1        ");
    EXPECT_EQ((std::vector<size_t>{a.ligne, a.ligneVue, a.ligneStyles}), (std::vector<size_t>{3, 6, 7}));
    const aide::Exemple& b = bonne.exemples[1];
    // Lines are joined by a line feed with none after the last, so the blank line before "."
    // leaves one line feed at the end.
    EXPECT_EQ(b.source, u"\\section{A}\n");
    // The view is 11 code units for a source of 12: the reader does not compare them, the Exemple
    // test does.
    EXPECT_EQ(b.vue, u"▪▪▪▪▪▪\n\n▪A▪");
    EXPECT_EQ(b.styles, "");
    EXPECT_EQ((std::vector<size_t>{b.ligne, b.ligneVue, b.ligneStyles}), (std::vector<size_t>{8, 12, 15}));
    EXPECT_EQ(bonne.exemples[2].source, u"");
    EXPECT_EQ(bonne.exemples[2].vue, u"");
    const aide::Exemple& d = bonne.exemples[3];
    EXPECT_EQ(d.titre, "rares");
    EXPECT_EQ(d.source, std::u16string(u"a\r\t \n\U0001F600") + char16_t(0xD800) + u"\a\\\\u{2E}");
    EXPECT_EQ(d.vue, u".");
    // Montre escapes the carriage return, the tab, the lone surrogate and the control character,
    // but leaves line feeds, spaces and the emoji readable.
    EXPECT_EQ(aide::Montre(d.source), "a\\u{D}\\u{9} \n\U0001F600\\u{D800}\\u{7}\\\\u{2E}");
}

struct Malforme {
    const char* nom;
    const char* octets;
    // Starts with the line number, so each row checks where the fault is reported as well as its
    // wording.
    const char* erreur;  // the message expected, after "f.txt:"
};

void PrintTo(const Malforme& cas, std::ostream* flux) { *flux << cas.nom; }

// Each fault of form stops the file at its line: no example of the file is
// kept, so none is skipped unseen.
const Malforme MALFORMES[] = {
    {"ligne hors exemple", "## a\nx\n.\nx\n|\nx\n", "6: expected a title line"},
    {"titre colle", "##a\n", "1: expected a title line"},
    {"source sans fin", "## a\nx\n",
     "3: the file ends before the \".\" line that ends the source of the example at line 1"},
    {"vue sans styles", "## a\nx\n.\nx\n", "5: the file ends before the style line"},
    {"titre dans la vue", "## a\nx\n.\nx\n## b\nx\n.\nx\n|\n",
     "5: a title line before the style line, ending in '|', of the example at line 1"},
    {"titre dans la source", "## a\nx\n## b\n", "3: a title line before the \".\" line"},
    {"fins de ligne crlf", "## a\r\nx\r\n.\r\nx\r\n|\r\n", "1: carriage return (CRLF line ends?)"},
    {"tabulation", "## a\na\tb\n.\na b\n|\n", "2: tab;"},
    {"espace final", "## a\na \n.\na \n|\n", "2: trailing space"},
    {"caractere de commande", "## a\na\ab\n.\na▪b\n|\n", "2: control character"},
    {"pas utf8", "## a\n\xC3\x28\n.\nx\n|\n", "2: not UTF-8"},
    {"echappement ouvert", "## a (\\u)\n\\u{41\n.\nA\n|\n", "2: \"\\u{\" that is not an escape"},
    {"echappement vide", "## a (\\u)\nx\n.\n\\u{}\n|\n", "4: \"\\u{\" that is not an escape"},
    {"echappement trop grand", "## a (\\u)\n\\u{110000}\n.\nx\n|\n", "2: \"\\u{\" that is not an escape"},
    {"styles trop courts", "## a\nabc\n.\nabc\n  |\n", "5: 2 styles for 3 code units of source"},
    {"style inconnu", "## a\nab\n.\nab\nw |\n", "5: style 'w' is not one of"},
    {"titres de meme nom", "## a b\nx\n.\nx\n|\n## a-b\nx\n.\nx\n|\n",
     "6: title \"a-b\" reads as the name of an example before"},
    {"titre vide", "##  (\\u)\nx\n.\nx\n|\n", "1: empty title"},
};

class ExemplesMalformes : public testing::TestWithParam<Malforme> {};

TEST_P(ExemplesMalformes, ErreurALaLigne) {
    const aide::Lecture lecture = aide::LisExemples(GetParam().octets, "f.txt");
    // Holds even when a good example comes before the fault, as in the row of the two titles with
    // the same name.
    EXPECT_TRUE(lecture.exemples.empty());
    // A search limited to position 0 is a prefix test, so a row may give just the start of the
    // message.
    EXPECT_EQ(lecture.erreur.rfind(std::string("f.txt:") + GetParam().erreur, 0), 0u) << lecture.erreur;
}

// The row names contain spaces, which gtest refuses in a test name, so they go through NomDeTest.
INSTANTIATE_TEST_SUITE_P(Cas, ExemplesMalformes, testing::ValuesIn(MALFORMES),
                         [](const auto& info) { return aide::NomDeTest(info.param.nom); });

}  // namespace
