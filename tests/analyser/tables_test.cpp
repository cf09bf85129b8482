// Lint of the built-in vocabulary tables: their contents, and the order and length rules their handlers rely on.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analyser/analyseur.h"

namespace {

using std::u16string_view;

// A UTF-16 string as printable ASCII for comparisons and failure messages.
// The backslash is doubled and every code unit outside printable ASCII is
// written \uXXXX, so two different strings never read alike.
std::string Lisible(u16string_view s) {
    // The text is built unit by unit, without decoding: a character outside the basic plane comes
    // out as two escapes, one per surrogate, and a lone surrogate is printed like any other unit
    // instead of failing.
    std::string r;
    for (char16_t c : s) {
        if (c == u'\\') {
            r += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            // The test above leaves 0x20 to 0x7E here, so the narrowing to char loses nothing.
            r += static_cast<char>(c);
        } else {
            // A code unit is at most 0xFFFF, so the escape takes a backslash, a u, four
            // hexadecimal digits and the terminator: 7 bytes of the 8.
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
            r += code;
        }
    }
    return r;
}
// Lets a table's own string and an expected view go through the same conversion, so that both
// sides of a comparison are written alike.
std::string Lisible(const ChaineN& s) { return Lisible(s.Vue()); }

// Spelt out as ranges because std::isalpha depends on the locale and is undefined for values that
// do not fit an unsigned char, which a UTF-16 unit may well be. Accented letters are refused.
bool EstLettreAscii(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Tells whether s is made of ASCII letters and nothing else. A star, a digit, a brace or a
// backslash makes it fail, so "align*" is not a name in this sense.
bool EstUnNom(u16string_view s) {
    // Without this line the loop would have nothing to reject and an empty key would pass for a
    // name.
    if (s.empty()) return false;
    for (char16_t c : s) {
        if (!EstLettreAscii(c)) return false;
    }
    return true;
}

// Every ordered pair (i, j), i != j, where the source of row i is a prefix of
// the source of row j.
std::set<std::pair<size_t, size_t>> PrefixesEntreSources(std::span<const Analyseur::ConversionDirecte> lignes) {
    // The pairs are kept in an ordered set, so the callers can compare the whole relation with an
    // expected set, whatever order the loops find the pairs in.
    std::set<std::pair<size_t, size_t>> paires;
    for (size_t i = 0; i < lignes.size(); ++i) {
        for (size_t j = 0; j < lignes.size(); ++j) {
            // A string is a prefix of itself, hence i != j. Two rows with the same source are
            // prefixes of each other and give both (i, j) and (j, i), so a duplicated source also
            // shows up as unexpected pairs.
            if (i != j && lignes[j].source.Vue().starts_with(lignes[i].source.Vue())) paires.insert({i, j});
        }
    }
    return paires;
}

// ---------------------------------------------------------------------------
// Sizes. Each table is sized by its own rows; the number of rows is checked
// where the table is compared, row by row, with a list typed apart from it.
// A row with an empty key would match everywhere or nowhere, and a row left
// out of the initialiser of a fixed-size array would be an empty default row.

template <class Table, class Cle>
size_t LignesVides(const Table& table, Cle cle) {
    // Counts the rows whose key is empty. The key is passed as a pointer to member, so one
    // function serves tables whose rows are of different types and name their key differently.
    size_t n = 0;
    for (const auto& ligne : table) {
        if ((ligne.*cle).Longueur() == 0) ++n;
    }
    return n;
}

// The symbol table is not among these because it is a map and not a list of rows; its empty key is
// ruled out further down, where each key has to be a name or one of the two cedillas.
TEST(Tables, AucuneLigneALaCleVide) {
    EXPECT_EQ(LignesVides(Analyseur::COMMANDES, &Analyseur::Commande::nom), 0u);
    EXPECT_EQ(LignesVides(Analyseur::BALISES_ENVIRONNEMENTS, &Analyseur::Balise::ouvrant), 0u);
    EXPECT_EQ(LignesVides(Analyseur::BALISES_MATHS, &Analyseur::Balise::ouvrant), 0u);
    EXPECT_EQ(LignesVides(Analyseur::CONVERSIONS_DIRECTES, &Analyseur::ConversionDirecte::source), 0u);
    EXPECT_EQ(LignesVides(Analyseur::AUTRES_CONVERSIONS, &Analyseur::ConversionDirecte::source), 0u);
}

// ---------------------------------------------------------------------------
// Commands.

// Typed apart from the table, so that a row changed by mistake is caught.
constexpr u16string_view NOMS_COMMANDES[] = {
    u"part", u"chapter", u"section", u"subsection", u"subsubsection", u"paragraph", u"subparagraph",
    u"footnote", u"marginnote", u"footnotetext", u"item", u"itemize", u"cite", u"citet", u"citep",
    u"citeauthor", u"citeyear", u"citeapos", u"text", u"textnormal", u"emph", u"textup", u"textit", u"textsc",
    u"textbf", u"textmd", u"textrm", u"textsf", u"texttt", u"textsl", u"textlf", u"uppercase", u"it", u"em",
    u"sl", u"bf", u"tt", u"normalfont", u"rmfamily", u"sffamily", u"ttfamily", u"upshape", u"itshape",
    u"slshape", u"scshape", u"bfseries", u"mdseries", u"lfseries", u"tiny", u"small", u"normalsize", u"large",
    u"Large", u"LARGE", u"huge", u"Huge", u"scriptsize", u"footnotesize", u"mathnormal", u"mathrm", u"mathit",
    u"mathbf", u"mathsf", u"mathtt", u"mathfrak", u"mathcal", u"mathbb", u"mathscr", u"textsuperscript",
    u"textsubscript", u"caption", u"href", u"title", u"shorttitle", u"author", u"shortauthor", u"date",
    u"url", u"thanks", u"comment", u"rcomment", u"ubcomment", u"ubcommentinline", u"ubcommentmultiline",
    u"mbox", u"quote", u"bsc", u"shortstack", u"species", u"lettrine", u"opening", u"closing", u"encl",
    u"address", u"ps", u"frametitle", u"framesubtitle", u"subtitle", u"subject", u"institute", u"firstname",
    u"familyname", u"mobile", u"phone", u"fax", u"email", u"homepage", u"extrainfo", u"ecvfootnote",
    u"ecvname", u"ecvaddress", u"ecvtelephone", u"ecvfax", u"ecvemail", u"ecvnationality", u"ecvdateofbirth",
    u"ecvgender", u"ecvitem", u"ecvsection", u"ecvmothertongue", u"ecvlanguageheader", u"ecvlanguage",
    u"ecvlastlanguage", u"textcolor", u"colorbox", u"fcolorbox",
};

TEST(TablesCommandes, LesNomsSontCeuxAttendusDansLOrdre) {
    // The sizes are asserted before the loop, which indexes the table by the length of the
    // expected list: with a shorter table it would read past the end. Equal sizes also mean that
    // no row of the table goes without a comparison.
    ASSERT_EQ(Analyseur::COMMANDES.size(), std::size(NOMS_COMMANDES));
    for (size_t i = 0; i < std::size(NOMS_COMMANDES); ++i) {
        // Both sides go through Lisible so that a failure prints the two names in readable form,
        // with the row number to find them by.
        EXPECT_EQ(Lisible(Analyseur::COMMANDES[i].nom), Lisible(NOMS_COMMANDES[i])) << "row " << i;
    }
}

// The list above fixes the names but would accept a bad one copied into both places; this test
// checks the form of the names themselves.
TEST(TablesCommandes, ChaqueNomEstUneSuiteDeLettresAsciiSansDoublon) {
    std::set<std::u16string> vus;
    for (const Analyseur::Commande& ligne : Analyseur::COMMANDES) {
        EXPECT_TRUE(EstUnNom(ligne.nom.Vue())) << Lisible(ligne.nom);
        // insert gives false in second when the name is already in the set, so the message comes
        // at the later of the two rows.
        EXPECT_TRUE(vus.insert(ligne.nom.Unites()).second) << "twice: " << Lisible(ligne.nom);
    }
}

// What a command does beyond keeping its arguments visible. A name absent from the list below is
// expected to have zero in both fields, so the list must hold each exception and no ordinary
// command.
struct DrapeauxAttendus {
    u16string_view nom;
    // A combination of CMD_ bits, or 0 when the row has a style and nothing else.
    uint32_t drapeaux;
    // The STYLE_ value the command gives, or 0 for none. In the list below each row sets either
    // this or the flags, not both.
    uint32_t style;
};

// The only rows that do something besides keeping their arguments visible.
constexpr DrapeauxAttendus DRAPEAUX_COMMANDES[] = {
    {u"part",          Analyseur::CMD_PARAGRAPHE, 0},
    {u"chapter",       Analyseur::CMD_PARAGRAPHE, 0},
    {u"section",       Analyseur::CMD_PARAGRAPHE, 0},
    {u"subsection",    Analyseur::CMD_PARAGRAPHE, 0},
    {u"subsubsection", Analyseur::CMD_PARAGRAPHE, 0},
    {u"paragraph",     Analyseur::CMD_PARAGRAPHE, 0},
    {u"subparagraph",  Analyseur::CMD_PARAGRAPHE, 0},
    {u"footnote",      Analyseur::CMD_PARAGRAPHE, 0},
    {u"marginnote",    Analyseur::CMD_PARAGRAPHE, 0},
    {u"footnotetext",  Analyseur::CMD_PARAGRAPHE, 0},
    {u"title",         Analyseur::CMD_PARAGRAPHE, 0},
    {u"shorttitle",    Analyseur::CMD_PARAGRAPHE, 0},
    {u"author",        Analyseur::CMD_PARAGRAPHE, 0},
    {u"shortauthor",   Analyseur::CMD_PARAGRAPHE, 0},
    {u"date",          Analyseur::CMD_PARAGRAPHE, 0},
    {u"thanks",        Analyseur::CMD_PARAGRAPHE, 0},
    {u"emph",          0, STYLE_ITALIQUE},
    {u"textit",        0, STYLE_ITALIQUE},
    {u"textsl",        0, STYLE_ITALIQUE},
    {u"it",            0, STYLE_ITALIQUE},
    {u"em",            0, STYLE_ITALIQUE},
    {u"sl",            0, STYLE_ITALIQUE},
    {u"itshape",       0, STYLE_ITALIQUE},
    {u"slshape",       0, STYLE_ITALIQUE},
    {u"textbf",        0, STYLE_GRAS},
    {u"bf",            0, STYLE_GRAS},
    {u"bfseries",      0, STYLE_GRAS},
    {u"cite",          0, STYLE_HORS_PROSE},
    {u"citet",         0, STYLE_HORS_PROSE},
    {u"citep",         0, STYLE_HORS_PROSE},
    {u"citeauthor",    0, STYLE_HORS_PROSE},
    {u"citeyear",      0, STYLE_HORS_PROSE},
    {u"citeapos",      0, STYLE_HORS_PROSE},
    {u"textcolor",     Analyseur::CMD_MASQUE_UN, 0},
    {u"colorbox",      Analyseur::CMD_MASQUE_UN, 0},
    {u"fcolorbox",     Analyseur::CMD_MASQUE_DEUX, 0},
};
// 16 names with a paragraph break, 8 italic, 3 bold, 6 citations and 3 colour commands make 36. A
// row added to or dropped from the list stops the build until this number is changed too.
static_assert(std::size(DRAPEAUX_COMMANDES) == 36);

// Works in both directions: a listed row must carry exactly its flags and style, and an unlisted
// one must carry none. A flag set on mbox, for example, would be compared with 0 and fail.
TEST(TablesCommandes, SeulesLesLignesAttenduesOntDesDrapeauxOuUnStyle) {
    size_t trouves = 0;
    for (const Analyseur::Commande& ligne : Analyseur::COMMANDES) {
        // These defaults are what an unlisted command is held to, so they must be reset for each
        // row; otherwise the values found for one command would be expected of the next.
        uint32_t drapeaux = 0;
        uint32_t style = 0;
        for (const DrapeauxAttendus& attendu : DRAPEAUX_COMMANDES) {
            if (ligne.nom.Vue() == attendu.nom) {
                drapeaux = attendu.drapeaux;
                style = attendu.style;
                // Counts matches between the two lists. Command names are checked to be unique in
                // the test before, so each expected name can add at most one.
                ++trouves;
            }
        }
        EXPECT_EQ(ligne.drapeaux, drapeaux) << Lisible(ligne.nom);
        EXPECT_EQ(ligne.style, style) << Lisible(ligne.nom);
    }
    // The loop walks the table and says nothing about an expected name that is not in it. If emph
    // were renamed in the table, 35 names would be found instead of 36 and this line would fail.
    EXPECT_EQ(trouves, std::size(DRAPEAUX_COMMANDES)) << "a flagged name is missing from the table";
}

TEST(TablesCommandes, UnNomAvecSautDeParagrapheEstAssezLongPourLePorter) {
    // The two line feeds of the break are written over the last two code
    // units of the masked name, which must hold them even without a star or
    // a space after it.
    for (const Analyseur::Commande& ligne : Analyseur::COMMANDES) {
        // The flag is tested as a bit, so a row that combines it with other flags is still
        // checked.
        if ((ligne.drapeaux & Analyseur::CMD_PARAGRAPHE) != 0) {
            // The shortest flagged names in the list above are part and date, with four letters
            // each, so two units remain before the break. A flagged name of a single letter would
            // fail here.
            EXPECT_GE(ligne.nom.Longueur(), 2u) << Lisible(ligne.nom);
        }
    }
}

// Compares the whole set of overlaps, so the test fails when a new name lands in both tables and
// also when item or mathbb leaves one of them.
TEST(TablesCommandes, SeulsItemEtMathbbSontAussiDesSymboles) {
    // A name that is also a symbol is converted first, so its row only serves
    // the starred form; any other overlap would silently disable a row.
    std::set<std::string> communs;
    for (const Analyseur::Commande& ligne : Analyseur::COMMANDES) {
        // Names are stored in readable form because the expected set is written as plain narrow
        // strings; for names of ASCII letters Lisible changes nothing.
        if (Analyseur::SYMBOLES.count(ligne.nom) != 0) communs.insert(Lisible(ligne.nom));
    }
    EXPECT_EQ(communs, (std::set<std::string>{"item", "mathbb"}));
}

// ---------------------------------------------------------------------------
// Delimited regions.

void VerifieOuvrants(std::span<const Analyseur::Balise> table, const char* nom) {
    // Checks one table of delimited regions against itself. When no opening begins another, at
    // most one row can match at a given place, and the order of the rows has no effect on which
    // region is recognised.
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_GT(table[i].ouvrant.Longueur(), 0u) << nom << " row " << i;
        // The search for an empty string succeeds at once, so a region with an empty closing would
        // have no contents at all.
        EXPECT_GT(table[i].fermant.Longueur(), 0u) << nom << " row " << i;
        // j starts from 0 and not from i + 1 because being a prefix is not symmetrical: each pair
        // has to be tried both ways round.
        for (size_t j = 0; j < table.size(); ++j) {
            if (i == j) continue;
            // The closing brace is what keeps starred names apart: \begin{align} and
            // \begin{align*} differ at their thirteenth unit, } against *. Were the brace left out
            // of the openings, \begin{align would begin the openings of align*, alignat and
            // alignat* as well.
            EXPECT_FALSE(table[j].ouvrant.Vue().starts_with(table[i].ouvrant.Vue()))
                << nom << ": " << Lisible(table[i].ouvrant) << " begins " << Lisible(table[j].ouvrant);
        }
    }
}

// Each table is checked within itself; an opening of one is not compared with those of the other.
TEST(TablesBalises, AucunOuvrantNEstVideNiPrefixeDUnAutre) {
    VerifieOuvrants(Analyseur::BALISES_ENVIRONNEMENTS, "BALISES_ENVIRONNEMENTS");
    VerifieOuvrants(Analyseur::BALISES_MATHS, "BALISES_MATHS");
}

// One environment, from which the test builds both delimiters. A star belongs to the name, so the
// starred form has a row of its own.
struct EnvironnementAttendu {
    u16string_view nom;
    // A combination of REGION_ bits. The math row is the one that has neither the mask nor the
    // paragraph break: its contents stay visible and are styled as outside prose, as in the
    // "environnement math" case of the region tests.
    uint32_t drapeaux;
};

// Typed apart from the table, so that a row changed by mistake is caught.
constexpr EnvironnementAttendu ENVIRONNEMENTS[] = {
    {u"equation",    Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"equation*",   Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"align",       Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"align*",      Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"alignat",     Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"alignat*",    Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"gather",      Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"gather*",     Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"eqnarray",    Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"eqnarray*",   Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"multline",    Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"multline*",   Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"flalign",     Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"flalign*",    Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"cases",       Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"cases*",      Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"dcases",      Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"dcases*",     Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"program",     Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"algorithm",   Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"algorithmic", Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"lstlisting",  Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"picture",     Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"tikzpicture", Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"displaymath", Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE},
    {u"math",        Analyseur::REGION_HORS_PROSE},
};

// The opening and the closing are derived from one name, so a row that opens on one environment
// and closes on another cannot pass, even if each half is well formed.
TEST(TablesBalises, LesEnvironnementsSOuvrentEtSeFermentSurLeurNom) {
    // Must stop the test when the sizes differ, since the loop below takes its bound from the
    // expected list and indexes the table with it.
    ASSERT_EQ(Analyseur::BALISES_ENVIRONNEMENTS.size(), std::size(ENVIRONNEMENTS));
    for (size_t i = 0; i < std::size(ENVIRONNEMENTS); ++i) {
        const Analyseur::Balise& ligne = Analyseur::BALISES_ENVIRONNEMENTS[i];
        const std::u16string nom(ENVIRONNEMENTS[i].nom);
        // For "align*" the two lines expect \begin{align*} and \end{align*}. The strings have to
        // match in full, so a missing brace or a stray space in a row also fails.
        EXPECT_EQ(Lisible(ligne.ouvrant), Lisible(u"\\begin{" + nom + u"}")) << "row " << i;
        EXPECT_EQ(Lisible(ligne.fermant), Lisible(u"\\end{" + nom + u"}")) << "row " << i;
        EXPECT_EQ(ligne.drapeaux, ENVIRONNEMENTS[i].drapeaux) << "row " << i;
    }
}

// These four regions are not named environments, so their delimiters are written out in full
// instead of being built from a name.
TEST(TablesBalises, MathsDollarEtCommentaire) {
    struct Cas {
        const char* ligne;
        // Points at the row under test, which lets the same loop cover rows that sit in a table
        // and the two regions that are objects of their own.
        const Analyseur::Balise* balise;
        u16string_view ouvrant;
        u16string_view fermant;
        uint32_t drapeaux;
    };
    // The comment region is the one row here with REGION_FERMANT_VISIBLE: its closing is the line
    // feed, which is not masked with the rest. The region tests show the effect, "% comment\nnext"
    // giving nine masks, then a space, then "next". The dollar opens and closes with the same
    // string.
    const Cas cas[] = {
        {"display maths", &Analyseur::BALISES_MATHS[0], u"\\[", u"\\]", Analyseur::REGION_MASQUEE},
        {"inline maths", &Analyseur::BALISES_MATHS[1], u"\\(", u"\\)", Analyseur::REGION_HORS_PROSE},
        {"dollar", &Analyseur::BALISE_DOLLAR, u"$", u"$", Analyseur::REGION_HORS_PROSE},
        {"comment", &Analyseur::BALISE_COMMENTAIRE, u"%", u"\n",
         Analyseur::REGION_MASQUEE | Analyseur::REGION_FERMANT_VISIBLE},
    };
    // The checks are not fatal and carry the label of the row, so one run reports each region that
    // differs.
    for (const Cas& c : cas) {
        EXPECT_EQ(Lisible(c.balise->ouvrant), Lisible(c.ouvrant)) << c.ligne;
        EXPECT_EQ(Lisible(c.balise->fermant), Lisible(c.fermant)) << c.ligne;
        EXPECT_EQ(c.balise->drapeaux, c.drapeaux) << c.ligne;
    }
}

// ---------------------------------------------------------------------------
// Direct conversions.

struct ConversionAttendue {
    u16string_view source;
    // What is shown in place of the source. It may be empty, as for \@ and \-, and then nothing of
    // the command stays visible.
    u16string_view cible;
};

// Compares one row with what is expected at that place; i is used for the message alone. The
// checks are not fatal, so a caller that loops over rows reports each wrong one in a single run.
void VerifieLigne(const Analyseur::ConversionDirecte& ligne, const ConversionAttendue& attendu, size_t i) {
    EXPECT_EQ(Lisible(ligne.source), Lisible(attendu.source)) << "row " << i;
    EXPECT_EQ(Lisible(ligne.cible), Lisible(attendu.cible)) << "row " << i;
}

// The rows in three lists, typed apart from the table, so that a row changed
// by mistake is caught: rows 0 to 13; the accented letters, bare from row 14
// and braced from row 42; the dotless i, bare and braced.
constexpr ConversionAttendue CARACTERES_SPECIAUX[] = {
    {u"\\^{}", u"^"}, {u"\\~{}", u"~"}, {u"\\@", u""},   {u"\\-/", u"-"}, {u"\\=/", u" = "},
    {u"\\#", u"#"},   {u"\\$", u"$"},   {u"\\%", u"%"},  {u"\\_", u"_"},  {u"\\{", u"{"},
    {u"\\}", u"}"},   {u"\\-", u""},    {u"\\/", u""},   {u"\\,", u"\u2009"},
};

// One accented letter, which stands for two rows of the table: the bare spelling and the braced
// one.
struct Accent {
    // The unit typed between the backslash and the letter, such as the ^ of \^o.
    char16_t accent;
    char16_t lettre;
    // The single precomposed code unit shown for both spellings; no combining accent is involved.
    char16_t montre;
};
// The order matters: entry k is expected at rows 14 + k and 42 + k, so an entry inserted here
// without its two rows in the table shifts the comparisons that follow it.
constexpr Accent ACCENTS[] = {
    {u'`', u'a', 0x00E0}, {u'^', u'a', 0x00E2}, {u'`', u'e', 0x00E8}, {u'^', u'e', 0x00EA},
    {u'\'', u'e', 0x00E9}, {u'"', u'e', 0x00EB}, {u'^', u'i', 0x00EE}, {u'"', u'i', 0x00EF},
    {u'^', u'o', 0x00F4}, {u'"', u'o', 0x00F6}, {u'`', u'u', 0x00F9}, {u'^', u'u', 0x00FB},
    {u'"', u'u', 0x00FC}, {u'`', u'A', 0x00C0}, {u'^', u'A', 0x00C2}, {u'`', u'E', 0x00C8},
    {u'^', u'E', 0x00CA}, {u'\'', u'E', 0x00C9}, {u'"', u'E', 0x00CB}, {u'^', u'I', 0x00CE},
    {u'"', u'I', 0x00CF}, {u'^', u'O', 0x00D4}, {u'"', u'O', 0x00D6}, {u'`', u'U', 0x00D9},
    {u'^', u'U', 0x00DB}, {u'"', u'U', 0x00DC},
};
// The row numbers rest on this count. The bare letters take rows 14 to 39, which leaves 40 and 41
// to the dotless i; the braced letters take 42 to 67, which leaves 68 and 69.
static_assert(std::size(ACCENTS) == 26);

// Each entry carries its own row number because the four rows are not next to one another: two
// close the bare letters and two close the braced ones. The sources hold a command within a
// command, \^\i or \^{\i}, which the plain letter pattern cannot build.
constexpr std::pair<size_t, ConversionAttendue> I_SANS_POINT[] = {
    {40, {u"\\^\\i", u"\u00EE"}},
    {41, {u"\\\"\\i", u"\u00EF"}},
    {68, {u"\\^{\\i}", u"\u00EE"}},
    {69, {u"\\\"{\\i}", u"\u00EF"}},
};

// 14 special characters, 2 x 26 accented letters and 4 dotless i make 70 rows, numbered 0 to 69.
// The three tests below compare just those rows, so without this count a row appended to the table
// would go unchecked.
TEST(TablesConversionsDirectes, AutantDeLignesQueDansLesListes) {
    EXPECT_EQ(Analyseur::CONVERSIONS_DIRECTES.size(),
              std::size(CARACTERES_SPECIAUX) + 2 * std::size(ACCENTS) + std::size(I_SANS_POINT));
}

TEST(TablesConversionsDirectes, CaracteresSpeciauxEtEspacements) {
    // This list starts at row 0 of the table, so the index in the list is also the row number.
    for (size_t i = 0; i < std::size(CARACTERES_SPECIAUX); ++i) {
        VerifieLigne(Analyseur::CONVERSIONS_DIRECTES[i], CARACTERES_SPECIAUX[i], i);
    }
}

// For k = 0 the accent is ` and the letter a: row 14 must read \`a and row 42 \`{a}, and both must
// give U+00E0.
TEST(TablesConversionsDirectes, LettresAccentueesNuesPuisEntreAccolades) {
    for (size_t k = 0; k < std::size(ACCENTS); ++k) {
        const Accent& a = ACCENTS[k];
        // A string of one unit. It is a named local because the expected conversion holds views:
        // the characters have to live until the comparison is done.
        const std::u16string montre(1, a.montre);
        const std::u16string nue{u'\\', a.accent, a.lettre};
        // The braced spelling takes five units and the bare one three; both give a single unit, so
        // they have room to spare.
        const std::u16string entreAccolades{u'\\', a.accent, u'{', a.lettre, u'}'};
        VerifieLigne(Analyseur::CONVERSIONS_DIRECTES[14 + k], {nue, montre}, 14 + k);
        VerifieLigne(Analyseur::CONVERSIONS_DIRECTES[42 + k], {entreAccolades, montre}, 42 + k);
    }
}

TEST(TablesConversionsDirectes, IsansPoint) {
    // The row number comes from the list itself, not from the position of the entry in it.
    for (const auto& [i, attendu] : I_SANS_POINT) VerifieLigne(Analyseur::CONVERSIONS_DIRECTES[i], attendu, i);
}

// Checks rules that hold for each row whatever its contents, so it still has something to say
// about a row changed both in the table and in the expected lists.
TEST(TablesConversionsDirectes, SourcesDebutantParUnBackslashEtCiblesQuiTiennent) {
    for (size_t i = 0; i < Analyseur::CONVERSIONS_DIRECTES.size(); ++i) {
        const Analyseur::ConversionDirecte& ligne = Analyseur::CONVERSIONS_DIRECTES[i];
        // A source must have something after its backslash: a lone backslash would match the start
        // of each command. The check is fatal because the next line reads the first unit.
        ASSERT_GT(ligne.source.Longueur(), 1u) << "row " << i;
        EXPECT_EQ(ligne.source[0], L'\\') << "row " << i << ": " << Lisible(ligne.source);
        // The filtered text keeps the length of the source text, so a target has to fit in the
        // place of what it replaces. The row \=/ is at the limit: three units, replaced by " = ",
        // also three.
        EXPECT_LE(ligne.cible.Longueur(), ligne.source.Longueur()) << "row " << i << ": " << Lisible(ligne.source);
    }
}

// Rows are tried in order. On the text \-/ row 3 gives a hyphen; were row 11 reached first, it
// would take \- alone, show nothing for it and leave the slash in the text.
TEST(TablesConversionsDirectes, SeulBackslashTiretPrefixeUneAutreSourceEtVientApres) {
    // \- (row 11) begins \-/ (row 3): tried first, it would hide it.
    const std::set<std::pair<size_t, size_t>> attendues{{11, 3}};
    // The whole relation is compared, so any new source that begins another, or that repeats one,
    // fails here until its place in the order has been thought through.
    EXPECT_EQ(PrefixesEntreSources(Analyseur::CONVERSIONS_DIRECTES), attendues);
}

// ---------------------------------------------------------------------------
// Typographic conversions.

TEST(TablesAutresConversions, LignesDansLOrdreDEssai) {
    // The position in this list is part of what is checked. On "---" row 0 gives one em dash; with
    // "--" placed before it, the same text would give an en dash followed by a hyphen.
    const ConversionAttendue attendues[] = {
        {u"---", u"\u2014"}, {u"--", u"\u2013"}, {u"``", u"\u201C"}, {u"''", u"\u201D"}, {u"`", u"\u2018"},
        {u"'", u"\u2019"},   {u"<<", u"\u00AB"}, {u">>", u"\u00BB"}, {u"~", u"\u00A0"},
    };
    // Stops the test before the loop if the sizes differ, and ensures that an added row cannot go
    // unnoticed.
    ASSERT_EQ(Analyseur::AUTRES_CONVERSIONS.size(), std::size(attendues));
    for (size_t i = 0; i < std::size(attendues); ++i) {
        VerifieLigne(Analyseur::AUTRES_CONVERSIONS[i], attendues[i], i);
    }
}

// Unlike the test above, which fixes the rows one by one, this one states the rule that any new
// order has to respect.
TEST(TablesAutresConversions, UneSourceLonguePrecedeLaCourteQuiLaCommence) {
    // Every prefix relation runs from a later, shorter row to an earlier one.
    const std::set<std::pair<size_t, size_t>> attendues{{1, 0}, {4, 2}, {5, 3}};
    EXPECT_EQ(PrefixesEntreSources(Analyseur::AUTRES_CONVERSIONS), attendues);
}

TEST(TablesAutresConversions, CiblesDUneSeuleUnite) {
    for (size_t i = 0; i < Analyseur::AUTRES_CONVERSIONS.size(); ++i) {
        const Analyseur::ConversionDirecte& ligne = Analyseur::AUTRES_CONVERSIONS[i];
        // With a target of exactly one unit, even the one-unit sources `, ' and ~ can be replaced
        // where they stand without changing the length of the text.
        EXPECT_EQ(ligne.cible.Longueur(), 1u) << "row " << i;
        EXPECT_LE(ligne.cible.Longueur(), ligne.source.Longueur()) << "row " << i;
    }
}

// Ties the list of starting characters to the table. The gate test in the symbol tests ties
// EstOuvreurDeConversion to the same list, so together they make sure that no row of the table has
// a first unit the gate would pass over.
TEST(TablesAutresConversions, LesCaracteresDeDepartSontLesPremieresUnitesDesSources) {
    std::u16string premieres;
    for (const Analyseur::ConversionDirecte& ligne : Analyseur::AUTRES_CONVERSIONS) {
        // Fatal, because the next line reads the first unit of the source.
        ASSERT_GT(ligne.source.Longueur(), 0u);
        const char16_t c = ligne.source.Vue()[0];
        // Keeps the first occurrence of each unit: --- and -- give one hyphen, `` and ` one
        // backquote. The nine rows come down to six units.
        if (premieres.find(c) == std::u16string::npos) premieres += c;
    }
    const u16string_view cars = Analyseur::CARS_AUTRES_CONVERSIONS.Vue();
    // Compared as sets, so the order of the characters in the list plays no part here.
    EXPECT_EQ(std::set<char16_t>(cars.begin(), cars.end()), std::set<char16_t>(premieres.begin(), premieres.end()));
    // A set drops repeats, so the line above would accept a character listed twice; the lengths
    // tell the difference.
    EXPECT_EQ(cars.size(), premieres.size()) << "a code unit is listed twice";
    // Also fixes the exact contents and order, so a change made consistently to both the table and
    // the list is still noticed.
    EXPECT_EQ(Lisible(cars), Lisible(u"-`'<>~"));
}

// ---------------------------------------------------------------------------
// Symbols.

TEST(TablesSymboles, ValeursNonVidesEtPasPlusLonguesQueLeurCle) {
    // Walks the map itself, so an entry added to it is covered without a change to this test.
    for (const auto& [cle, valeur] : Analyseur::SYMBOLES) {
        EXPECT_GT(valeur.Longueur(), 0u) << Lisible(cle);
        // The value is written at the end of the command's span and the rest is masked. \alpha has
        // six units, so five masks precede its one-unit value. The tight case is a value as long
        // as its key, such as og or LaTeX: only the backslash is left to mask.
        EXPECT_LE(valeur.Longueur(), cle.Longueur()) << Lisible(cle);
    }
}

TEST(TablesSymboles, ClesEnLettresAsciiSaufLesDeuxCedilles) {
    for (const auto& [cle, valeur] : Analyseur::SYMBOLES) {
        // These two keys hold their argument, braces included, so they cannot pass for names of
        // letters and are looked up by themselves after the loop.
        if (cle.Vue() == u"c{c}" || cle.Vue() == u"c{C}") continue;
        // Also rules out an empty key, which EstUnNom refuses.
        EXPECT_TRUE(EstUnNom(cle.Vue())) << Lisible(cle);
    }
    // The loop skips the cedillas when it meets them and would not notice their absence, so their
    // presence is checked here and on the next line.
    EXPECT_EQ(Analyseur::SYMBOLES.count(ChaineN(u"c{c}")), 1u);
    EXPECT_EQ(Analyseur::SYMBOLES.count(ChaineN(u"c{C}")), 1u);
}

// A short selection that overlaps the full list further down. It leans towards pairs that are
// easily swapped, such as epsilon and varepsilon or phi and varphi, and towards values of more
// than one unit.
TEST(TablesSymboles, Echantillon) {
    struct Cas {
        u16string_view cle;
        // The expected value unit by unit, as numbers or characters, so that its length can be
        // read directly: setminus has two units, ldots three.
        std::vector<char16_t> unites;
    };
    // Several keys may share a value: ne and neq both give U+2260, implies and Longrightarrow both
    // U+27F9. The table is therefore not reversible, and nothing should look for a key by its
    // value.
    const Cas cas[] = {
        {u"alpha", {0x03B1}},
        {u"Alpha", {0x0391}},
        {u"epsilon", {0x03F5}},
        {u"varepsilon", {0x03B5}},
        {u"phi", {0x03D5}},
        {u"varphi", {0x03C6}},
        {u"varsigma", {0x03C2}},
        {u"leqslant", {0x2A7D}},
        {u"nleqslant", {0x2A87}},
        {u"ll", {0x226A}},
        {u"lll", {0x22D8}},
        {u"ne", {0x2260}},
        {u"neq", {0x2260}},
        {u"setminus", {0x2216, 0x2216}},
        {u"implies", {0x27F9}},
        {u"Longrightarrow", {0x27F9}},
        {u"O", {0x2205}},
        {u"infty", {0x221E}},
        {u"og", {0x00AB, 0x2009}},
        {u"fg", {0x2009, 0x00BB}},
        {u"ldots", {u'.', u'.', u'.'}},
        {u"dots", {0x2026}},
        {u"mathbb", {u'A'}},
        {u"item", {0x2022}},
        {u"textbackslash", {u'\\'}},
        {u"c{c}", {0x00E7}},
        {u"c{C}", {0x00C7}},
        {u"oe", {0x0153}},
        {u"ier", {u'e', u'r'}},
        {u"LaTeX", {u'L', u'a', u'T', u'e', u'X'}},
        {u"arccos", {u'a', u'r', u'c', u'c', u'o', u's'}},
    };
    for (const Cas& c : cas) {
        auto it = Analyseur::SYMBOLES.find(c.cle);
        // Fatal, because the next line dereferences the iterator, which is not allowed for end().
        ASSERT_NE(it, Analyseur::SYMBOLES.end()) << Lisible(c.cle);
        // The view is built from a pointer and a length because the vector has no terminating
        // zero.
        EXPECT_EQ(Lisible(it->second), Lisible(u16string_view(c.unites.data(), c.unites.size()))) << Lisible(c.cle);
    }
}

// The lookup has to match whole keys, with their case: "l" must not find ll, "text" must not find
// textbar, and "Item" must not find item.
TEST(TablesSymboles, NomsSansEntree) {
    // A starred name, a bare c, and a name that merely begins a longer key.
    for (u16string_view cle : {u"alpha*", u"c", u"c{a}", u"int", u"begin", u"Item", u"l", u"text", u""}) {
        EXPECT_EQ(Analyseur::SYMBOLES.count(cle), 0u) << Lisible(cle);
    }
}

// Typed apart from the table, so that a row changed by mistake is caught.
constexpr std::pair<u16string_view, u16string_view> SYMBOLES_ATTENDUS[] = {
    {u"c{c}",               u"\u00E7"},
    {u"c{C}",               u"\u00C7"},
    {u"oe",                 u"\u0153"},
    {u"ae",                 u"\u00E6"},
    {u"OE",                 u"\u0152"},
    {u"AE",                 u"\u00C6"},
    {u"ss",                 u"\u00DF"},
    {u"AA",                 u"\u00C5"},
    {u"LaTeX",              u"LaTeX"},
    {u"LaTeXe",             u"LaTeXe"},
    {u"TeX",                u"TeX"},
    {u"BibTeX",             u"BibTeX"},
    {u"MiKTeX",             u"MiKTeX"},
    {u"textperiodcentered", u"\u00B7"},
    {u"textregistered",     u"\u00AE"},
    {u"textbackslash",      u"\\"},
    {u"texttrademark",      u"\u2122"},
    {u"copyright",          u"\u00A9"},
    {u"textbar",            u"|"},
    {u"pounds",             u"\u00A3"},
    {u"ldots",              u"..."},
    {u"item",               u"\u2022"},
    {u"dots",               u"\u2026"},
    {u"ddag",               u"\u2021"},
    {u"dag",                u"\u2020"},
    {u"Alpha",              u"\u0391"},
    {u"alpha",              u"\u03B1"},
    {u"Beta",               u"\u0392"},
    {u"beta",               u"\u03B2"},
    {u"Gamma",              u"\u0393"},
    {u"gamma",              u"\u03B3"},
    {u"Delta",              u"\u0394"},
    {u"delta",              u"\u03B4"},
    {u"Epsilon",            u"\u0395"},
    {u"epsilon",            u"\u03F5"},
    {u"varepsilon",         u"\u03B5"},
    {u"Zeta",               u"\u0396"},
    {u"zeta",               u"\u03B6"},
    {u"Eta",                u"\u0397"},
    {u"eta",                u"\u03B7"},
    {u"Theta",              u"\u0398"},
    {u"theta",              u"\u03B8"},
    {u"vartheta",           u"\u03D1"},
    {u"Iota",               u"\u0399"},
    {u"iota",               u"\u03B9"},
    {u"Kappa",              u"\u039A"},
    {u"kappa",              u"\u03BA"},
    {u"varkappa",           u"\u03F0"},
    {u"Lambda",             u"\u039B"},
    {u"lambda",             u"\u03BB"},
    {u"Mu",                 u"\u039C"},
    {u"mu",                 u"\u03BC"},
    {u"Nu",                 u"\u039D"},
    {u"nu",                 u"\u03BD"},
    {u"Xi",                 u"\u039E"},
    {u"xi",                 u"\u03BE"},
    {u"Omicron",            u"\u039F"},
    {u"omicron",            u"\u03BF"},
    {u"Pi",                 u"\u03A0"},
    {u"pi",                 u"\u03C0"},
    {u"varpi",              u"\u03D6"},
    {u"Rho",                u"\u03A1"},
    {u"rho",                u"\u03C1"},
    {u"varrho",             u"\u03F1"},
    {u"Sigma",              u"\u03A3"},
    {u"sigma",              u"\u03C3"},
    {u"varsigma",           u"\u03C2"},
    {u"Tau",                u"\u03A4"},
    {u"tau",                u"\u03C4"},
    {u"Upsilon",            u"\u03A5"},
    {u"upsilon",            u"\u03C5"},
    {u"Phi",                u"\u03A6"},
    {u"phi",                u"\u03D5"},
    {u"varphi",             u"\u03C6"},
    {u"Chi",                u"\u03A7"},
    {u"chi",                u"\u03C7"},
    {u"Psi",                u"\u03A8"},
    {u"psi",                u"\u03C8"},
    {u"Omega",              u"\u03A9"},
    {u"omega",              u"\u03C9"},
    {u"Digamma",            u"\u03DC"},
    {u"digamma",            u"\u03DD"},
    {u"nless",              u"\u226E"},
    {u"ngtr",               u"\u226F"},
    {u"leq",                u"\u2264"},
    {u"geq",                u"\u2265"},
    {u"leqslant",           u"\u2A7D"},
    {u"geqslant",           u"\u2A7E"},
    {u"nleq",               u"\u2270"},
    {u"ngeq",               u"\u2271"},
    {u"nleqslant",          u"\u2A87"},
    {u"ngeqslant",          u"\u2A88"},
    {u"prec",               u"\u227A"},
    {u"succ",               u"\u227B"},
    {u"nprec",              u"\u2280"},
    {u"nsucc",              u"\u2281"},
    {u"preceq",             u"\u2AAF"},
    {u"succeq",             u"\u2AB0"},
    {u"npreceq",            u"\u22E0"},
    {u"nsucceq",            u"\u22E1"},
    {u"ll",                 u"\u226A"},
    {u"gg",                 u"\u226B"},
    {u"lll",                u"\u22D8"},
    {u"ggg",                u"\u22D9"},
    {u"subset",             u"\u2282"},
    {u"supset",             u"\u2283"},
    {u"subseteq",           u"\u2286"},
    {u"supseteq",           u"\u2287"},
    {u"nsubseteq",          u"\u2288"},
    {u"nsupseteq",          u"\u2289"},
    {u"sqsubset",           u"\u228F"},
    {u"sqsupset",           u"\u2290"},
    {u"sqsubseteq",         u"\u2291"},
    {u"sqsupseteq",         u"\u2292"},
    {u"doteq",              u"\u2250"},
    {u"equiv",              u"\u2261"},
    {u"approx",             u"\u2248"},
    {u"cong",               u"\u2245"},
    {u"simeq",              u"\u2243"},
    {u"sim",                u"\u223C"},
    {u"propto",             u"\u221D"},
    {u"neq",                u"\u2260"},
    {u"ne",                 u"\u2260"},
    {u"parallel",           u"\u2225"},
    {u"nparallel",          u"\u2226"},
    {u"asymp",              u"\u224D"},
    {u"bowtie",             u"\u22C8"},
    {u"vdash",              u"\u22A2"},
    {u"dashv",              u"\u22A3"},
    {u"in",                 u"\u2208"},
    {u"ni",                 u"\u220B"},
    {u"smile",              u"\u2323"},
    {u"frown",              u"\u2322"},
    {u"models",             u"\u22A8"},
    {u"notin",              u"\u2209"},
    {u"perp",               u"\u22A5"},
    {u"mid",                u"\u2223"},
    {u"pm",                 u"\u00B1"},
    {u"cap",                u"\u2229"},
    {u"diamond",            u"\u22C4"},
    {u"oplus",              u"\u2295"},
    {u"mp",                 u"\u2213"},
    {u"cup",                u"\u222A"},
    {u"bigtriangleup",      u"\u25B3"},
    {u"ominus",             u"\u2296"},
    {u"times",              u"\u00D7"},
    {u"uplus",              u"\u228E"},
    {u"bigtriangledown",    u"\u25BD"},
    {u"otimes",             u"\u2297"},
    {u"div",                u"\u00F7"},
    {u"sqcap",              u"\u2293"},
    {u"triangleleft",       u"\u25C3"},
    {u"oslash",             u"\u2298"},
    {u"ast",                u"\u2217"},
    {u"sqcup",              u"\u2294"},
    {u"triangleright",      u"\u25B9"},
    {u"odot",               u"\u2299"},
    {u"star",               u"\u22C6"},
    {u"vee",                u"\u2228"},
    {u"bigcirc",            u"\u25EF"},
    {u"circ",               u"\u2218"},
    {u"dagger",             u"\u2020"},
    {u"wedge",              u"\u2227"},
    {u"bullet",             u"\u2219"},
    {u"setminus",           u"\u2216\u2216"},
    {u"ddagger",            u"\u2021"},
    {u"cdot",               u"\u22C5"},
    {u"wr",                 u"\u2240"},
    {u"amalg",              u"\u2A3F"},
    {u"O",                  u"\u2205"},
    {u"emptyset",           u"\u2205"},
    {u"varnothing",         u"\u2205"},
    {u"N",                  u"\u2115"},
    {u"Z",                  u"\u2124"},
    {u"Q",                  u"\u211A"},
    {u"R",                  u"\u211D"},
    {u"C",                  u"\u2102"},
    {u"mathbb",             u"A"},
    {u"exists",             u"\u2203"},
    {u"nexists",            u"\u2204"},
    {u"forall",             u"\u2200"},
    {u"neg",                u"\u00AC"},
    {u"lor",                u"\u2228"},
    {u"land",               u"\u2227"},
    {u"implies",            u"\u27F9"},
    {u"iff",                u"\u27FA"},
    {u"Leftrightarrow",     u"\u21D4"},
    {u"top",                u"\u22A4"},
    {u"bot",                u"\u22A5"},
    {u"langle",             u"\u27E8"},
    {u"rangle",             u"\u27E9"},
    {u"lceil",              u"\u2308"},
    {u"rceil",              u"\u2309"},
    {u"lfloor",             u"\u230A"},
    {u"rfloor",             u"\u230B"},
    {u"ulcorner",           u"\u231C"},
    {u"urcorner",           u"\u231D"},
    {u"llcorner",           u"\u231E"},
    {u"lrcorner",           u"\u231F"},
    {u"rightarrow",         u"\u2192"},
    {u"Rightarrow",         u"\u21D2"},
    {u"longrightarrow",     u"\u27F6"},
    {u"Longrightarrow",     u"\u27F9"},
    {u"mapsto",             u"\u21A6"},
    {u"longmapsto",         u"\u27FC"},
    {u"leftarrow",          u"\u2190"},
    {u"Leftarrow",          u"\u21D0"},
    {u"longleftarrow",      u"\u27F5"},
    {u"Longleftarrow",      u"\u27F8"},
    {u"uparrow",            u"\u2191"},
    {u"Uparrow",            u"\u21D1"},
    {u"downarrow",          u"\u2193"},
    {u"Downarrow",          u"\u21D3"},
    {u"updownarrow",        u"\u2195"},
    {u"Updownarrow",        u"\u21D5"},
    {u"partial",            u"\u2202"},
    {u"Re",                 u"\u211C"},
    {u"nabla",              u"\u2207"},
    {u"eth",                u"\u00F0"},
    {u"jmath",              u"\u0237"},
    {u"Im",                 u"\u2111"},
    {u"Box",                u"\u25FB"},
    {u"hbar",               u"\u210F"},
    {u"ell",                u"\u2113"},
    {u"wp",                 u"\u2118"},
    {u"infty",              u"\u221E"},
    {u"sin",                u"sin"},
    {u"arcsin",             u"arcsin"},
    {u"csc",                u"csc"},
    {u"arccsc",             u"arccsc"},
    {u"cos",                u"cos"},
    {u"arccos",             u"arccos"},
    {u"sec",                u"sec"},
    {u"arcsec",             u"arcsec"},
    {u"tan",                u"tan"},
    {u"arctan",             u"arctan"},
    {u"cot",                u"cot"},
    {u"arccot",             u"arccot"},
    {u"degres",             u"\u00B0"},
    {u"iemes",              u"es"},
    {u"ieres",              u"res"},
    {u"ieme",               u"e"},
    {u"iere",               u"re"},
    {u"iers",               u"ers"},
    {u"ier",                u"er"},
    {u"og",                 u"\u00AB\u2009"},
    {u"fg",                 u"\u2009\u00BB"},
};

// Proves that the table and the list are equal in three steps: the expected keys are distinct, the
// sizes are the same, and each expected key is found with its value. The table then has no room
// for an entry the list does not mention.
TEST(TablesSymboles, LaTableTientExactementLesEntreesAttendues) {
    // The views point into string literals, which live as long as the program, so the set needs no
    // copies of the keys.
    std::set<u16string_view> cles;
    // A key typed twice in the list would break the reasoning by size: the count could agree while
    // one entry of the table stood unlisted.
    for (const auto& [cle, valeur] : SYMBOLES_ATTENDUS) EXPECT_TRUE(cles.insert(cle).second) << Lisible(cle);
    EXPECT_EQ(Analyseur::SYMBOLES.size(), std::size(SYMBOLES_ATTENDUS));
    for (const auto& [cle, valeur] : SYMBOLES_ATTENDUS) {
        auto it = Analyseur::SYMBOLES.find(cle);
        // A missing key is reported and skipped rather than ending the test, so one run names all
        // the missing entries, and the end iterator is not dereferenced below.
        if (it == Analyseur::SYMBOLES.end()) {
            ADD_FAILURE() << "missing: " << Lisible(cle);
            continue;
        }
        EXPECT_EQ(Lisible(it->second), Lisible(valeur)) << Lisible(cle);
    }
}

}  // namespace
