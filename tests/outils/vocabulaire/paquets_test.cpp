// The bundled vocabulary at work: for each package file, sources filtered
// with it and the exact view expected ("▪" a mask; styles as in the
// analyser's cases: 'g' not prose, '4' superscript, '2' bold).
#include <gtest/gtest.h>

#include <string>

#include "../../aide/vue_vocabulaire.h"
#include "vocabulaire/fourni.h"

namespace {

// Appends the mark n times because it takes several bytes in UTF-8, which rules out the fill
// constructor of std::string. Here n counts masked UTF-16 units of the source, not bytes of the
// result.
std::string M(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += "▪";
    return s;
}

// Not prose on [debut, fin) of a text of n units, no style elsewhere.
std::string G(size_t n, size_t debut, size_t fin) { return aide::Styles(n, {{debut, fin, 'g'}}); }

// One source and its view, which keeps one position per UTF-16 unit of the source. For a\hfill b,
// nine units give "a", five masks, two spaces and "b": the six units of \hfill become five masks
// and a space set against their right end. When a case is changed, the counts given to M and G
// must still add up to the length of the source.
struct CasPaquet {
    const char* nom;  // the package file, then the case
    std::u16string source;
    std::string texte;
    std::string styles;  // empty: no style anywhere
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CasPaquet. Without it, a parameter would be printed as raw bytes.
void PrintTo(const CasPaquet& cas, std::ostream* flux) { *flux << cas.nom; }

const CasPaquet CAS_PAQUETS[] = {
    {"base: espace entre deux mots", u"a\\hfill b", "a" + M(5) + "  b", ""},
    {"base: le groupe suivant reste du texte", u"\\noindent{\\bf x} y", M(14) + "x▪ y", aide::Styles(18, {{14, 15, '2'}})},
    {"base: par est un saut de paragraphe", u"\\par Puis", M(2) + "\n\n Puis", ""},
    {"base: longueur masquee", u"\\vspace{1cm}Texte", M(12) + "Texte", ""},
    {"base: hspace laisse une espace", u"a\\hspace{1cm}b", "a" + M(11) + " b", ""},
    {"base: texttt hors prose", u"\\texttt{code}", M(8) + "code▪", G(13, 8, 12)},
    {"base: textsuperscript en exposant", u"2\\textsuperscript{e}", "2" + M(17) + "e▪", aide::Styles(20, {{18, 19, '4'}})},
    {"logos: LaTeXe et TeX hors prose", u"\\LaTeXe{} et \\TeX.", "LaTeX2e▪▪ et ▪TeX.",
     aide::Styles(18, {{0, 7, 'g'}, {14, 17, 'g'}})},
    {"babel-french: ordinal et up en exposant", u"2\\ieme{} et \\up{e}", "2" + M(4) + "e▪▪ et " + M(4) + "e▪",
     aide::Styles(18, {{5, 6, '4'}, {16, 17, '4'}})},
    {"babel-french: numero", u"\\no 5", "▪n° 5", ""},
    {"references: ref", u"la figure \\ref{f:a}.", "la figure " + M(8) + "1.", G(20, 18, 19)},
    {"references: eqref", u"\\eqref{e}", M(6) + "(1)", G(9, 6, 9)},
    {"references: crefrange", u"\\crefrange{a}{b}", M(15) + "1", G(16, 15, 16)},
    {"references: vref", u"\\vref{x}", M(7) + "1", G(8, 7, 8)},
    {"hyperref: href, adresse masquee", u"\\href{http://a.b}{texte}", M(18) + "texte▪", ""},
    {"hyperref: url, avec % et # dedans", u"\\url{http://a.b/%20#x}", M(19) + "URL", G(22, 19, 22)},
    {"hyperref: hyperref", u"\\hyperref[sec]{la section}", M(15) + "la section▪", ""},
    {"biblatex: textcite", u"selon \\textcite{dupont},", "selon " + M(11) + "Martin,", G(24, 17, 23)},
    {"biblatex: parencite, note masquee", u"\\parencite[p.~3]{k}", M(17) + "k▪", G(19, 17, 18)},
    {"biblatex: footcite masquee", u"a\\footcite{k} b", "a" + M(12) + " b", ""},
    {"biblatex: autocites", u"\\autocites{a}[p.~2]{b}", M(11) + "a" + M(8) + "b▪",
     aide::Styles(22, {{11, 12, 'g'}, {20, 21, 'g'}})},
    {"biblatex: citet de natbib", u"\\citet{k}", M(3) + "Martin", G(9, 3, 9)},
    {"glossaries: gls", u"le \\gls{api}", "le " + M(6) + "ABC", G(12, 9, 12)},
    {"glossaries: acrshort", u"\\acrshort{TOD}", M(11) + "ABC", G(14, 11, 14)},
    {"siunitx: SI", u"\\SI{3}{km}", M(4) + "3" + M(2) + "km▪", aide::Styles(10, {{4, 5, 'g'}, {7, 9, 'g'}})},
    {"csquotes: enquote", u"\\enquote{mot}", M(9) + "mot▪", ""},
    {"csquotes: foreignquote", u"\\foreignquote{english}{word}", M(23) + "word▪", ""},
    {"todonotes: todo", u"a\\todo[inline]{fix} b", "a" + M(18) + " b", ""},
    {"verbatim: verb", u"\\verb|\\x{|", M(6) + "\\x{▪", G(10, 6, 9)},
    {"verbatim: environnement", u"a \\begin{verbatim}x\\end{verbatim} b", "a " + M(29) + "\n\n b", ""},
    {"verbatim: alltt", u"\\begin{alltt}x\\end{alltt}", M(23) + "\n\n", ""},
    {"listings: lstinline", u"\\lstinline|int x;|", M(11) + "int x;▪", G(18, 11, 17)},
    {"listings: mintinline", u"\\mintinline{c}|x|", M(15) + "x▪", G(17, 15, 16)},
    {"listings: minted", u"\\begin{minted}{c}\nx\n\\end{minted}", M(30) + "\n\n", ""},
    {"graphics: includegraphics", u"\\includegraphics[width=2cm]{a.png}", M(34), ""},
    {"graphics: captionof", u"\\captionof{figure}{Texte}", M(19) + "Texte▪", ""},
    {"tables: multicolumn", u"\\multicolumn{2}{c}{Texte}", M(19) + "Texte▪", ""},
    {"tables: tabular et hline", u"\\begin{tabular}{lc}\\hline a\\end{tabular}",
     M(4) + "\n\n" + M(9) + M(4) + M(6) + " a" + M(2) + "\n\n" + M(9), ""},
    {"tikz: tikz", u"a \\tikz{\\draw (0,0);} b", "a " + M(19) + " b", ""},
    {"tikz: chemin dans le texte", u"a \\draw[->] (0,0) to [out=10] (1,1); b", "a " + M(34) + " b", ""},
    {"tikz: tikz puis chemin sur deux lignes", u"\\tikz \\draw\n(0,0) pic {d};", M(26), ""},
    {"tikz: noeud et son texte", u"\\node at (1,0) {Texte}; b", M(23) + " b", ""},
    {"tikz: path d'url, nom de fichier", u"\\path{/usr/bin} x", M(15) + " x", ""},
    {"tikz: path d'url entre barres, pas un chemin", u"\\path|/usr| (vu); x", M(5) + "|/usr| (vu); x", ""},
    {"tikz: un nom seul dans une phrase", u"\\fill remplit; x", M(5) + " remplit; x", ""},
    {"base: option d'une commande sans argument", u"\\tableofcontents[currentsection] Suite", M(32) + " Suite", ""},
    {"tikz: axis", u"\\begin{axis}x\\end{axis}", M(21) + "\n\n", ""},
    {"tikz: exemple de code, accolade jamais fermee", u"\\begin{codeexample}[]\nchild { x\n\\end{codeexample} b",
     M(47) + "\n\n b", ""},
    {"beamer: alert", u"\\alert{mot}", M(7) + "mot▪", ""},
    {"beamer: pause", u"\\pause Suite", M(6) + " Suite", ""},
    {"beamer: calque puis argument", u"\\only<2->{mot} fin", M(10) + "mot▪ fin", ""},
    // Each item starts a paragraph.
    {"base: calque d'un item", u"\\item<2> oui", M(3) + "\n\n" + M(3) + " oui", ""},
    {"base: etiquette d'un item", u"\\item[Fruits :] pommes", M(3) + "\n\n▪Fruits :▪ pommes", ""},
    {"beamer: pas un calque", u"\\alert <a {x}", M(7) + "<a ▪x▪", ""},
    {"beamer: titre du frame", u"\\begin{frame}{Titre}x\\end{frame}",
     M(4) + "\n\n" + M(7) + "▪Titre▪x" + M(2) + "\n\n" + M(7), ""},
    {"bussproofs: prooftree", u"\\begin{prooftree}\\AxiomC{A}\\end{prooftree}", M(40) + "\n\n", ""},
    {"xspace: xspace", u"ABC\\xspace{} x", "ABC" + M(9) + " x", ""},
    {"ltxdoc: cs", u"\\cs{textbf}", M(4) + "textbf▪", G(11, 4, 10)},
    {"ltxdoc: cmd lu tel quel", u"\\cmd{\\foo}", M(5) + "\\foo▪", G(10, 5, 9)},
};

class Paquets : public testing::TestWithParam<CasPaquet> {};

TEST_P(Paquets, Filtre) {
    const CasPaquet& cas = GetParam();
    // The bundled vocabulary is passed whole: the package named in nom only labels the case. A row
    // added for one package can therefore change the result of a case listed under another.
    const aide::Vue vue = aide::FiltreVue(cas.source, outils::VocabulaireFourni());
    EXPECT_EQ(vue.texte, cas.texte) << cas.nom;
    // An empty styles field stands for one blank per source unit, so a style that appears where
    // none is expected fails the case too.
    EXPECT_EQ(vue.styles, cas.styles.empty() ? std::string(cas.source.size(), ' ') : cas.styles)
        << cas.nom << "\n  texte: " << vue.texte;
}

// googletest accepts only ASCII letters, digits and underscores in a parameter name, so each other
// byte becomes an underscore: "base: longueur masquee" gives base__longueur_masquee. Names must
// also be unique, so two cases may not differ by punctuation alone.
std::string NomDuCas(const testing::TestParamInfo<CasPaquet>& info) {
    std::string n;
    // The cast matters for bytes above 127: where char is signed they would be negative, and
    // std::isalnum is undefined for such values.
    for (const char* c = info.param.nom; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Cas, Paquets, testing::ValuesIn(CAS_PAQUETS), NomDuCas);

// Without the vocabulary, the same sources filter as they always did.
TEST(Paquets, SansVocabulaireRienNeChange) {
    // An empty vocabulary must give the same view as the call that takes none. The table serves
    // here as a stock of sources, and its expected texts and styles are not consulted.
    const Vocabulaire vide;
    for (const CasPaquet& cas : CAS_PAQUETS)
        EXPECT_EQ(aide::FiltreVue(cas.source, vide), aide::FiltreVue(cas.source)) << cas.nom;
}

}  // namespace
