// The languages of an open document kept from one edit to the next: after
// any edit they are those its whole text gives, read again only when the
// edit changed more than prose.
#include <gtest/gtest.h>

#include <string>

#include "../../aide/textes.h"
#include "outils/lsp/langues.h"
#include "outils/projet.h"

namespace {

using aide::U16;
using verification::LanguesDuTexte;

// As the server filters it: with the vocabulary.
std::u16string Filtre(const std::u16string& source) {
    // The filter works on texte, a local object, so source stays as it was and the caller can pass
    // both the raw and the filtered text to Lis.
    AnalyseurLatex::Texte texte{kvo::ChaineN(source)};
    outils::CommentairesMagiques directives;
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function that
    // returns a string does not allow.
    EXPECT_TRUE(outils::FiltreAvecVocabulaire(texte, "doc.tex", {}, nullptr, 1, directives));
    return std::u16string(texte.Vue());
}

// The differing sizes of the regions end this helper before the loop, which indexes b by the size
// of a. The return leaves this function only: the calling test goes on to its next check.
void ExpectMemes(const LanguesDuTexte& a, const LanguesDuTexte& b, const std::string& cas) {
    EXPECT_EQ(a.declaree, b.declaree) << cas;
    EXPECT_EQ(a.espacement.ponctuation, b.espacement.ponctuation) << cas;
    EXPECT_EQ(a.espacement.guillemets, b.espacement.guillemets) << cas;
    ASSERT_EQ(a.regions.size(), b.regions.size()) << cas;
    for (size_t i = 0; i < a.regions.size(); ++i) {
        EXPECT_EQ(a.regions[i].debut, b.regions[i].debut) << cas << ", stretch " << i;
        EXPECT_EQ(a.regions[i].fin, b.regions[i].fin) << cas << ", stretch " << i;
        EXPECT_EQ(a.regions[i].langue, b.regions[i].langue) << cas << ", stretch " << i;
    }
}

// One LanguesSuivies and one text go through the whole table, each edit applied on top of the ones
// before, so a wrong state kept after one edit can show up at a later one.
TEST(LanguesSuivies, AfterEachEditTheLanguagesOfTheWholeText) {
    struct Edition {
        const char* nom;
        const char* avant;  // the edit is before the first occurrence of this
        size_t efface;      // units erased from there
        const char* insere;
        int relues;  // whether the whole text is read again: 0, 1, or -1 when either will do
    };
    // The order of the rows matters, since some look for text an earlier row put in. "short " goes
    // in before "quotation in", then "oh " before "a short quotation", and only then does
    // "english}{oh" exist; replacing its 7 units of "english" by "german" makes the "{german}" the
    // next but one looks for.
    const Edition editions[] = {
        {"a word in French prose", "paragraphe en", 0, "long ", 0},
        {"a word in a quotation", "quotation in", 0, "short ", 0},
        {"a word erased in an environment", "in English.", 3, "", 0},
        {"a word at the start of a line", "Une seconde", 0, "Voici ", 0},
        {"a word after a switch", "Some words", 4, "Other", 0},
        {"at the start of a quotation", "a short quotation", 0, "oh ", -1},
        {"the main language", "english,french", 14, "french,english", 1},
        {"the quotation's language", "english}{oh", 7, "german", 1},
        {"the environment's language", "english}\nA", 7, "ngerman", 1},
        {"a command name made longer", "{german}", 0, "x", 1},
        {"the blank after a switch taken out", " Other", 1, "", 1},
        {"a group closed earlier", " words.}", 0, "}", 1},
        {"a line break", "Et la suite", 0, "\n", 1},
        {"French spacing turned off", "Et la suite", 0, "\\NoAutoSpacing ", 1},
        {"the opening quotation mark changed", "og=", 4, "og=<", 1},
    };
    std::u16string texte = U16(
        "\\documentclass{article}\n\\usepackage[english,french]{babel}\n\\frenchsetup{og=«, fg=»}\n"
        "\\begin{document}\nUn paragraphe en français, avec \\foreignlanguage{english}{a quotation in English} "
        "au milieu.\nUne seconde ligne.\n\n\\begin{otherlanguage}{english}\nA paragraph in English.\n\\end{otherlanguage}\n\n"
        "{\\selectlanguage{english} Some words.} Et la suite.\n\\end{document}\n");
    lsp::LanguesSuivies suivies;
    ExpectMemes(suivies.Lis(texte, Filtre(texte)), verification::LisLanguesDuTexte(texte), "opened");
    // Nothing is kept before the first call, so it has to read the whole text.
    EXPECT_TRUE(suivies.Relues());
    for (const Edition& e : editions) {
        const size_t ou = texte.find(U16(e.avant));
        // Stops the whole test: without this edit, the rows that build on it would look for text
        // that is not there.
        ASSERT_NE(ou, std::u16string::npos) << e.nom;
        texte.replace(ou, e.efface, U16(e.insere));
        // The reference, read from the edited text alone with nothing kept.
        const LanguesDuTexte entieres = verification::LisLanguesDuTexte(texte);
        ExpectMemes(suivies.Lis(texte, Filtre(texte)), entieres, e.nom);
        // With -1 only the languages are checked, not the way they were obtained.
        if (e.relues >= 0) {
            EXPECT_EQ(suivies.Relues(), e.relues == 1) << e.nom;
        }
    }
}

}  // namespace
