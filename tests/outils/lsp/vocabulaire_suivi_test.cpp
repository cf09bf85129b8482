// The vocabulary of an open document kept from one edit to the next: after
// any edit it is what a vocabulary built afresh on the new text gives, and
// it is kept only where the edit cannot change it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../../aide/textes.h"
#include "outils/lsp/vocabulaire_suivi.h"
#include "outils/vocabulaire/lecture.h"

namespace {

using outils::VocabulaireDocument;

// The rows of the table below find their place by first occurrence, case included: "Fin de
// phrase." skips the earlier "la fin de phrase." only by its capital. A line added or reworded
// here can move an edit elsewhere. The last line has no line feed, so that replacing "Ligne
// trois." is an edit that reaches the very end of the text.
const char* const TEXTE =
    "\\documentclass{article}\n"
    "\\newcommand{\\marque}[1]{%\n"
    "  \\textbf{#1}%\n"
    "}\n"
    "\\newcommand\\note{\n"
    "  premiere ligne du corps\n"
    "  deuxieme ligne du corps\n"
    "  derniere ligne du corps}\n"
    "\\newacronym{cnrs}{CNRS}{Centre national}\n"
    "\\begin{document}\n"
    "Premier paragraphe de prose avec des mots simples.\n"
    "Deuxieme ligne sans rien de plus.\n"
    "Troisieme ligne tranquille, comme les autres.\n"
    "Quatrieme ligne toute simple.\n"
    "Cinquieme ligne avant les commandes.\n"
    "Une ligne avec \\inconnu{des mots ici} au milieu et \\gls{cnrs} aussi.\n"
    "Ligne de prose apres la commande.\n"
    "Encore une ligne de prose en 2024\n"
    "\\seul\n"
    "Ligne qui suit la commande seule.\n"
    "Une ligne sans rien.\n"
    "Ici \\seul et \\apres, puis \\seul et \\apres encore, avec \\gls{cnrs}.\n"
    "Ligne qui precede la fin de phrase.\n"
    "\n"
    "Fin de phrase.\n"
    "\n"
    "\\apres\n"
    "\n"
    "Le \\tiret{mots sur\n"
    "plusieurs lignes\n"
    "encore des mots\n"
    "et la fin} ici.\n"
    "\\begin{verbatim}\n"
    "ligne de code\n"
    "autre ligne de code\n"
    "encore du code\n"
    "\\end{verbatim}\n"
    "\\newcommand\\tard{plus tard}\n"
    "Avec \\marque{gras}, \\tard et \\verb|x{y| dans la ligne.\n"
    "\\end{document}\n"
    "Notes finales.\n"
    "Ligne deux.\n"
    "Ligne trois.";

// The rows by group, and those in force, in TOML.
std::pair<std::string, std::string> Ecrit(const VocabulaireDocument& v) {
    // Two streams, as the rows by group and the rows in force are compared apart: the same groups
    // could still give other rows in force.
    std::ostringstream groupes, enVigueur;
    v.Ecris(groupes);
    outils::EcrisVocabulaire(v.EnVigueur(), enVigueur);
    return {groupes.str(), enVigueur.str()};
}

// Takes any type with debut and fin, and turns the spans into pairs, which gtest can compare and
// print without an operator on the types themselves. Other fields are dropped here, so those that
// matter, such as masque, are compared by the caller.
template <class T>
std::vector<std::pair<size_t, size_t>> Etendues(const std::vector<T>& v) {
    std::vector<std::pair<size_t, size_t>> e;
    for (const T& x : v) e.emplace_back(x.debut, x.fin);
    return e;
}

// Compares what a vocabulary gives out: its rows as written, the definitions read, the code spans
// and positions found in the text, then the entries of Sigles. Offsets are compared as well as
// rows, since a kept vocabulary whose spans were not moved along with an edit would still write
// the same rows.
void ExpectMemes(const VocabulaireDocument& a, const VocabulaireDocument& b, const std::string& cas) {
    EXPECT_TRUE(Ecrit(a) == Ecrit(b)) << cas;  // thousands of lines: not printed
    EXPECT_EQ(Etendues(a.DefinitionsLues()), Etendues(b.DefinitionsLues())) << cas;
    const outils::CodeDuTexte &x = a.Code(), &y = b.Code();
    EXPECT_EQ(Etendues(x.enLigne), Etendues(y.enLigne)) << cas;
    // Bounded by both sizes, because the EXPECT above reports differing counts without stopping.
    for (size_t k = 0; k < x.enLigne.size() && k < y.enLigne.size(); ++k)
        EXPECT_EQ(x.enLigne[k].masque, y.enLigne[k].masque) << cas;
    EXPECT_EQ(x.arobases, y.arobases) << cas;
    EXPECT_EQ(Etendues(x.dollarsDoubles), Etendues(y.dollarsDoubles)) << cas;
    EXPECT_EQ(Etendues(x.listesDeCles), Etendues(y.listesDeCles)) << cas;
    EXPECT_EQ(Etendues(x.suitesDeSauts), Etendues(y.suitesDeSauts)) << cas;
    EXPECT_EQ(Etendues(x.masquees), Etendues(y.masquees)) << cas;
    EXPECT_EQ(Etendues(x.fichiers), Etendues(y.fichiers)) << cas;
    EXPECT_EQ(x.esperluettes, y.esperluettes) << cas;
    EXPECT_EQ(x.barresAvantAccolade, y.barresAvantAccolade) << cas;
    // ASSERT here, as the loop below indexes b by the size of a.
    ASSERT_EQ(a.Sigles().size(), b.Sigles().size()) << cas;
    for (size_t k = 0; k < a.Sigles().size(); ++k) {
        const outils::SigleEcrit &s = a.Sigles()[k], &t = b.Sigles()[k];
        // The four fields are tied into tuples of references, so one comparison covers them all
        // and copies nothing.
        EXPECT_EQ(std::tie(s.debut, s.fin, s.substitut, s.forme), std::tie(t.debut, t.fin, t.substitut, t.forme))
            << cas << ", entry " << k;
    }
}

TEST(VocabulaireSuivi, GivesWhatAFreshVocabularyGivesAndKeepsItOnlyWhereNoEditCanChangeIt) {
    // garde tells whether the vocabulary must be kept over the edit. A false is checked as
    // strictly as a true: keeping it where the row says false fails the test even if the result
    // happens to be right.
    struct Cas {
        const char* nom;
        const char* ancre;  // where the edit starts: the first occurrence
        size_t remplaces;   // code units replaced from there
        const char* texte;
        bool garde;
    };
    // Rows come in near pairs that differ in where the edit falls. A word put in at the start of
    // "Une ligne avec \inconnu" keeps the vocabulary, while replacing the 4 units of "avec", right
    // before the command, does not. Likewise a line of prose may change, but not next to a use on
    // the line before or after, even over a blank line.
    const Cas cas[] = {
        {"a word in a line of prose", "sans rien", 0, "encore ", true},
        {"a word at the start of a line with markup further on", "Une ligne avec", 0, "Voici ", true},
        {"the word right before the first markup of its line", "avec \\inconnu", 4, "chez", false},
        {"a line break added in prose", " comme les autres", 1, "\n", true},
        {"a line break taken out", "\nTroisieme", 1, " ", true},
        {"a word deleted in a line after one with uses within it", "de prose apres", 3, "", true},
        {"the start of a line after one a use ends", "Ligne qui precede", 0, "Puis ", false},
        {"a word deleted next to a use on the line after", "en 2024", 7, "tard", false},
        {"the line after a use on a line of its own", "Ligne qui suit", 5, "2025", false},
        {"the sentence before a use over a blank line ended otherwise", "Fin de phrase.", 14, "Fin de phrase", false},
        {"a line of a group of words over several lines", "encore des mots", 6, "encore, des", false},
        {"inside a definition's body", "deuxieme ligne", 8, "seconde", false},
        {"inside verbatim", "autre ligne", 5, "une", true},
        {"a backslash added", "sans rien", 0, "\\x ", false},
        {"a brace added", "sans rien", 0, "{", false},
        {"before the body's start", "\\begin{document}", 0, "mot ", false},
        {"at the very start of the text", "\\documentclass", 0, "Voici ", false},
        {"at the very end of the text", "Ligne trois.", 12, "Ligne trois et fin.", true},
    };
    const std::u16string texte = aide::U16(TEXTE);
    for (const Cas& c : cas) {
        const size_t debut = texte.find(aide::U16(c.ancre));
        // Without this check, a missing anchor would give npos, and replace would throw
        // out_of_range instead of naming the row.
        ASSERT_NE(debut, std::u16string::npos) << c.nom;
        // A copy, because texte is needed unchanged for the undo and for the rows that follow.
        std::u16string neuf = texte;
        neuf.replace(debut, c.remplaces, aide::U16(c.texte));
        // A new one for each row, so that no row depends on the state another left.
        lsp::VocabulaireSuivi suivi;
        ExpectMemes(suivi.Donne(texte, "doc.tex", nullptr, nullptr, nullptr), VocabulaireDocument(texte, "doc.tex", nullptr),
                    c.nom);
        // The first call had nothing to keep. This also shows that a true further down comes from
        // the edit and is not simply what Garde answers.
        EXPECT_FALSE(suivi.Garde()) << c.nom;
        // The edit, then the same one undone.
        for (const std::u16string* t : {&std::as_const(neuf), &texte}) {
            // The undo starts from the state left by the edit, so a kept vocabulary that was
            // shifted wrongly the first time is caught on the way back.
            ExpectMemes(suivi.Donne(*t, "doc.tex", nullptr, nullptr, nullptr), VocabulaireDocument(*t, "doc.tex", nullptr),
                        c.nom);
            // The same answer is expected both ways: taking out an added brace changes the markup
            // as much as adding it did.
            EXPECT_EQ(suivi.Garde(), c.garde) << c.nom;
        }
    }
}

// The text stays the same throughout and one argument changes at a time, so each fresh build can
// only be due to that argument.
TEST(VocabulaireSuivi, BuildsAfreshForAnotherDocumentOrOtherInheritedRows) {
    const std::u16string texte = aide::U16(TEXTE);
    // Both are left as constructed, with no rows added: going from a null pointer to one of these
    // is already enough to build afresh. They are declared before suivi and so outlive it.
    const Vocabulaire herite;
    const outils::Sigles sigles;
    lsp::VocabulaireSuivi suivi;
    suivi.Donne(texte, "doc.tex", nullptr, nullptr, nullptr);
    suivi.Donne(texte, "doc.tex", nullptr, nullptr, nullptr);
    // The same arguments twice: the second call keeps what the first built, which gives the later
    // refusals their meaning.
    EXPECT_TRUE(suivi.Garde());
    suivi.Donne(texte, "autre.tex", nullptr, nullptr, nullptr);
    EXPECT_FALSE(suivi.Garde());
    suivi.Donne(texte, "autre.tex", nullptr, &herite, nullptr);
    EXPECT_FALSE(suivi.Garde());
    suivi.Donne(texte, "autre.tex", nullptr, &herite, &sigles);
    EXPECT_FALSE(suivi.Garde());
    // The next call repeats the arguments of the last one, which would otherwise be kept as above,
    // so only Oublie can explain the fresh build.
    suivi.Oublie();
    suivi.Donne(texte, "autre.tex", nullptr, &herite, &sigles);
    EXPECT_FALSE(suivi.Garde());
}

}  // namespace
