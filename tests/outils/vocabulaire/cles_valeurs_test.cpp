// Key=value lists in a document's groups, hidden as code; prose that holds
// an `=` or a comma, and data in brackets, left as it is. In the expected
// text, ▪ is a mask.
#include <gtest/gtest.h>

#include <string>

#include "analyser/analyseur_latex.h"
#include "host/utf.h"
#include "projet.h"

namespace {

std::string Vue(std::u16string_view source) {
    AnalyseurLatex::Texte texte{std::u16string(source)};
    outils::CommentairesMagiques directives;
    EXPECT_TRUE(outils::FiltreAvecVocabulaire(texte, "d.tex", {}, nullptr, 1, directives));
    std::u16string vu;
    for (size_t i = 0; i < source.size(); ++i) vu += texte.Vue()[i] == AnalyseurLatex::CAR_MASQUE ? u'▪' : texte.Vue()[i];
    return kvo::EncodeUtf8(vu);
}

TEST(ListesDeCles, Masquees) {
    const struct {
        const char16_t* source;
        const char* attendu;
    } cas[] = {
        // Settings on their lines, after blanks: the group whoever takes it.
        {u"a {\n\tn = 3,\n\taxe = false,\n\tincl = 1} b", "a ▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ b"},
        // A bibliography entry: a bare key first, braced values.
        {u"@Book{k,\n author = {Nom, A},\n date = {1977}\n}", "@Book▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪"},
        // Lists of one-setting groups, a trailing comma, values with commands.
        {u"x { {doc name = a}, {doc name = b}, } y", "x ▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ y"},
        {u"{k = \\marg{n}\\oarg{p}, l = {\\meta{v} et w}}.", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪."},
        // One setting alone is no list; nor a list of bare words.
        {u"{doc name = a} {a, b, c}", "▪doc name = a▪ ▪a, b, c▪"},
        // Prose with an `=`: a key of a one-letter word, a long value, a
        // value running to the next line, a sentence for a key.
        {u"{Soit n = 3, alors p = 5}", "▪Soit n = 3, alors p = 5▪"},
        {u"{x = la valeur vaut trois, y = 2}", "▪x = la valeur vaut trois, y = 2▪"},
        {u"{x = 1\nsuite, y = 2}", "▪x = 1 suite, y = 2▪"},
        {u"{Une phrase avec a = 1, b = 2}", "▪Une phrase avec a = 1, b = 2▪"},
        // Brackets are left alone, and so is a list inside verbatim.
        {u"A [B=7, C=12], ", "A [B=7, C=12], "},
        {u"\\verb|{a=1, b=2}| fin", "▪▪▪▪▪▪{a=1, b=2}▪ fin"},
    };
    for (const auto& c : cas) EXPECT_EQ(Vue(c.source), c.attendu) << kvo::EncodeUtf8(c.source);
}

}  // namespace

// The document's own macros, the environments and the commands that set keys
// take their arguments past blanks and one line end, as TeX reads them;
// a blank line still ends them.
TEST(ArgumentsApresBlancs, DuDocumentEtDesPaquets) {
    const struct {
        const char16_t* source;
        const char* attendu;
    } cas[] = {
        {u"\\newcommand{\\nb}[2]{#1 : \\textbf{#2}}\n\\nb {a}\n {b}.", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ ▪▪▪▪▪a▪▪▪▪b▪."},
        {u"\\newcommand{\\nb}[2]{#1 : \\textbf{#2}}\n\\nb {a}\n\n{b}.", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ ▪▪▪▪▪a▪\n\n▪b▪."},
        {u"\\presetkeys [PAS] {fam}\n\t{x}{} fin", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ fin"},
        {u"\\begin{docCommands}\n  {\\x}\nTexte\\end{docCommands}",
         "▪▪▪▪\n\n▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ Texte▪▪\n\n▪▪▪▪▪▪▪▪▪▪▪▪▪"},
    };
    for (const auto& c : cas) EXPECT_EQ(Vue(c.source), c.attendu) << kvo::EncodeUtf8(c.source);
}
