// Commands: names, stars, spaces, paragraph breaks, arguments and declarations.
#include <set>
#include <string>

#include "cas.h"

namespace {

const Cas CAS_COMMANDES[] = {
    {"section", u"\\section{Title}", Masques(6) + "\n\n▪Title▪", ""},
    {"section etoilee", u"\\section*{Title}", Masques(7) + "\n\n▪Title▪", ""},
    {"section sans accolades", u"\\section Title", Masques(7) + "\n\nTitle", ""},
    {"section puis ligne", u"\\section{A}\nText", Masques(6) + "\n\n▪A▪ Text", ""},
    {"section deux espaces", u"\\section  {A}", Masques(8) + "\n\n▪A▪", ""},
    {"section chiffre", u"\\section2", Masques(6) + "\n\n2", ""},
    {"begin sans region", u"\\begin{itemize}", Masques(4) + "\n\n" + Masques(9), ""},
    {"end", u"\\end{itemize}", Masques(2) + "\n\n" + Masques(9), ""},
    {"begin espace", u"\\begin {itemize}", Masques(5) + "\n\n▪itemize▪", ""},
    {"begin etoile", u"\\begin*{x}", Masques(10), ""},
    {"declaration", u"{\\bf text}", Masques(5) + "text▪", "     2222 "},
    {"declaration jusqu'a la fin du groupe", u"{\\it a} b", Masques(5) + "a▪ b", "     1   "},
    {"argument gras", u"\\textbf{bold} rest", Masques(8) + "bold▪ rest", "        2222      "},
    {"espace avant le groupe", u"\\emph {word} more", Masques(7) + "word▪ more", "      11111111111"},
    {"premier argument masque", u"\\textcolor{red}{text}", Masques(16) + "text▪", ""},
    {"deux arguments masques", u"\\fcolorbox{black}{white}{text}", Masques(25) + "text▪", ""},
    {"trois groupes apres textcolor", u"\\textcolor{red}{a}{b}", Masques(16) + "a▪▪b▪", ""},
    {"option ne compte pas", u"\\textcolor[rgb]{red}{a}", Masques(21) + "a▪", ""},
    {"citation", u"\\cite[p.~3]{key}", Masques(12) + "key▪", "            ggg "},
    {"etiquette", u"\\label{sec:intro}", Masques(17), ""},
    {"commande inconnue", u"\\foo{a}[b]{c}", Masques(13), ""},
    {"inconnue avec commande dedans", u"\\foo{\\emph{x}}", Masques(14), ""},
    {"noindent puis groupe", u"\\noindent {\\bf x}", Masques(15) + "x▪", "               2 "},
    {"argument vide", u"\\textbf{}", Masques(9), ""},
    {"declaration et option", u"\\bf[x] text", Masques(6) + " text", "   22222222"},
    {"declaration vide", u"{\\bf}", Masques(5), ""},
    {"declaration en fin de texte", u"a\\bf", "a▪▪▪", ""},
    {"cedille", u"\\c{c}", Masques(4) + "ç", ""},
    {"cedille majuscule", u"\\c{C}", Masques(4) + "Ç", ""},
    {"cedille en fin de groupe", u"{\\c{c}}", Masques(5) + "ç▪", ""},
    {"c sans cedille", u"\\c{x}", Masques(5), ""},
    {"lettre accentuee", u"\\é", "▪é", ""},
    {"environnement apres double barre", u"\\\\\\begin{equation}x\\end{equation}",
     "▪\\" + Masques(4) + "\n\n" + Masques(10) + "x" + Masques(2) + "\n\n" + Masques(10), ""},
    {"item symbole", u"\\item a", Masques(4) + "• a", ""},
    {"item etoile", u"\\item* a", Masques(7) + "a", ""},
    {"mathbb symbole", u"\\mathbb{R}", Masques(6) + "A▪R▪", ""},
    {"mathbb etoile", u"\\mathbb*{R}", Masques(9) + "R▪", ""},
    {"grand LARGE", u"\\LARGE text", Masques(7) + "text", ""},
    {"argument visible imbrique", u"\\emph{a \\textbf{b} c}", Masques(6) + "a " + Masques(8) + "b▪ c▪",
     "      11111111113111 "},
};

CAS_DE_FILTRE(Commandes, CAS_COMMANDES);

const Cas CAS_SYMBOLES[] = {
    {"alpha", u"\\alpha", Masques(5) + "α", ""},
    {"Alpha", u"\\Alpha", Masques(5) + "Α", ""},
    {"alpha etoile", u"\\alpha*", Masques(7), ""},
    {"lll", u"\\lll", Masques(3) + "⋘", ""},
    {"ll", u"\\ll", Masques(2) + "≪", ""},
    {"infty", u"\\infty", Masques(5) + "∞", ""},
    {"int sans symbole", u"\\int", Masques(4), ""},
    {"logo", u"\\LaTeX{}", "▪LaTeX▪▪", ""},
    {"ordinal", u"1\\ier", "1▪▪er", ""},
    {"guillemets francais", u"\\og Bonjour\\fg{}", "▪«\u2009 Bonjour▪\u2009»▪▪", ""},
    {"setminus", u"\\setminus", Masques(7) + "∖∖", ""},
    {"symbole puis espaces gardes", u"\\alpha  b", Masques(5) + "α▪ b", ""},
    {"barre oblique inverse", u"\\textbackslash\\'e", Masques(13) + "\\▪'e", ""},
};

CAS_DE_FILTRE(Symboles, CAS_SYMBOLES);

// Every row of COMMANDES, as the scanner finds it by its name: three brace
// arguments, each visible (with the row's style) or masked as the row's flags
// say. A row that the lookup missed would mask all three. Names that are also
// symbols are converted instead, and a name on two rows keeps its first.
TEST(Commandes, ChaqueLigneTrouveeParSonNom) {
    std::set<std::u16string_view> vus;
    for (const Analyseur::Commande& ligne : Analyseur::COMMANDES) {
        const std::u16string_view nom = ligne.nom.Vue();
        if (!vus.insert(nom).second || Analyseur::SYMBOLES.count(ligne.nom) != 0) continue;
        // By append: GCC 12 at -O3 takes `u"\\" + temporary` for an overlapping copy.
        const std::u16string source = std::u16string(u"\\").append(nom) + u"{a}{b}{c}";
        const aide::Texte texte = aide::Filtre(source);
        const uint32_t d = ligne.drapeaux;
        for (size_t k = 1; k <= 3; ++k) {
            const bool visible = !(d & (Analyseur::CMD_MASQUE_UN | Analyseur::CMD_MASQUE_DEUX)) ||
                                 ((d & Analyseur::CMD_MASQUE_UN) && k > 1) ||
                                 ((d & Analyseur::CMD_MASQUE_DEUX) && k > 2);
            const size_t i = source.size() - 9 + 3 * (k - 1) + 1;  // the letter inside the k-th group
            const std::string quoi = std::string(nom.begin(), nom.end()) + " argument " + std::to_string(k);
            EXPECT_EQ(texte[i], visible ? source[i] : AnalyseurLatex::CAR_MASQUE) << quoi;
            EXPECT_EQ(texte.DonneAttribut(i), visible ? ligne.style : 0u) << quoi;
        }
    }
    EXPECT_GT(vus.size(), 100u);
}

}  // namespace
