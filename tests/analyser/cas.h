// A filter case: a source and the exact view expected from it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../aide/vue.h"

// n mask code units, as the view shows them.
inline std::string Masques(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += "▪";
    return s;
}

struct Cas {
    const char* nom;
    std::u16string source;
    std::string texte;   // the view, "▪" for a mask code unit
    std::string styles;  // one character per code unit; empty: no style anywhere
};

inline void PrintTo(const Cas& cas, std::ostream* flux) { *flux << cas.nom; }

class CasDeFiltre : public testing::TestWithParam<Cas> {};

inline void VerifieCas(const Cas& cas) {
    const aide::Vue vue = aide::FiltreVue(cas.source);
    EXPECT_EQ(vue.texte, cas.texte) << cas.nom;
    const std::string styles = cas.styles.empty() ? std::string(cas.source.size(), ' ') : cas.styles;
    EXPECT_EQ(vue.styles, styles) << cas.nom << "\n  texte: " << vue.texte;
    EXPECT_EQ(aide::Filtre(cas.source).Longueur(), cas.source.size());
}

inline std::string NomDuCas(const testing::TestParamInfo<Cas>& info) {
    std::string n;
    for (const char* c = info.param.nom; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
}

// One parameterised suite per table of cases.
#define CAS_DE_FILTRE(Suite, tableau)                          \
    class Suite : public CasDeFiltre {};                       \
    TEST_P(Suite, Filtre) { VerifieCas(GetParam()); }          \
    INSTANTIATE_TEST_SUITE_P(Cas, Suite, testing::ValuesIn(tableau), NomDuCas)
