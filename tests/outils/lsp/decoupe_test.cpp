// The cut of an open document kept from one edit to the next: after any
// edit it gives the paragraphs a whole new cut gives, and cuts again only
// around a local edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../aide/textes.h"
#include "../../aide/vue.h"
#include "host/utf.h"
#include "outils/lsp/decoupe.h"

namespace {

using aide::U16;
using verification::Paragraphe;

// A cut, its paragraphs given back as the server gives them: whole. Each
// lies in the span the cut tells for it.
std::vector<Paragraphe> Coupe(lsp::DecoupeSuivie& d, const std::u16string& texte) {
    std::vector<Paragraphe> p = d.Decoupe(texte, aide::Filtre(texte));
    const std::vector<verification::Etendue> emprises = d.Emprises();
    EXPECT_EQ(emprises.size(), p.size());
    for (size_t i = 0; i < p.size() && i < emprises.size(); ++i)
        for (const verification::Etendue& o : p[i].origines)
            EXPECT_TRUE(emprises[i].debut <= o.debut && o.fin <= emprises[i].fin) << "paragraph " << i;
    verification::CoupeParLangue coupe;
    for (size_t i = 0; i < p.size(); ++i) coupe.de.push_back(i);
    d.Rends(p, std::move(coupe));
    return p;
}

// A whole new cut, as check makes it: the notes taken out of their paragraphs.
std::vector<Paragraphe> Entiere(const std::u16string& texte) {
    const auto filtre = aide::Filtre(texte);
    const std::vector<verification::Note> notes = verification::TrouveNotes(texte);
    std::vector<Paragraphe> p = verification::DecoupeEnParagraphes(texte, filtre, verification::DevantLesNotes(notes));
    verification::SorsLesNotes(notes, filtre.Vue(), p);
    return p;
}

void ExpectMemes(const std::vector<Paragraphe>& a, const std::vector<Paragraphe>& b, const std::string& cas) {
    ASSERT_EQ(a.size(), b.size()) << cas;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(kvo::EncodeUtf8(a[i].prose), kvo::EncodeUtf8(b[i].prose)) << cas << ", paragraph " << i;
        EXPECT_TRUE(a[i].origines == b[i].origines) << cas << ", paragraph " << i;
        EXPECT_EQ(a[i].horsProse, b[i].horsProse) << cas << ", paragraph " << i;
    }
}

const char* const TEXTE =
    "\\documentclass{article}\n\\begin{document}\n\\section{Début}\n"
    "Premier paragraphe, avec \\'el\\`eve et \\emph{un mot}.\n\n"
    "Deuxième paragraphe % un commentaire\nsur deux lignes.\r\n\r\n"
    "Troisième, $x^2$ et \\textbf{gras}.\n\n\n\n"
    "Quatrième paragraphe 😀 ici.\n\n"
    "Cinquième\\footnote{Une note.} et fin.\n\n"
    "Sixième\\footnote{Une note\n\nsur deux paragraphes.} puis la suite.\n\\end{document}\n";

struct Edition {
    const char* nom;
    const char* avant;  // inserted before the first occurrence of this
    size_t efface;      // units erased from there
    const char* insere;
};

TEST(DecoupeSuivie, GivesTheParagraphsOfAWholeCutAfterEachEdit) {
    const Edition cas[] = {
        {"a word in the middle paragraph", "Troisième", 0, "Voici "},
        {"a word in the first paragraph", "Premier", 0, "Voici "},
        {"a word in the last paragraph", "et fin", 0, "alors "},
        {"a paragraph split in two", "sur deux", 0, "\n\n"},
        {"two paragraphs joined", "\r\n\r\nTroisième", 4, " "},
        {"a break of four line feeds made three", "\n\n\n\nQuatrième", 1, ""},
        {"a group opened that runs to the end", "Troisième", 0, "{\\bfseries "},
        {"a math shift left open", "Deuxième", 0, "$"},
        {"a comment that hides a break", "\n\nQuatrième", 0, "%"},
        {"a command name lengthened at a break", "\\section", 8, "\\sectionx"},
        {"an accent command's letter replaced", "\\'el", 3, "\\'a"},
        {"everything erased", "\\documentclass", std::string(TEXTE).size(), ""},
        {"a character outside the BMP erased", "😀", 4, ""},
        {"a word in a note", "Une note.", 0, "Voici "},
        {"a note's closing brace erased", "} et fin", 1, ""},
        {"a note put in a paragraph", "Troisième,", 10, "Troisième\\footnote{Ajoutée.},"},
        {"the break inside a note erased", "\n\nsur deux", 2, " "},
    };
    for (const Edition& e : cas) {
        const std::u16string avant = U16(TEXTE);
        std::string apres8 = TEXTE;
        apres8.replace(apres8.find(e.avant), e.efface, e.insere);
        const std::u16string apres = U16(apres8);
        lsp::DecoupeSuivie d;
        ExpectMemes(Coupe(d, avant), Entiere(avant), e.nom);
        ExpectMemes(Coupe(d, apres), Entiere(apres), e.nom);
        // And back: the state kept after a shifted cut is right too.
        ExpectMemes(Coupe(d, avant), Entiere(avant), e.nom);
    }
}

