// The project file (its keys, its errors, where it is found) and the
// `% filtre-latex:` directives of a document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analyser/analyseur_latex.h"
#include "commentaires_magiques.h"
#include "host/utf.h"
#include "projet.h"
#include "vocabulaire/fourni.h"
#include "vocabulaire/lecture.h"

namespace {

namespace fs = std::filesystem;
using outils::CommentairesMagiques;
using outils::Projet;

TEST(Projet, Cles) {
    Projet p;
    std::string erreur;
    ASSERT_TRUE(outils::LisProjet("language = \"en_US\"\n"
                                  "checkers = [\"hunspell\"]\n"
                                  "disable = [\"nbsp_avant_deux_points\", \"hunspell/MOT\"]\n"
                                  "words = \"dico/mots.txt\"\n",
                                  "/tmp/these/.filtre-latex.toml", p, erreur))
        << erreur;
    EXPECT_EQ(p.fichier, "/tmp/these/.filtre-latex.toml");
    EXPECT_EQ(p.langue, "en_US");
    EXPECT_EQ(p.verificateurs, "hunspell");
    EXPECT_EQ(p.reglesCoupees, (std::vector<std::string>{"nbsp_avant_deux_points", "hunspell/MOT"}));
    EXPECT_EQ(fs::path(p.fichierMots), fs::path("/tmp/these/dico/mots.txt"));  // relative to the project file's folder

    Projet absolu;
    ASSERT_TRUE(outils::LisProjet("words = \"/usr/share/mots\"", "a/.filtre-latex.toml", absolu, erreur));
    EXPECT_EQ(fs::path(absolu.fichierMots), fs::path("/usr/share/mots"));
    EXPECT_TRUE(absolu.langue.empty());
    EXPECT_TRUE(absolu.verificateurs.empty());
}

// The rows, in the bundled files' form, beside the settings; a fault in a
// row is located in the project file.
TEST(Projet, Lignes) {
    Projet p;
    std::string erreur;
    ASSERT_TRUE(outils::LisProjet("language = \"fr\"\n"
                                  "[command.espece]\n"
                                  "args = [\"prose\"]\n"
                                  "style = \"italic\"\n"
                                  "[environment.code]\n"
                                  "hidden = true\n"
                                  "[[hide]]\n"
                                  "rule = \"grammalecte/g1\"\n"
                                  "sentence = \"Il dit \\u00ab oui \\u00bb.\"\n"
                                  "[[hide]]\n"
                                  "rule = \"spelling\"\n"
                                  "sentence = \"\"\n",
                                  "p.toml", p, erreur))
        << erreur;
    EXPECT_EQ(p.masquees, (std::vector<std::pair<std::string, std::string>>{{"grammalecte/g1", "Il dit « oui »."},
                                                                            {"spelling", ""}}));
    EXPECT_EQ(p.langue, "fr");
    const Vocabulaire::Commande* espece = p.vocabulaire.TrouveCommande(u"espece");
    ASSERT_NE(espece, nullptr);
    EXPECT_EQ(espece->arguments, std::vector<Vocabulaire::Argument>{Vocabulaire::Argument::PROSE});
    EXPECT_EQ(espece->style, STYLE_ITALIQUE);
    ASSERT_NE(p.vocabulaire.TrouveEnvironnement(u"code"), nullptr);
    EXPECT_TRUE(p.vocabulaire.TrouveEnvironnement(u"code")->masque);
    EXPECT_EQ(p.vocabulaire.Commandes().size(), 1u);

    Projet faux;
    EXPECT_FALSE(outils::LisProjet("words = \"m.txt\"\n[command.espece]\nargs = [\"prose\"]\nstyel = \"italic\"\n", "p.toml",
                                   faux, erreur));
    EXPECT_EQ(erreur.rfind("p.toml:4:1: ", 0), 0u) << erreur;
}

TEST(Projet, Verificateurs) {
    const std::pair<const char*, const char*> cas[] = {
        {"\"grammalecte\"", "grammalecte"},
        {"\"all\"", "all"},
        {"[\"grammalecte\", \"hunspell\"]", "all"},
        {"[\"hunspell\", \"hunspell\"]", "hunspell"},
        {"[\"grammalecte\"]", "grammalecte"},
        {"[\"all\"]", "all"},
        {"\"harper\"", "harper"},
        {"[\"harper\"]", "harper"},
        {"[\"harper\", \"hunspell\"]", "all"},
        {"[\"hunspell\", \"all\"]", "all"},
    };
    for (const auto& [valeur, attendu] : cas) {
        Projet p;
        std::string erreur;
        ASSERT_TRUE(outils::LisProjet(std::string("checkers = ") + valeur, "p.toml", p, erreur)) << valeur << erreur;
        EXPECT_EQ(p.verificateurs, attendu) << valeur;
    }
}

// Every error names the file, the line and the column of what is wrong.
TEST(Projet, Erreurs) {
    const std::pair<const char*, const char*> cas[] = {
        {"language = \"fr\"\nlangue = \"fr\"\n", "p.toml:2:1: unknown key 'langue'"},
        {"language = 3\n", "p.toml:1:12: language:"},
        {"language = \"fr FR\"\n", "p.toml:1:12: language:"},
        {"checkers = \"aspell\"\n", "p.toml:1:12: checkers:"},
        {"checkers = [\"hunspell\",\n  \"aspell\"]\n", "p.toml:2:3: checkers:"},
        {"checkers = []\n", "p.toml:1:12: checkers:"},
        {"checkers = [\"grammalecte\", \"harper\"]\n", "p.toml:1:12: checkers: grammalecte and harper"},
        {"disable = \"regle\"\n", "p.toml:1:11: disable:"},
        {"disable = [\"a\", 2]\n", "p.toml:1:17: disable:"},
        {"words = \"\"\n", "p.toml:1:9: words:"},
        {"hide = \"x\"\n", "p.toml:1:8: hide:"},
        {"[[hide]]\nrule = \"r\"\n", "p.toml:1:1: hide:"},  // no sentence
        {"[[hide]]\nrule = \"r\"\nsentence = \"s\"\nphrase = \"s\"\n", "p.toml:1:1: hide:"},
        {"guess_commands = \"no\"\n", "p.toml:1:18: guess_commands:"},
        {"\n\nlanguage = \"fr\n", "p.toml:3:"},  // a string not closed: toml++'s own message
        {"language = \"fr\"\nlanguage = \"en\"\n", "p.toml:2:"},
    };
    for (const auto& [texte, debut] : cas) {
        Projet p;
        std::string erreur;
        EXPECT_FALSE(outils::LisProjet(texte, "p.toml", p, erreur)) << texte;
        EXPECT_EQ(erreur.rfind(debut, 0), 0u) << texte << "\n -> " << erreur;
    }
}

class RechercheProjet : public ::testing::Test {
protected:
    void SetUp() override {
        racine_ = fs::temp_directory_path() /
                  ("projet_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(racine_);
        fs::create_directories(racine_);
    }
    void TearDown() override { fs::remove_all(racine_); }
    static void Ecris(const fs::path& chemin, const std::string& texte) {
        fs::create_directories(chemin.parent_path());
        std::ofstream(chemin, std::ios::binary) << texte;
    }
    fs::path racine_;
};

TEST_F(RechercheProjet, LePlusProcheGagne) {
    const fs::path haut = racine_ / "these" / outils::NOM_FICHIER_PROJET;
    const fs::path bas = racine_ / "these" / "annexes" / outils::NOM_FICHIER_PROJET;
    Ecris(haut, "language = \"fr\"\n");
    Ecris(bas, "language = \"en\"\n");
    fs::create_directories(racine_ / "these" / "chapitres" / "un");
    fs::create_directories(racine_ / "these" / "annexes" / "a");
    EXPECT_EQ(outils::TrouveFichierProjet(racine_ / "these" / "chapitres" / "un"), haut);
    EXPECT_EQ(outils::TrouveFichierProjet(racine_ / "these"), haut);
    EXPECT_EQ(outils::TrouveFichierProjet(racine_ / "these" / "annexes" / "a"), bas);
    EXPECT_EQ(outils::TrouveFichierProjet(racine_ / "these" / "annexes" / ".." / "chapitres"), haut);
    // Above the tree, whatever the machine has there.
    EXPECT_EQ(outils::TrouveFichierProjet(racine_), outils::TrouveFichierProjet(racine_.parent_path()));
}

TEST_F(RechercheProjet, ProjetsDesDocuments) {
    Ecris(racine_ / "a" / outils::NOM_FICHIER_PROJET, "language = \"fr\"\n");
    Ecris(racine_ / "b" / outils::NOM_FICHIER_PROJET, "language = \"de\"\n");
    Ecris(racine_ / "autre.toml", "language = \"en_GB\"\n");
    Ecris(racine_ / "faux.toml", "language = \"en_GB\"\nlanguge = 1\n");
    const std::vector<std::string> documents = {(racine_ / "a" / "x.tex").string(), (racine_ / "a" / "y.tex").string(),
                                                (racine_ / "b" / "c" / "z.tex").string()};

    outils::Projets recherche;
    std::string erreur;
    ASSERT_TRUE(recherche.Charge(documents, erreur)) << erreur;
    ASSERT_NE(recherche.Pour(documents[0]), nullptr);
    EXPECT_EQ(recherche.Pour(documents[0]), recherche.Pour(documents[1]));  // read once
    EXPECT_EQ(recherche.Pour(documents[0])->langue, "fr");
    ASSERT_NE(recherche.Pour(documents[2]), nullptr);
    EXPECT_EQ(recherche.Pour(documents[2])->langue, "de");
    EXPECT_EQ(recherche.Pour("ailleurs.tex"), nullptr);

    outils::Projets nomme({.config = (racine_ / "autre.toml").string()});
    ASSERT_TRUE(nomme.Charge(documents, erreur)) << erreur;
    for (const std::string& d : documents) {
        ASSERT_NE(nomme.Pour(d), nullptr);
        EXPECT_EQ(nomme.Pour(d)->langue, "en_GB");
    }

    outils::Projets aucun({.config = (racine_ / "autre.toml").string(), .sansConfig = true});
    ASSERT_TRUE(aucun.Charge(documents, erreur));
    for (const std::string& d : documents) EXPECT_EQ(aucun.Pour(d), nullptr);

    outils::Projets faux({.config = (racine_ / "faux.toml").string()});
    EXPECT_FALSE(faux.Charge(documents, erreur));
    EXPECT_EQ(erreur, (racine_ / "faux.toml").string() + ":2:1: unknown key 'languge' (known: language, checkers, "
                                                         "disable, words, guess_commands, [[hide]], "
                                                         "[command.NAME], [environment.NAME])");
    outils::Projets absent({.config = (racine_ / "absent.toml").string()});
    EXPECT_FALSE(absent.Charge(documents, erreur));
    EXPECT_NE(erreur.find("absent.toml"), std::string::npos) << erreur;
}

// The project's rows win over the document's definitions, which win over
// the bundled rows; each group prints the rows nobody later replaces.
TEST(VocabulaireDocument, OrdreDesGroupes) {
    const std::u16string source =
        u"\\newcommand{\\enquote}[1]{\\textbf{#1}}\n"
        u"\\newcommand{\\espece}[1]{\\textit{#1}}\n"
        u"\\newcommand{\\propre}[1]{\\textsc{#1}}\n";
    Projet p;
    std::string erreur;
    ASSERT_TRUE(outils::LisProjet("[command.espece]\nargs = [\"hidden\"]\n[command.textcite]\nargs = [\"prose\"]\n",
                                  "/p/.filtre-latex.toml", p, erreur))
        << erreur;
    const Vocabulaire& fourni = outils::VocabulaireFourni();
    ASSERT_NE(fourni.TrouveCommande(u"enquote"), nullptr);
    ASSERT_NE(fourni.TrouveCommande(u"textcite"), nullptr);
    ASSERT_NE(fourni.TrouveCommande(u"autocite"), nullptr);
    ASSERT_EQ(fourni.TrouveCommande(u"enquote")->style, 0u);

    const outils::VocabulaireDocument v(source, "d.tex", &p);
    const Vocabulaire& enVigueur = v.EnVigueur();
    using A = Vocabulaire::Argument;
    ASSERT_NE(enVigueur.TrouveCommande(u"espece"), nullptr);
    EXPECT_EQ(enVigueur.TrouveCommande(u"espece")->arguments, std::vector<A>{A::MASQUE});  // the project's
    ASSERT_NE(enVigueur.TrouveCommande(u"enquote"), nullptr);
    EXPECT_EQ(enVigueur.TrouveCommande(u"enquote")->style, STYLE_GRAS);  // the document's
    ASSERT_NE(enVigueur.TrouveCommande(u"propre"), nullptr);
    EXPECT_EQ(enVigueur.TrouveCommande(u"textcite")->arguments, std::vector<A>{A::PROSE});  // the project's
    EXPECT_EQ(enVigueur.TrouveCommande(u"autocite"), nullptr);  // bundled, but not in the text

    std::ostringstream flux;
    v.Ecris(flux);
    const std::string texte = flux.str();
    const size_t definitions = texte.find("# d.tex: the document's definitions\n");
    const size_t projet = texte.find("# d.tex: the project file /p/.filtre-latex.toml\n");
    ASSERT_EQ(texte.rfind("# d.tex: the bundled package files\n", 0), 0u);
    ASSERT_NE(definitions, std::string::npos);
    ASSERT_NE(projet, std::string::npos);
    ASSERT_LT(definitions, projet);
    const auto dans = [&](size_t debut, size_t fin, const char* ligne) {
        return texte.substr(debut, fin - debut).find(ligne) != std::string::npos;
    };
    EXPECT_TRUE(dans(0, definitions, "[command.autocite]"));
    EXPECT_FALSE(dans(0, definitions, "[command.enquote]"));
    EXPECT_FALSE(dans(0, definitions, "[command.textcite]"));
    EXPECT_TRUE(dans(definitions, projet, "[command.enquote]"));
    EXPECT_TRUE(dans(definitions, projet, "[command.propre]"));
    EXPECT_FALSE(dans(definitions, projet, "[command.espece]"));
    EXPECT_TRUE(dans(projet, texte.size(), "[command.espece]\nargs = [\"hidden\"]\n"));

    // Nothing of its own: the bundled rows themselves, not a copy.
    const outils::VocabulaireDocument seul(u"Du texte.", "e.tex", nullptr);
    EXPECT_EQ(&seul.EnVigueur(), &fourni);
}

// Only the bundled rows a text can look up are added to its vocabulary: the
// filtering is the same as with all of them.
TEST(VocabulaireDocument, CommeAvecToutesLesLignes) {
    const std::u16string textes[] = {
        u"\\newcommand{\\nom}[1]{\\textsc{#1}}\\nom{A} \\textcite*{k}, \\enquote{cit\\'e} 2\\ieme\\;x\\\\y",
        u"\\def\\x{y}\\begin{verbatim}\\nom{a}\\end{verbatim} \\begin*{wrapfigure}{r}{5cm}x\\end{wrapfigure}",
        u"\\let\\a\\b \\begin {tabular}{ll} a & b \\\\ \\hline \\end{tabular} \\LaTeXe\\ et \\url{http://x/a_b}.",
        u"\\newcommand\\z{z}\\Cref{x}\\gls{adn}\\SI{3}{\\metre}\\href{u}{t}\\",
    };
    Projet p;
    std::string erreur;
    ASSERT_TRUE(outils::LisProjet("[command.espece]\nargs = [\"prose\"]\n", "p.toml", p, erreur));
    const Projet* const projets[] = {nullptr, &p};
    for (const Projet* projet : projets) {
        for (const std::u16string& texte : textes) {
            const outils::VocabulaireDocument v(texte, "d.tex", projet);
            Vocabulaire tout = outils::VocabulaireFourni();
            std::ostringstream lignes;
            v.Ecris(lignes);  // every group, bundled ones included, in TOML
            ASSERT_TRUE(outils::LisVocabulaire(lignes.str(), "lignes", tout, erreur)) << erreur;
            AnalyseurLatex::Texte a{std::u16string(texte)}, b{std::u16string(texte)};
            ASSERT_TRUE(AnalyseurLatex::Filtrer(a, v.EnVigueur()));
            ASSERT_TRUE(AnalyseurLatex::Filtrer(b, tout));
            EXPECT_EQ(kvo::EncodeUtf8(a.Unites()), kvo::EncodeUtf8(b.Unites())) << kvo::EncodeUtf8(texte);
            EXPECT_EQ(a.DonnePlagesAttributs(), b.DonnePlagesAttributs()) << kvo::EncodeUtf8(texte);
            if (&v.EnVigueur() != &outils::VocabulaireFourni()) {
                EXPECT_LT(v.EnVigueur().Commandes().size(), 50u);
            }
        }
    }
}

// A definition is never prose, however its name was written: the body of
// `\newcommand\foo[1]{…}` is not read as an argument of \foo.
TEST(VocabulaireDocument, DefinitionsMasquees) {
    const std::u16string source =
        u"\\newcommand\\foo[1]{corps #1}\n\\def\\bar{barre}\nTexte \\foo{arg} et \\bar.";
    AnalyseurLatex::Texte texte{std::u16string(source)};
    outils::CommentairesMagiques directives;
    ASSERT_TRUE(outils::FiltreAvecVocabulaire(texte, "d.tex", {}, nullptr, 1, directives));
    std::u16string visible;
    for (char16_t c : texte.Vue())
        if (c != AnalyseurLatex::CAR_MASQUE) visible += c;
    // The line feeds after the definitions are spaces; "barre" does not fit
    // over \bar, which shows a placeholder.
    EXPECT_EQ(kvo::EncodeUtf8(visible), "  Texte arg et XYZ.");
    EXPECT_EQ(texte.Longueur(), source.size());
}

// Code within a line is read verbatim: its inside is no markup (a % there
// is no comment, a brace opens no group), and `|…|`, once `|` delimits short
// verbatim, is code: visible, not prose, its delimiters masked. A name goes
// on through an @ that letters follow. In the expected text, ▪ is a mask and
// _ marks a code unit styled not prose.
TEST(VocabulaireDocument, CodeProtege) {
    const struct {
        const char16_t* source;
        const char* attendu;
    } cas[] = {
        // \verb's inside stays whole, its % no comment.
        {u"a \\verb|5%{| b\nc", "a ▪▪▪▪▪▪___▪ b c"},
        // `|…|` after \MakeShortVerb; not before it, and not across a line.
        {u"|x| \\MakeShortVerb{\\|}|a{b| |c\nd|", "|x| ▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪___▪ |c d|"},
        // The classes whose `|` is short verbatim.
        {u"\\documentclass{ltxdoc}|\\emph{%}|.", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪________▪."},
        {u"\\documentclass{article}|a|.", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪|a|."},
        // Bars the text plainly uses as short verbatim, set up elsewhere.
        {u"the |a| and |b|, |c{| or |d|.", "the ▪_▪ and ▪_▪, ▪__▪ or ▪_▪."},
        // TeX's \input name: the name is no word.
        {u"\\input fmacros\nUn \\input{b} c", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪ Un ▪▪▪▪▪▪▪▪▪ c"},
        // A register set in the text: its value is code; a `=` in prose is not.
        {u"\\xunit=1cm \\yunit = -.5 pt\\z=\\xunit, a=2 et \\x=y\\h=6.3truein",
         "▪▪▪▪▪▪▪▪▪▪ ▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪, a=2 et ▪▪=y▪▪▪▪▪▪▪▪▪▪▪▪"},
        // \url|…| hides its address as \url{…} does ("URL", not prose).
        {u"\\url|a%b| c", "▪___▪▪▪▪▪ c"},
        // Macro code: \inter@space and \@ifundefined are whole names; \@
        // before a dot is still the space factor.
        {u"\\let\\inter@space\\space\\@ifundefined{x}{y} NASA\\@.",
         "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ NASA▪▪."},
        // $$…$$ is display maths, masked as \[…\] is; $a$$b$ is two inline
        // formulas, and a blank line ends maths left open.
        {u"a $$x_i$$ b $c$$d$ e $$\n\nf", "a ▪▪▪▪▪▪▪ b ▪_▪▪_▪ e ▪▪\n\nf"},
        // Layout: a line break parts words, its star and spacing hidden; a
        // cell's & is a space; \\ before a } does not escape the brace.
        {u"a&b \\\\[2pt]c\\\\*d \\& \\label{e\\\\} f", "a b ▪ ▪▪▪▪▪c▪ ▪d ▪& ▪▪▪▪▪▪▪▪▪▪▪ f"},
    };
    for (const auto& c : cas) {
        const std::u16string source = c.source;
        AnalyseurLatex::Texte texte{std::u16string(source)};
        outils::CommentairesMagiques directives;
        ASSERT_TRUE(outils::FiltreAvecVocabulaire(texte, "d.tex", {}, nullptr, 1, directives));
        std::u16string vu;
        for (size_t i = 0; i < source.size(); ++i) {
            const char16_t u = texte.Vue()[i];
            vu += u == AnalyseurLatex::CAR_MASQUE ? u'▪' : (texte.DonneAttribut(i) & STYLE_HORS_PROSE) ? u'_' : u;
        }
        EXPECT_EQ(kvo::EncodeUtf8(vu), c.attendu) << kvo::EncodeUtf8(source);
    }
}

TEST(CommentairesMagiques, Directives) {
    const std::u16string source =
        u"Texte.\n"                                       // 1
        u"% filtre-latex: disable nbsp_avant_deux_points\n"  // 2
        u"  %%  filtre-latex:   ignore   begin  \r\n"     // 3
        u"cach\u00e9\n"                                   // 4
        u"% filtre-latex: ignore end\n"                   // 5
        u"% filtre-latex: ignore end\n"                   // 6: none open
        u"\\% filtre-latex: ignore begin\n"               // 7: not a comment
        u"texte % filtre-latex: ignore begin\n"           // 8: not a line of its own
        u"% filtre-latex: disable a, grammalecte/b,c\n"   // 9
        u"% filtre-latex: disable\n"                      // 10
        u"% filtre-latex: ignorer tout\n"                 // 11
        u"% filtre-latex : ignore begin\n"                // 12: not the mark
        u"% filtre-latex: ignore begin\n"                 // 13
        u"% filtre-latex: ignore begin\n"                 // 14: already open
        u"fin";
    const CommentairesMagiques c = outils::LisCommentairesMagiques(source, "doc.tex");
    EXPECT_EQ(c.reglesCoupees, (std::vector<std::string>{"nbsp_avant_deux_points", "a", "grammalecte/b", "c"}));
    ASSERT_EQ(c.ignorees.size(), 2u);
    const size_t debut3 = source.find(u"  %%"), fin5 = source.find(u"% filtre-latex: ignore end\n") + 27;
    EXPECT_EQ(c.ignorees[0].debut, debut3);
    EXPECT_EQ(c.ignorees[0].fin, fin5);
    EXPECT_TRUE(c.ignorees[0].fermee);
    EXPECT_EQ(source.substr(fin5, 6), u"% filt");  // line 6 starts there
    EXPECT_EQ(c.ignorees[1].debut, source.rfind(u"% filtre-latex: ignore begin\n% filtre-latex: ignore begin"));
    EXPECT_EQ(c.ignorees[1].fin, source.size());
    EXPECT_FALSE(c.ignorees[1].fermee);
    const std::vector<std::string> avertissements = {
        "doc.tex:6: 'ignore end' without 'ignore begin'",
        "doc.tex:10: 'disable' names no rule",
        "doc.tex:11: unknown filtre-latex directive 'ignorer tout' (known: ignore begin, ignore end, disable RULE)",
        "doc.tex:14: 'ignore begin' inside the region ignored from line 13",
        "doc.tex:13: 'ignore begin' without 'ignore end': ignored to the end of the file",
    };
    EXPECT_EQ(c.avertissements, avertissements);
    EXPECT_TRUE(outils::LisCommentairesMagiques(u"% filtre-latex\n%filtre-latex:\n", "x").ignorees.empty());
    // The mark at the very end, and after lines of other scripts and of
    // marks cut short.
    const CommentairesMagiques fin = outils::LisCommentairesMagiques(
        u"\u00e9t\u00e9 \u65e5\u672c\nfiltre-latex filtre-latex\n%  filtre-latexfiltre-latex: x\n% filtre-latex: y", "f");
    EXPECT_EQ(fin.avertissements, (std::vector<std::string>{
                                      "f:4: unknown filtre-latex directive 'y' (known: ignore begin, ignore end, disable RULE)"}));
}

// The region leaves nothing visible and no style, a paragraph break at each
// end; what is around it is the filter's own output, styles included.
TEST(CommentairesMagiques, Masquage) {
    const std::u16string source =
        u"Avant \\emph{lui}.\n"
        u"% filtre-latex: ignore begin\n"
        u"Un \\emph{mot} cach\\'e.\n"
        u"\n"
        u"% filtre-latex: ignore end\n"
        u"Apr\\`es \\textbf{elle}.";
    AnalyseurLatex::Texte reference{std::u16string(source)};
    AnalyseurLatex::Filtrer(reference);
    AnalyseurLatex::Texte texte = reference;
    const CommentairesMagiques c = outils::LisCommentairesMagiques(source, "doc.tex");
    ASSERT_EQ(c.ignorees.size(), 1u);
    outils::MasqueRegionsIgnorees(texte, c.ignorees);

    const size_t debut = c.ignorees[0].debut, fin = c.ignorees[0].fin;
    ASSERT_EQ(texte.Longueur(), source.size());
    std::u16string attendu = reference.Unites();
    attendu.replace(debut, fin - debut, fin - debut, AnalyseurLatex::CAR_MASQUE);
    attendu.replace(debut, 2, u"\n\n");
    attendu.replace(fin - 2, 2, u"\n\n");
    EXPECT_EQ(kvo::EncodeUtf8(texte.Unites()), kvo::EncodeUtf8(attendu));

    std::vector<kvo::PlageAttribut> styles;
    for (const kvo::PlageAttribut& p : reference.DonnePlagesAttributs())
        if (p.fin <= debut || p.debut >= fin) styles.push_back(p);
    ASSERT_EQ(styles.size(), 2u);  // \emph{lui} and \textbf{elle}, not \emph{mot}
    EXPECT_EQ(texte.DonnePlagesAttributs(), styles);

    // A style run that crosses the region is cut at its ends.
    AnalyseurLatex::Texte long_{std::u16string(source)};
    long_.MetsAttribut(2, source.size() - 4, STYLE_GRAS);
    outils::MasqueRegionsIgnorees(long_, c.ignorees);
    const std::vector<kvo::PlageAttribut> coupee = {{2, debut, STYLE_GRAS}, {fin, source.size() - 2, STYLE_GRAS}};
    EXPECT_EQ(long_.DonnePlagesAttributs(), coupee);

    // Not closed: masked to the end, a break at the start only.
    AnalyseurLatex::Texte ouvert{std::u16string(u"Un.\n% filtre-latex: ignore begin\nDeux.")};
    const CommentairesMagiques o = outils::LisCommentairesMagiques(ouvert.Unites(), "doc.tex");
    outils::MasqueRegionsIgnorees(ouvert, o.ignorees);
    EXPECT_EQ(ouvert.Unites(), u"Un.\n\n\n" + std::u16string(29 + 5 - 2, AnalyseurLatex::CAR_MASQUE));
}

}  // namespace
