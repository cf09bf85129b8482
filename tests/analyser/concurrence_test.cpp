// Calls on different texts at once: each thread gets what a lone call gives.
// Run under ThreadSanitizer by the preset `tsan`.
#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "../aide/vue.h"

namespace {

constexpr size_t NB_FILS = 16;
constexpr size_t NB_TOURS = 4;

const char16_t* const MORCEAUX[] = {
    u"\\section{Intro} % titre\n\n",
    u"Le \\emph{chat} co\\^ute 5~\\%, voir $x^2$ et \\cite[p.~3]{cle}.\n",
    u"\\begin{equation} a = b \\end{equation}\n",
    u"{\\bf gras} \\og oui\\fg{} --- x_{i} \\c{c}a \\alpha\\ldots\n",
    u"\\textcolor{red}{mot} ``oui'' <<non>> \\[ y \\] \\( z \\)\r\n\r\n",
    u"\\emph{ouvert [crochet {\\bf x $y^{z",
};

// A different text for each thread: the pieces in a rotated order, each
// repeated a number of times that depends on the thread.
std::u16string DonneTexte(size_t fil) {
    std::u16string texte;
    const size_t n = std::size(MORCEAUX);
    for (size_t tour = 0; tour < 40 + fil; ++tour)
        for (size_t i = 0; i < n; ++i) texte += MORCEAUX[(i + fil + tour) % n];
    return texte;
}

struct Resultat {
    std::u16string texte;
    std::vector<kvo::PlageAttribut> styles;
    bool operator==(const Resultat&) const = default;
};

Resultat Filtre(const std::u16string& source) {
    const aide::Texte texte = aide::Filtre(source);
    return {std::u16string(texte.Vue()), texte.DonnePlagesAttributs()};
}

TEST(Concurrence, SeizeTextesALaFois) {
    std::vector<std::u16string> sources;
    std::vector<Resultat> attendus;
    for (size_t f = 0; f < NB_FILS; ++f) {
        sources.push_back(DonneTexte(f));
        attendus.push_back(Filtre(sources.back()));
    }
    ASSERT_NE(attendus[0], attendus[1]);

    // Every thread starts together, then checks its own result each round.
    std::vector<size_t> ecarts(NB_FILS, 0);
    std::latch depart(NB_FILS);
    std::vector<std::thread> fils;
    for (size_t f = 0; f < NB_FILS; ++f)
        fils.emplace_back([&, f] {
            depart.arrive_and_wait();
            for (size_t t = 0; t < NB_TOURS; ++t)
                if (Filtre(sources[f]) != attendus[f]) ++ecarts[f];
        });
    for (std::thread& t : fils) t.join();
    for (size_t f = 0; f < NB_FILS; ++f) EXPECT_EQ(ecarts[f], 0u) << "thread " << f;
}

}  // namespace
