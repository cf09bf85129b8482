// The bracket memory against a plain matcher, searched as the scan searches:
// at increasing openings, an answer taken when one is kept, a search that
// writes its answers otherwise. Both widths of position give the same
// answers: the 64-bit one is what a text over 2^30 code units gets.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analyser/correspondances.h"

namespace {

// For each `{` of s, its `}`, or SIZE_MAX when none closes it.
std::vector<size_t> Paires(const std::string& s) {
    std::vector<size_t> fermant(s.size(), SIZE_MAX), ouverts;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '{') {
            ouverts.push_back(i);
        } else if (s[i] == '}' && !ouverts.empty()) {
            fermant[ouverts.back()] = i;
            ouverts.pop_back();
        }
    return fermant;
}

// What the memory answers for each `{` of s, searched for in the order of
// the text over the whole of it; how many searches it took.
template <class P>
std::vector<size_t> Reponses(const std::string& s, size_t& recherches) {
    MemoireCorrespondances<P> memoire;
    std::vector<size_t> reponses(s.size(), SIZE_MAX);
    recherches = 0;
    for (size_t o = 0; o < s.size(); ++o) {
        if (s[o] != '{') continue;
        if (const auto* c = memoire.Donne(o); c != nullptr) {
            reponses[o] = c->Trouvee() ? c->Fermeture() : SIZE_MAX;
            continue;
        }
        ++recherches;
        const size_t base = memoire.Commence();
        size_t k = o + 1;
        bool trouvee = false;
        for (; k < s.size(); ++k) {
            if (s[k] == '{') memoire.Ajoute(k);
            else if (s[k] == '}' && memoire.AucunOuvert()) {
                trouvee = true;
                break;
            } else if (s[k] == '}') memoire.FermeDernier(k);
        }
        memoire.Termine(base, trouvee ? k : s.size(), s.size());
        reponses[o] = trouvee ? k : SIZE_MAX;
    }
    return reponses;
}

TEST(MemoireCorrespondances, CommeUnAppariementSimple) {
    std::mt19937 alea(11);
    // Regular and irregular nesting, closed and not, and random texts.
    std::vector<std::string> textes = {"{{{{{{", "{{a{{a{{a", "{a{aa{a{aa{a{aa", "{{}{{}{{}", "{}{}{}", "{{{}}}{", "}{}{"};
    for (int essai = 0; essai < 300; ++essai) {
        std::string s;
        const size_t n = 1 + alea() % 60;
        for (size_t k = 0; k < n; ++k) s += "{{}a"[alea() % (essai % 2 ? 4 : 3)];
        textes.push_back(s);
    }
    for (const std::string& s : textes) {
        size_t recherches32 = 0, recherches64 = 0;
        const std::vector<size_t> attendu = Paires(s);
        EXPECT_EQ(Reponses<uint32_t>(s, recherches32), attendu) << s;
        EXPECT_EQ(Reponses<size_t>(s, recherches64), attendu) << s;
        EXPECT_EQ(recherches32, recherches64) << s;
    }
    // Each brace is searched over once: a text of nested braces that none
    // closes takes one search, however deep.
    size_t recherches = 0;
    Reponses<uint32_t>(std::string(1000, '{') + std::string(1000, 'a') + "{{a{{a{{a", recherches);
    EXPECT_EQ(recherches, 1u);
}

}  // namespace
