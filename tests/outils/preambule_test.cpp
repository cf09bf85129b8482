// The preamble reader: what it finds in each form of declaration, and that
// hostile inputs cost their length (no deep stack, no quadratic time).
#include "outils/preambule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Liste = std::vector<std::string>;

// The class as "class:options|name", each \usepackage as "options|packages",
// each polyglossia main language as "=name", each other one as "+name".
Liste Resume(const outils::Preambule& p) {
    Liste resume;
    const auto joins = [](const Liste& l) {
        std::string s;
        for (const std::string& e : l) s += (s.empty() ? "" : ",") + e;
        return s;
    };
    if (!p.classe.noms.empty()) resume.push_back("class:" + joins(p.classe.options) + "|" + joins(p.classe.noms));
    for (const outils::Paquets& q : p.paquets) resume.push_back(joins(q.options) + "|" + joins(q.noms));
    for (const std::string& l : p.languesPolyglossia) resume.push_back("=" + l);
    for (const std::string& l : p.autresLanguesPolyglossia) resume.push_back("+" + l);
    return resume;
}

TEST(Preambule, FormesDesDeclarations) {
    struct Cas {
        const char* source;
        Liste attendu;
    };
    const Cas cas[] = {
        {"\\usepackage[latin1]{inputenc}", {"latin1|inputenc"}},
        {"\\usepackage{inputenc}", {"|inputenc"}},
        {"\\usepackage[T1, latin9 ,]{fontenc,inputenc}", {"T1,latin9|fontenc,inputenc"}},
        {"\\usepackage \n [ french ] \n\t { babel }", {"french|babel"}},
        {"\\usepackage% a comment\n[french]%\n{babel}", {"french|babel"}},
        {"\\usepackage[%\n  english,% the second\n  french%\n]{babel}", {"english,french|babel"}},
        {"\\usepackage[fr%\nench]{babel}", {"french|babel"}},  // a comment takes its line break
        {"% \\usepackage[a]{b}\n\\usepackage[c]{d}", {"c|d"}},
        {"x % \\usepackage[a]{b}", {}},
        {"50\\% \\usepackage[a]{b}", {"a|b"}},       // \% is a percent sign
        {"\\\\% \\usepackage[a]{b}", {}},            // \\ is a line break: the % is a comment
        {"\\\\\\% \\usepackage[a]{b}", {"a|b"}},     // \\ then \%
        {"\\usepackage[50\\%]{b}", {"50\\%|b"}},
        {"\\usepackagex[a]{b}\\usepackage@[c]{d}", {}},
        {"\\usepackage[a]{b}\\usepackage[c]{d}", {"a|b", "c|d"}},
        {"\\usepackage[latin1", {}},
        {"\\usepackage[latin1]", {}},
        {"\\usepackage[latin1]{inputenc", {}},
        // A bracket runs on to the first closing one, as TeX reads it.
        {"\\usepackage[a{b}\n\\usepackage[c]{d}", {"a{b}\n\\usepackage[c|d"}},
        {"\\usepackage[a]{b\\usepackage[c]{d}", {"a|b\\usepackage[c]{d"}},
        {"\\usepackage{polyglossia}\\setmainlanguage[variant=british]{ english }", {"|polyglossia", "=english"}},
        {"\\setdefaultlanguage{french}\\setmainlanguage{german}", {"=french", "=german"}},
        {"\\setotherlanguages{english, german}\\setotherlanguage[variant=swiss]{ french }",
         {"+english", "+german", "+french"}},
        {"\\documentclass[a4paper,%\n 11pt]{ book }\\documentclass{article}\\RequirePackage{xcolor}",
         {"class:a4paper,11pt|book", "|xcolor"}},
        {"\\documentclass[../these.tex]{subfiles}", {"class:../these.tex|subfiles"}},
        {"\\usepackage[a]{b}\\begin {document}\\usepackage[c]{d}", {"a|b"}},
        {"\\begin{abstract}\\usepackage[c]{d}", {"c|d"}},
        {"% \\begin{document}\n\\usepackage[c]{d}", {"c|d"}},
        {"\\", {}},
        {"", {}},
    };
    for (const Cas& c : cas) EXPECT_EQ(Resume(outils::LisPreambule(c.source)), c.attendu) << c.source;
}

// Each of these once blew the stack (a regular expression that recursed once
// a character) or could take time quadratic in their length.
TEST(Preambule, LonguesEntrees) {
    const std::string a(300000, 'a'), blancs(200000, ' ');
    struct Cas {
        std::string source;
        Liste attendu;
    };
    const Cas cas[] = {
        {"\\usepackage[" + a, {}},
        {"\\usepackage[" + a + "]{babel}\\usepackage[french]{babel}", {"french|babel"}},
        {"\\usepackage" + blancs + "[french]" + blancs + "{babel}", {"french|babel"}},
        {"\\setmainlanguage" + blancs + "{french}", {"=french"}},
        {"\\setmainlanguage[" + a, {}},
        {"\\setmainlanguage{" + a, {}},
        {"\\documentclass[" + a, {}},
        {"\\documentclass" + blancs + "{book}\\setotherlanguages{" + a, {"class:|book"}},
        {std::string(100000, '%') + "\n\\usepackage[c]{d}", {"c|d"}},
        {std::string(100001, '\\') + "usepackage[c]{d}", {"c|d"}},
    };
    for (const Cas& c : cas) EXPECT_EQ(Resume(outils::LisPreambule(c.source)), c.attendu) << c.source.substr(0, 40);
    // Many unclosed brackets one after the other: each is read once.
    std::string repetes;
    for (int k = 0; k < 20000; ++k) repetes += "\\usepackage[";
    EXPECT_EQ(Resume(outils::LisPreambule(repetes + "x]{y}")).size(), 1u);
}

TEST(Preambule, LongueurBornee) {
    const std::string dedans(outils::LONGUEUR_MAX, 'a'), dehors(outils::LONGUEUR_MAX + 1, 'a');
    EXPECT_EQ(outils::LisPreambule("\\usepackage[" + dedans + "]{b}").paquets.size(), 1u);
    EXPECT_EQ(outils::LisPreambule("\\usepackage[" + dehors + "]{b}").paquets.size(), 0u);
}

}  // namespace
