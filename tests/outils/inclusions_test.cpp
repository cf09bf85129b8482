// The input commands of a file: which ones LaTeX reads (the filter decides
// what is a comment or a hidden region), in each form; the magic comment.
#include "outils/inclusions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/utf.h"

namespace {

using Liste = std::vector<std::string>;

std::u16string U16(std::string_view s) {
    std::u16string u;
    kvo::DecodeUtf8(s, u, nullptr);
    return u;
}

// Each input followed as "command:folder:file", and "only:a,b" for \includeonly.
Liste Suivies(const std::string& source, bool sansVocabulaire = false) {
    outils::OptionsVocabulaire options;
    options.aucun = sansVocabulaire;
    const std::u16string texte = U16(source);
    const outils::InclusionsFichier f = outils::TrouveInclusions(texte, "t.tex", options, nullptr);
    Liste l;
    for (const outils::Inclusion& i : f.inclusions) {
        l.push_back(i.commande + ":" + i.dossier + ":" + i.fichier);
        EXPECT_EQ(texte.compare(i.position, 1 + i.commande.size(), std::u16string(u"\\").append(U16(i.commande))), 0);
    }
    if (f.seulement) {
        std::string s = "only:";
        for (const std::string& n : *f.seulement) s += (s.size() > 5 ? "," : "") + n;
        l.push_back(s);
    }
    return l;
}

TEST(Inclusions, CellesQueLaTeXLit) {
    struct Cas {
        const char* source;
        Liste attendu;
    };
    const Cas cas[] = {
        {"\\input{a}\\include{ b/c }", {"input::a", "include::b/c"}},
        {"\\input a.tex\n\\input{x}", {"input::a.tex", "input::x"}},  // TeX's form without braces
        {"\\subfile{chap/s}", {"subfile::chap/s"}},
        {"\\import{parts/}{p}\\subimport*{sub/} {q}", {"import:parts/:p", "subimport:sub/:q"}},
        {"\\inputfrom{d}{f}\\subincludefrom{e}{g}", {"inputfrom:d:f", "subincludefrom:e:g"}},
        {"\\includeonly{a, b/c}\n\\include{a}", {"include::a", "only:a,b/c"}},
        // Not read by LaTeX, and so not followed:
        {"% \\input{a}\n\\input{b}", {"input::b"}},
        {"50\\% \\input{a}", {"input::a"}},  // an escaped percent starts no comment
        {"\\begin{comment}\n\\input{a}\n\\end{comment}\n\\input{b}", {"input::b"}},
        {"\\begin{verbatim}\n\\input{a}\n\\end{verbatim}", {}},
        {"\\verb|\\input{a}| \\input{b}", {"input::b"}},
        {"% filtre-latex: ignore begin\n\\input{a}\n% filtre-latex: ignore end\n\\include{b}", {"include::b"}},
        {"\\newcommand{\\chap}{\\input{a}}\n\\input{b}", {"input::b"}},  // a definition's body
        // Not input commands, or not whole:
        {"\\inputminted{c}{a.c}\\input@path\\includegraphics{a}\\inputs{a}", {}},
        {"\\input{a", {}},
        {"\\import{d}", {}},
        {"\\input{}", {}},
    };
    for (const Cas& c : cas) EXPECT_EQ(Suivies(c.source), c.attendu) << c.source;
    // Without the vocabulary the built-in tables still hide comments.
    EXPECT_EQ(Suivies("% \\input{a}\n\\input{c}", true), Liste{"input::c"});
}

TEST(Inclusions, LonguesEntrees) {
    // Each command reads a bounded span: a long argument is no path, and a
    // long run of commands costs its length.
    EXPECT_EQ(Suivies(std::string("\\input{").append(5000, 'a').append("}")), Liste{});
    std::string beaucoup;
    for (int i = 0; i < 20000; ++i) beaucoup += "\\input{";
    EXPECT_EQ(Suivies(beaucoup), Liste{});
}

TEST(Inclusions, RacineMagique) {
    const std::pair<const char*, std::optional<std::string>> cas[] = {
        {"% !TEX root = ../these.tex\n", "these.tex"},
        {"%!TeX root=../main.tex", "main.tex"},
        {"text\n  %% ! tex  ROOT  =  sub/r.tex  \r\n", "chap/sub/r.tex"},
        {"% TEX root = ../these.tex\n", std::nullopt},
        {"\\input{x} % !TEX root = ../these.tex\n", std::nullopt},
        {"% !TEX root =\n", std::nullopt},
    };
    for (const auto& [source, attendu] : cas) {
        const std::optional<std::string> racine = outils::RacineMagique(U16(source), "chap/c.tex");
        // Compared as paths: Windows writes its own separator.
        EXPECT_EQ(racine.has_value(), attendu.has_value()) << source;
        if (racine && attendu) {
            EXPECT_EQ(std::filesystem::path(*racine), std::filesystem::path(*attendu)) << source;
        }
    }
}

}  // namespace
