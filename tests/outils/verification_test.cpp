// The map from the checker's prose back to the LaTeX source: paragraphs,
// prose, spans of replacements, not-prose text, offsets and positions.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "../aide/vue.h"
#include "../aide/vue_vocabulaire.h"
#include "host/utf.h"
#include "outils/verification/adresses.h"
#include "outils/verification/formes.h"
#include "outils/verification/grammalecte.h"
#include "outils/verification/hunspell.h"
#include "outils/verification/langue.h"
#include "outils/verification/notes.h"
#include "outils/verification/paragraphes.h"
#include "outils/verification/positions.h"
#include "outils/verification/regions.h"
#include "outils/verification/verificateurs.h"
#include "vocabulaire/fourni.h"

namespace {

using verification::Etendue;
using verification::Paragraphe;

std::u16string U16(std::string_view utf8) {
    std::u16string s;
    kvo::DecodeUtf8(utf8, s, nullptr);
    return s;
}

std::vector<Paragraphe> Paragraphes(const std::u16string& source) {
    return verification::DecoupeEnParagraphes(source, aide::Filtre(source));
}

std::vector<std::string> Proses(const std::string& source) {
    std::vector<std::string> proses;
    for (const Paragraphe& p : Paragraphes(U16(source))) proses.push_back(kvo::EncodeUtf8(p.prose));
    return proses;
}

struct CasProse {
    const char* source;
    std::vector<std::string> proses;
};

class Prose : public testing::TestWithParam<CasProse> {};

TEST_P(Prose, DecoupeEtNettoie) { EXPECT_EQ(Proses(GetParam().source), GetParam().proses); }

INSTANTIATE_TEST_SUITE_P(
    Cas, Prose,
    testing::Values(
        CasProse{"Le \\emph{chat} dort.", {"Le chat dort."}},
        CasProse{"  un\n  deux\t trois  ", {"un deux trois"}},
        CasProse{"un\n\ndeux\n\n\n\ntrois", {"un", "deux", "trois"}},
        CasProse{"un\r\n\r\ndeux\r\ntrois\r\n", {"un", "deux trois"}},
        CasProse{"un\n% note\ndeux", {"un deux"}},
        CasProse{"un\n%\n\ndeux", {"un", "deux"}},
        CasProse{"avant \\section{Titre} suite", {"avant", "Titre suite"}},
        CasProse{"\\section{A}\\subsection{B}", {"A", "B"}},
        CasProse{"mot\\-ci et l\\`a", {"motci et là"}},
        // Masks between two argument groups, or over a line break, part the
        // words; inside a word they join them.
        CasProse{"\\href{https://exemple.org/mobilite}{la page}", {"https://exemple.org/mobilite la page"}},
        CasProse{"fin\\index{x\ny}suite", {"fin suite"}},
        CasProse{"r\\'eseau {\\'e}t\\'e \\oe{}uvre", {"réseau été œuvre"}},
        CasProse{"\\emph{gras}{}fin", {"grasfin"}},
        // Raised letters and digits as the checkers write them; not a
        // longer raised text.
        CasProse{"le 2^{e} et 10^{3q}, ^{un mot} ^{mots}", {"le 2ᵉ et 10³q, un mot mots"}},
        CasProse{"x\xF0\x9F\x98\x80 y", {"x\xF0\x9F\x98\x80 y"}},
        CasProse{"\\begin{document}\n\\end{document}\n", {}}));

// Maps the prose range of the first occurrence of motProse and gives the
// source text it covers, or "(dropped)".
std::string Couvre(const std::string& source, const std::string& motProse, size_t paragraphe = 0) {
    const std::u16string s = U16(source);
    const std::vector<Paragraphe> ps = Paragraphes(s);
    if (paragraphe >= ps.size()) return "(no paragraph)";
    const size_t debut = ps[paragraphe].prose.find(U16(motProse));
    if (debut == std::u16string::npos) return "(not in the prose)";
    Etendue e;
    if (!verification::RameneALaSource(ps[paragraphe], debut, debut + U16(motProse).size(), e)) return "(dropped)";
    return kvo::EncodeUtf8(std::u16string_view(s).substr(e.debut, e.fin - e.debut));
}

struct CasRetour {
    const char* source;
    const char* prose;
    const char* couvert;
};

class Retour : public testing::TestWithParam<CasRetour> {};

TEST_P(Retour, CouvreLaSource) { EXPECT_EQ(Couvre(GetParam().source, GetParam().prose), GetParam().couvert); }

INSTANTIATE_TEST_SUITE_P(
    Cas, Retour,
    testing::Values(
        // Plain text and markup around it.
        CasRetour{"Le \\emph{chat} dort", "chat", "chat"},
        CasRetour{"Le \\emph{chat} dort", "chat dort", "chat} dort"},
        // Replacements stand for the whole LaTeX spelling.
        CasRetour{"Cette \\'ecolle", "écolle", "\\'ecolle"},
        CasRetour{"\\'{e}t\\'e", "été", "\\'{e}t\\'e"},
        CasRetour{"{\\'e}t\\'e", "é", "\\'e"},
        CasRetour{"\\emph{\\'ecole}", "école", "\\'ecole"},
        CasRetour{"\\og chat\\fg{}", "«", "\\og"},
        CasRetour{"l'\\oe{}uvre", "œuvre", "\\oe{}uvre"},
        CasRetour{"a---b", "—", "---"},
        CasRetour{"5~kg", "\u00a0", "~"},
        // Masks inside a word: the word covers them.
        CasRetour{"mot\\-ci", "motci", "mot\\-ci"},
        CasRetour{"gr\\^ace \\`a", "grâce à", "gr\\^ace \\`a"},
        // Collapsed whitespace stands for its first code unit.
        CasRetour{"un  \n  deux", "un deux", "un  \n  deux"},
        CasRetour{"un\r\n% note\r\ndeux", "un deux", "un\r\n% note\r\ndeux"},
        // Not-prose text: wholly on it, dropped; partly, kept.
        CasRetour{"voir $x$ ici", "x", "(dropped)"},
        CasRetour{"voir $x$ ici", "voir x", "voir $x"},
        CasRetour{"selon \\cite{dupont} ici", "dupont", "(dropped)"},
        // Surrogate pairs stay whole.
        CasRetour{"a\xF0\x9F\x98\x80z", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}));

TEST(Retour, ParagrapheApresUnTitre) {
    EXPECT_EQ(Couvre("Intro.\n\\section{Les chat} Texte.", "Les chat", 1), "Les chat");
    EXPECT_EQ(Couvre("Intro.\r\n\r\nLes chat.", "Les chat", 1), "Les chat");
}

TEST(Retour, PlageVideOuHorsDeLaProse) {
    const std::u16string s = u"ab cd";
    const std::vector<Paragraphe> ps = Paragraphes(s);
    Etendue e;
    ASSERT_TRUE(verification::RameneALaSource(ps[0], 3, 3, e));
    EXPECT_EQ(e, (Etendue{3, 3}));
    ASSERT_TRUE(verification::RameneALaSource(ps[0], 5, 5, e));
    EXPECT_EQ(e, (Etendue{5, 5}));
    EXPECT_FALSE(verification::RameneALaSource(ps[0], 6, 8, e));
}

TEST(PointVersUnite, ComptePairesDeSubstitutionPourUn) {
    const std::u16string s = U16("a\xF0\x9F\x98\x80" "b\xF0\x9F\x98\x80");
    const size_t attendus[] = {0, 1, 3, 4, 6, 6};
    for (size_t point = 0; point < std::size(attendus); ++point)
        EXPECT_EQ(verification::PointVersUnite(s, point), attendus[point]) << "code point " << point;
}

// Past the index's steps of 64 points: every point, pairs and lone
// surrogates on either side of a step, as the walk from the start.
TEST(PointsEnUnites, CommeLaMarcheDepuisLeDebut) {
    std::u16string s;
    for (int i = 0; i < 300; ++i) s += i % 7 == 0 ? u"\U0001F600" : i % 31 == 0 ? u"\xD800" : u"a";
    for (const std::u16string_view texte : {std::u16string_view(s), std::u16string_view(u"")}) {
        const verification::PointsEnUnites unites(texte);
        for (size_t point = 0; point < texte.size() + 3; ++point)
            ASSERT_EQ(unites.Donne(point), verification::PointVersUnite(texte, point)) << "code point " << point;
    }
}

TEST(Positions, LignesEtColonnesEnCaracteres) {
    const std::u16string s = U16("ab\r\n\xF0\x9F\x98\x80x\n\nz");
    const verification::Positions p(s);
    struct {
        size_t offset;
        verification::LigneColonne lc;
    } cas[] = {{0, {1, 1}}, {2, {1, 3}}, {4, {2, 1}}, {6, {2, 2}}, {7, {2, 3}}, {8, {3, 1}}, {9, {4, 1}}, {10, {4, 2}}};
    for (const auto& c : cas) EXPECT_EQ(p.Donne(c.offset), c.lc) << "offset " << c.offset;
}

// A long CR LF line of pairs and plain letters (second halves of pairs at
// every offset modulo 3, so on the index's steps too), then a short one:
// the column of every offset, inside a pair too, counted from the line's
// start.
TEST(Positions, LongueLigneAvecPaires) {
    std::u16string s;
    for (int i = 0; i < 200; ++i) s += i % 2 ? u"x" : u"\U0001F600";
    s += u"\r\nab\U0001F600";
    const verification::Positions p(s);
    size_t ligne = 1, colonne = 1;
    for (size_t offset = 0; offset <= s.size() + 1; ++offset) {
        ASSERT_EQ(p.Donne(offset), (verification::LigneColonne{ligne, colonne})) << "offset " << offset;
        if (offset >= s.size()) continue;
        if (s[offset] == u'\n') {
            ++ligne;
            colonne = 1;
        } else if (!kvo::EstSurrogatBas(s[offset])) {
            ++colonne;  // a pair counts once, at its first half
        }
    }
}

TEST(DecoupeEnMots, LettresApostrophesEtTraitsDUnion) {
    // Raised letters and digits go with the number they follow: 2ⁿᵈ, 10³.
    // The middle dot of inclusive writing joins letters only.
    const std::u16string prose = U16("L’arc-en-ciel, 1er essai l'été -- x2 ok' 😀 naïve 2ⁿᵈ 10³ 4ᵗʰ "
                                     "étudiant·e·s Paris · Lyon fin· ·e");
    std::vector<std::string> mots;
    for (const Etendue& e : verification::DecoupeEnMots(prose))
        mots.push_back(kvo::EncodeUtf8(std::u16string_view(prose).substr(e.debut, e.fin - e.debut)));
    EXPECT_EQ(mots, (std::vector<std::string>{"L’arc-en-ciel", "essai", "l'été", "ok", "naïve", "étudiant·e·s",
                                              "Paris", "Lyon", "fin", "e"}));
}

TEST(Formes, ChiffresRomains) {
    const std::pair<const char*, bool> cas[] = {
        {"XIX", true}, {"XIV", true}, {"MCMXCIV", true}, {"MMMCMXCIX", true}, {"XL", true}, {"CD", true},
        {"IIII", false}, {"IC", false}, {"VX", false}, {"MMMM", false}, {"XIXX", false}, {"", false},
        {"iii", true}, {"iv", true}, {"xxiv", true}, {"xxxix", true}, {"ix", true},
        {"mix", false}, {"dix", false}, {"cd", false}, {"vix", false}, {"Xiv", false}, {"iiii", false},
        {"XIXe", true}, {"Ier", true}, {"Ire", true}, {"Ve", true}, {"XIVᵉ", true}, {"Iᵉʳ", true}, {"XIXth", true},
        {"XIXᵗʰ", true},
        {"Le", false}, {"Ce", false}, {"Mes", false}, {"xixe", false}, {"ive", false}, {"XIXème", false},
        {"VIII’s", true}, {"XIV'", true}, {"Xs", false},
    };
    for (const auto& [mot, attendu] : cas) EXPECT_EQ(verification::EstChiffreRomain(U16(mot)), attendu) << mot;
}

TEST(Formes, OrdinauxDUneLettre) {
    const std::pair<const char*, bool> cas[] = {
        {"iᵉ", true}, {"nᵉ", true}, {"Nᵉ", true}, {"nᵉˢ", true}, {"kᵉʳ", true}, {"nʳᵉ", true}, {"nᵗʰ", true},
        {"ie", false}, {"ne", false}, {"nth", false}, {"ᵉ", false}, {"abᵉ", false}, {"iᵉᵉ", false}, {"2ᵉ", false},
        {"éᵉ", false},
    };
    for (const auto& [mot, attendu] : cas) EXPECT_EQ(verification::EstOrdinalDUneLettre(U16(mot)), attendu) << mot;
}

TEST(Formes, EcritureInclusive) {
    // A dictionary of a few words, without the inclusive forms.
    const std::set<std::string> dictionnaire = {"étudiant", "acteur", "toutes", "ceux", "celles", "il", "elle"};
    const auto connu = [&](const std::string& m) { return dictionnaire.count(m) > 0; };
    const std::pair<const char*, bool> cas[] = {
        {"étudiant·e·s", true}, {"étudiant·es", true}, {"acteur·rices", true}, {"acteur·rice·s", true},
        {"tou·te·s", true},       // toutes
        {"ceux·celles", true}, {"il·elle", true},
        {"étudiabt·e·s", false}, {"acteur·z", false}, {"étudiant", false}, {"étudiant··e", false},
        {"tou·tes·z", false},
    };
    for (const auto& [mot, attendu] : cas) EXPECT_EQ(verification::EstEcritureInclusive(mot, connu), attendu) << mot;
}

TEST(DetecteLangue, BabelEtPolyglossia) {
    const std::pair<const char*, const char*> cas[] = {
        {"\\usepackage[french]{babel}", "fr"},
        {"\\usepackage[T1]{fontenc}\n\\usepackage[english, french]{babel}", "fr"},
        {"\\usepackage[main=english, french]{babel}", "en_US"},
        {"\\usepackage [ngerman] {babel}", "de_DE"},
        {"\\usepackage{polyglossia}\n\\setmainlanguage[variant=british]{english}", "en_US"},
        {"\\setdefaultlanguage{french}", "fr"},
        {"\\usepackage[utf8]{inputenc}", ""},
        {"\\usepackage[klingon]{babel}", ""},
        {"% \\usepackage[ngerman]{babel}\n\\usepackage[french]{babel}", "fr"},
        {"\\\\% \\usepackage[ngerman]{babel}\n\\usepackage[french]{babel}", "fr"},
        {"\\usepackage[%\n  english,%\n  main = british]{babel}", "en_GB"},
        {"\\begin{document}\n\\verb|\\usepackage[ngerman]{babel}|", ""},
        {"\\usepackage[english]{babel}\\begin{document}\\usepackage[ngerman]{babel}", "en_US"},
        // The class's options are babel's global options, read before its own.
        {"\\documentclass[a4paper,french]{article}\n\\usepackage{babel}", "fr"},
        {"\\documentclass[french]{article}\n\\usepackage[english]{babel}", "en_US"},
        {"\\documentclass[english,\n  french, % the main one\n  11pt]{book}\\usepackage{babel}", "fr"},
        {"\\documentclass[french]{article}\n\\usepackage{fontenc}", ""},
    };
    for (const auto& [source, langue] : cas) EXPECT_EQ(verification::DetecteLangue(source), langue) << source;
}

// The language of each stretch: the switches, their scopes, their nesting;
// comments and hyphenation rules are no switch.
TEST(Regions, PortéeDesChangementsDeLangue) {
    const std::pair<const char*, std::vector<std::string>> cas[] = {
        {"A {\\selectlanguage{english}B \\selectlanguage{german}C} D", {"A:fr", "B:en_US", "C:de_DE", "D:fr"}},
        {"A \\selectlanguage{english}B\n\nC", {"A:fr", "B:en_US", "C:en_US"}},
        {"\\begin{otherlanguage*}{english}A \\begin{hyphenrules}{german}B\\end{hyphenrules}\\end{otherlanguage*} C",
         {"A:en_US", "B:en_US", "C:fr"}},
        {"\\begin{english}A\\end{english} B % \\selectlanguage{german}\nC", {"A:en_US", "B:fr", "C:fr"}},
    };
    for (const auto& [source, attendus] : cas) {
        const std::u16string s = U16(source);
        std::vector<Paragraphe> ps = Paragraphes(s);
        std::vector<std::string> langues;
        std::vector<bool> enPhrase;
        verification::DecoupeParLangue(verification::TrouveRegions(s), "fr", ps, langues, enPhrase);
        std::vector<std::string> obtenus;
        for (size_t i = 0; i < ps.size(); ++i)
            for (const Etendue& e : verification::DecoupeEnMots(ps[i].prose))
                obtenus.push_back(kvo::EncodeUtf8(std::u16string_view(ps[i].prose).substr(e.debut, e.fin - e.debut)) + ":" +
                                  langues[i]);
        EXPECT_EQ(obtenus, attendus) << source;
    }
}

// A span known to hold every origin of a paragraph spares reading them
// when it lies in one language, and changes nothing: the same pieces and
// languages whether the spans are tight, the whole text or not given.
TEST(Regions, LesEmprisesNeChangentPasLaDecoupe) {
    const char* const cas[] = {
        "A {\\selectlanguage{english}B \\selectlanguage{german}C} D\n\nE \\foreignlanguage{english}{F} G.\n\nH",
        "\\begin{english}A long quotation.\\end{english}\n\nB \\textenglish{C}\n\n\\selectlanguage{english}D",
    };
    const auto coupe = [](const std::u16string& s, const std::vector<Etendue>* emprises) {
        std::vector<Paragraphe> ps = Paragraphes(s);
        std::vector<std::string> langues;
        std::vector<bool> enPhrase;
        verification::DecoupeParLangue(verification::TrouveRegions(s), "fr", ps, langues, enPhrase, nullptr, emprises);
        std::vector<std::string> r;
        for (size_t i = 0; i < ps.size(); ++i) r.push_back(kvo::EncodeUtf8(ps[i].prose) + ":" + langues[i]);
        return r;
    };
    for (const char* source : cas) {
        const std::u16string s = U16(source);
        std::vector<Etendue> serrees, entieres;
        for (const Paragraphe& p : Paragraphes(s)) {
            Etendue e{p.origines.front().debut, p.origines.front().debut + 1};
            for (const Etendue& o : p.origines) e = {std::min(e.debut, o.debut), std::max(e.fin, o.debut + 1)};
            serrees.push_back(e);
            entieres.push_back({0, s.size()});
        }
        const std::vector<std::string> attendues = coupe(s, nullptr);
        EXPECT_GE(attendues.size(), 3u) << source;
        EXPECT_EQ(coupe(s, &serrees), attendues) << source;
        EXPECT_EQ(coupe(s, &entieres), attendues) << source;
    }
}

TEST(Regions, ArgumentsDeForeignlanguageEtText) {
    const std::u16string s = U16("A \\foreignlanguage[variant=uk]{british}{B \\textfrench{C} D} E");
    std::vector<std::tuple<std::string, std::string>> obtenues;
    for (const verification::Region& r : verification::TrouveRegions(s))
        obtenues.emplace_back(kvo::EncodeUtf8(std::u16string_view(s).substr(r.debut, r.fin - r.debut)), r.langue);
    EXPECT_EQ(obtenues, (std::vector<std::tuple<std::string, std::string>>{{"B \\textfrench{C} D", "en_GB"}, {"C", "fr"}}));
}

// The pieces check gives its checkers, as "prose|language", "|phrase" for a
// piece of a sentence: a note's text and a short foreign stretch each a
// piece of its own, the sentence around them whole, a placeholder in the
// stretch's place. Every unit still maps to its source: a letter to itself,
// the placeholder (not prose) to the whole stretch.
TEST(Morceaux, NotesEtPassagesDansUnePhrase) {
    const std::pair<const char*, std::vector<std::string>> cas[] = {
        {"Le mot\\footnote{Une note.} suite, fin.", {"Le mot suite, fin.|fr", "Une note.|fr"}},
        {"Il a dit\\footnote[2]{Voir}, puis\\marginnote{marge} \\footnotetext{texte} la suite.",
         {"Il a dit, puis la suite.|fr", "Voir|fr", "marge|fr", "texte|fr"}},
        {"Fin.\\footnote{Note \\footnote{dedans} longue.}\n\nSuite % \\footnote{non}\nlà.",
         {"Fin.|fr", "Note dedans longue.|fr", "Suite là.|fr"}},
        {"\\footnotetext{Seule.} Suite.", {"Suite.|fr", "Seule.|fr"}},
        // The blank that ends the note's text, where another follows it, parts the words.
        {"Un mot\\footnote{Note\n} \\emph{suite}, puis\\footnote{Fin }, là.",
         {"Un mot suite, puis, là.|fr", "Note|fr", "Fin|fr"}},
        {"Il a dit \\foreignlanguage{english}{hello world} hier.", {"Il a dit 1 hier.|fr", "hello world|en_US|phrase"}},
        {"A \\textenglish{b} c, \\textgerman{d} e.", {"A 1 c, 1 e.|fr", "b|en_US|phrase", "d|de_DE|phrase"}},
        {"Un mot\\footnote{Un \\textenglish{word} ici.} là.", {"Un mot là.|fr", "Un 1 ici.|fr", "word|en_US|phrase"}},
        // Not inside a sentence: the stretch starts one, or none follows it.
        {"Un. \\foreignlanguage{english}{Two.} Trois.", {"Un.|fr", "Two.|en_US", "Trois.|fr"}},
        {"Il a dit \\foreignlanguage{english}{hello}", {"Il a dit|fr|phrase", "hello|en_US|phrase"}},
    };
    Vocabulaire babel;  // as the package files have them
    for (const auto& [nom, arguments] : {std::pair{u"foreignlanguage", std::vector{Vocabulaire::Argument::MASQUE}},
                                         std::pair{u"textenglish", std::vector<Vocabulaire::Argument>{}},
                                         std::pair{u"textgerman", std::vector<Vocabulaire::Argument>{}}}) {
        Vocabulaire::Commande c;
        c.nom = nom;
        c.arguments = arguments;
        c.arguments.push_back(Vocabulaire::Argument::PROSE);
        babel.Ajoute(std::move(c));
    }
    for (const auto& [source, attendus] : cas) {
        const std::u16string s = U16(source);
        const std::vector<verification::Note> notes = verification::TrouveNotes(s);
        const aide::Texte filtre = aide::Filtre(s, babel);
        std::vector<Paragraphe> ps = verification::DecoupeEnParagraphes(s, filtre, verification::DevantLesNotes(notes));
        verification::SorsLesNotes(notes, filtre.Vue(), ps);
        std::vector<std::string> langues;
        std::vector<bool> enPhrase;
        verification::DecoupeParLangue(verification::TrouveRegions(s), "fr", ps, langues, enPhrase);
        std::vector<std::string> obtenus;
        for (size_t i = 0; i < ps.size(); ++i) {
            obtenus.push_back(kvo::EncodeUtf8(ps[i].prose) + "|" + langues[i] + (enPhrase[i] ? "|phrase" : ""));
            for (size_t u = 0; u < ps[i].prose.size(); ++u) {
                const Etendue o = ps[i].origines[u];
                const std::u16string_view vient = std::u16string_view(s).substr(o.debut, o.fin - o.debut);
                if (ps[i].horsProse[u]) {
                    EXPECT_TRUE(vient == u"hello world" || vient == u"b" || vient == u"d" || vient == u"word") << source;
                } else if (ps[i].prose[u] != u' ') {
                    EXPECT_EQ(vient, std::u16string(1, ps[i].prose[u])) << source;
                }
            }
        }
        EXPECT_EQ(obtenus, attendus) << source;
    }
}

// The paragraphs check gives its checkers: filtered with the bundled
// vocabulary, the notes taken out.
std::vector<Paragraphe> ParagraphesDeCheck(const std::u16string& s) {
    const std::vector<verification::Note> notes = verification::TrouveNotes(s);
    const aide::Texte filtre = aide::Filtre(s, outils::VocabulaireFourni());
    std::vector<Paragraphe> ps = verification::DecoupeEnParagraphes(s, filtre, verification::DevantLesNotes(notes));
    verification::SorsLesNotes(notes, filtre.Vue(), ps);
    return ps;
}

// Each list item is a paragraph of its own, told as one ("|item"); an
// item's notes, the lead-in and the text after the list are not items.
TEST(Listes, ChaqueItemUnParagraphe) {
    const std::pair<const char*, std::vector<std::string>> cas[] = {
        {"Les formats sont :\n\\begin{itemize}\n\\item le texte ;\n\\item[Dessin] le trait.\n\\end{itemize}\nSuite.",
         {"Les formats sont :", "le texte ;|item", "Dessin le trait.|item", "Suite."}},
        {"\\begin{enumerate}\\item Un :\n\\begin{itemize}\\item a\\item<2-> b\\end{itemize}\nfin\\end{enumerate}",
         {"Un :|item", "a|item", "b|item", "fin"}},
        {"\\begin{itemize}\r\n\\item mot\\footnote{Une note.} suite\r\n\\item\\footnote{Seule.} deux\r\n\\end{itemize}",
         {"mot suite|item", "Une note.", "deux|item", "Seule."}},
        // A label that is a mark is left out, one with words kept.
        {"\\begin{itemize}\\item[--] un\\item<2>[$\\star$] deux\\item[a)] trois\\item[--]\\end{itemize}",
         {"un|item", "deux|item", "a) trois|item"}},
        // \item as code, and names that begin with item, cut nothing.
        {"Avec \\verb|\\item| puis \\itemsep{} ici.", {"Avec \\item puis ici."}},
    };
    for (const auto& [source, attendus] : cas) {
        std::vector<std::string> obtenus;
        for (const Paragraphe& p : ParagraphesDeCheck(U16(source)))
            obtenus.push_back(kvo::EncodeUtf8(p.prose) + (p.item ? "|item" : ""));
        EXPECT_EQ(obtenus, attendus) << source;
    }
}

// The findings check never shows, as EstEcartee and the map back judge
// them: each case a source, the prose a checker reports on (in the first
// paragraph that holds it), its checker and rule, and whether it is shown.
TEST(Ecartees, CeQueLeFiltrageCause) {
    struct Cas {
        const char* source;
        const char* prose;
        const char* verificateur;
        const char* regle;
        bool montree;
    };
    const Cas cas[] = {
        // A list item need not start with a capital; a paragraph must.
        {"\\begin{itemize}\\item les formats. Ils sont là.\\end{itemize}", "les", "grammalecte",
         "majuscule_début_paragraphe", false},
        {"Voici.\n\nles formats. Ils sont là.", "les", "grammalecte", "majuscule_début_paragraphe", true},
        {"\\begin{itemize}\\item le le chat.\\end{itemize}", "le le", "grammalecte", "doublon", true},
        {"\\begin{itemize}\\item the cat. It runs.\\end{itemize}", "the", "harper", "Capitalization", false},
        {"\\begin{itemize}\\item The cat. it runs.\\end{itemize}", "it", "harper", "Capitalization", true},
        {"Intro.\n\nthe cat. It runs.", "the", "harper", "Capitalization", true},
        // A blank before code or a file name, and the code's first
        // character: on the code; the writer's own punctuation stays.
        {"option \\texttt{-shell-escape} de", " -", "grammalecte", "esp_avant_après_tiret", false},
        {"voir $x$ ici", " x", "grammalecte", "r", false},
        {"voir $x$ $y$ ici", "x y", "grammalecte", "r", false},
        {"voir \\texttt{x} , ici", " ,", "grammalecte", "r", true},
        {"voir $x$ ici", " ", "grammalecte", "r", true},
        {"le fichier \\emph{.tex} :", " .", "grammalecte", "typo_point_collé_à_mot_suivant", false},
        {"le fichier .tex :", "tex", "hunspell", "spelling", false},
        {"la fin .Puis", " .", "grammalecte", "typo_point_collé_à_mot_suivant", true},
        // The ordinal of a letter that stands for a number; not typed.
        {"le i\\ieme{} label", "iᵉ", "grammalecte", "spelling", false},
        {"le n\\textsuperscript{th} term", "nᵗʰ", "hunspell", "spelling", false},
        {"le ie label", "ie", "hunspell", "spelling", true},
    };
    for (const Cas& c : cas) {
        const std::vector<Paragraphe> ps = ParagraphesDeCheck(U16(c.source));
        const std::u16string prose = U16(c.prose);
        size_t k = 0;
        while (k < ps.size() && ps[k].prose.find(prose) == std::u16string::npos) ++k;
        ASSERT_LT(k, ps.size()) << c.source;
        verification::Constatation t;
        t.verificateur = c.verificateur;
        t.regle = c.regle;
        t.debutProse = ps[k].prose.find(prose);
        t.finProse = t.debutProse + prose.size();
        if (t.regle == "spelling") t.mot = c.prose;
        Etendue e;
        const bool montree = !verification::EstEcartee(ps[k], verification::TrouveAdresses(ps[k].prose), t, true) &&
                             verification::RameneALaSource(ps[k], t.debutProse, t.finProse, e);
        EXPECT_EQ(montree, c.montree) << c.source << " / " << c.prose;
    }
}

size_t DescripteursOuverts() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// Workers that fail once started, the first or one of the others: every
// pipe is closed and every child waited for (none left, not even a zombie).
TEST(Grammalecte, TravailleursQuiEchouentSansFuite) {
    const std::filesystem::path dossier = std::filesystem::temp_directory_path() /
                                          ("filtre-latex-grammalecte-" + std::to_string(getpid()));
    std::filesystem::create_directories(dossier);
    const auto script = [&](const char* nom, const char* corps) {
        const std::string chemin = (dossier / nom).string();
        std::ofstream(chemin) << corps;
        return chemin;
    };
    const std::string refuse = script("refuse.sh", "echo '{\"error\": \"no grammalecte here\"}'\n");
    // The first one started is ready and waits for the end of its input;
    // the others refuse.
    const std::string premier = script("premier.sh",
                                       "if mkdir \"$0.d\" 2>/dev/null; then echo '{\"ready\": true}'; cat >/dev/null;"
                                       " else echo '{\"error\": \"second\"}'; fi\n");
    for (const auto& [chemin, travailleurs, message] :
         {std::tuple{refuse, 1u, "no grammalecte here"}, std::tuple{premier, 4u, "second"}}) {
        const size_t avant = DescripteursOuverts();
        verification::OptionsGrammalecte options;
        options.pythons = {"/bin/sh"};
        options.script = chemin;
        options.travailleurs = travailleurs;
        try {
            verification::CreeVerificateurGrammalecte(options);
            ADD_FAILURE() << chemin << " started";
        } catch (const verification::ErreurVerificateur& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        EXPECT_EQ(DescripteursOuverts(), avant) << chemin;
        errno = 0;
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << chemin;
        EXPECT_EQ(errno, ECHILD) << chemin;
    }
    std::filesystem::remove_all(dossier);
}

}  // namespace