TEST(DecoupeSuivie, CutsAgainOnlyTheParagraphALocalEditTouches) {
    std::string texte;
    for (int i = 0; i < 50; ++i)
        texte.append("Un paragraphe \\emph{numéro} ").append(std::to_string(i)).append(".\n\n");
    lsp::DecoupeSuivie d;
    const std::vector<Paragraphe> avant = Coupe(d, U16(texte));
    EXPECT_EQ(avant.size(), 50u);
    EXPECT_EQ(d.Recoupes(), 50u);
    texte.insert(texte.find("numéro} 20"), "grand ");
    const std::vector<Paragraphe> p = Coupe(d, U16(texte));
    ASSERT_EQ(p.size(), 50u);
    EXPECT_EQ(kvo::EncodeUtf8(p[20].prose), "Un paragraphe grand numéro 20.");
    EXPECT_EQ(d.Recoupes(), 1u);
    // Where each paragraph came from, and by how much it moved.
    EXPECT_EQ(d.Ancien(19), 19u);
    EXPECT_EQ(d.Ancien(20), std::string::npos);
    EXPECT_EQ(d.Ancien(21), 21u);
    EXPECT_EQ(d.Decalage(19), 0u);
    EXPECT_EQ(p[21].origines[0].debut, avant[21].origines[0].debut + d.Decalage(21));
    EXPECT_EQ(d.Decalage(21), 6u);
}

TEST(DecoupeSuivie, KeepsThePiecesGivenBackWholeAndCutsAllAgainWhenNothingIs) {
    std::string texte;
    for (int i = 0; i < 30; ++i) texte.append("Un paragraphe numéro ").append(std::to_string(i)).append(".\n\n");
    lsp::DecoupeSuivie d;
    std::vector<Paragraphe> p = d.Decoupe(U16(texte), aide::Filtre(U16(texte)));
    ASSERT_EQ(p.size(), 30u);
    // Paragraph 10 in two pieces, as a cut by language gives them, the
    // paragraph itself beside them.
    verification::CoupeParLangue coupe;
    std::vector<Paragraphe> pieces;
    for (size_t i = 0; i < p.size(); ++i) {
        pieces.push_back(i == 10 ? Paragraphe{u"Un", {}, {}} : p[i]);
        coupe.de.push_back(i);
        if (i == 10) {
            pieces.push_back({u"paragraphe", {}, {}});
            coupe.de.push_back(i);
            coupe.coupes.emplace_back(i, p[i]);
        }
    }
    d.Rends(std::move(pieces), std::move(coupe));
    texte.insert(texte.find("numéro 20"), "grand ");
    p = d.Decoupe(U16(texte), aide::Filtre(U16(texte)));
    ExpectMemes(p, Entiere(U16(texte)), "after the pieces given back");
    EXPECT_EQ(d.Recoupes(), 1u);
    EXPECT_EQ(d.Ancien(10), 10u);
    // Not given back: all cut again, none taken from the call before.
    texte.insert(texte.find("numéro 25"), "petit ");
    ExpectMemes(d.Decoupe(U16(texte), aide::Filtre(U16(texte))), Entiere(U16(texte)), "none given back");
    EXPECT_EQ(d.Recoupes(), 30u);
    EXPECT_EQ(d.Ancien(10), std::string::npos);
}

}  // namespace
