// Style spans kept as runs (equal intervals, lengths changing by equal
// steps, or two steps taken in turn), read back as runs, per code unit, and by the reader that sweeps
// them as it goes: all agree with an OR per code unit.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/chaine_attributs.h"
#include "../aide/textes.h"

namespace {

using Texte = kvo::ChaineTemplateAvecAttributs<kvo::ChaineN>;

// Sequences of spans in progression, with one step or two in turn, broken
// now and then, in increasing
// order of their starts or not, with lots set at once among them.
TEST(Attributs, SuitesCommeUnOuParUnite) {
    std::mt19937 alea(2026);
    for (int essai = 0; essai < 2000; ++essai) {
        const size_t n = 1 + alea() % 300;
        Texte t(kvo::ChaineN(std::u16string(n, u'x')));
        std::vector<unsigned> attendu(n, 0);
        const bool enOrdre = essai % 3 != 0;
        size_t pos = 0;
        const auto mets = [&](size_t d, size_t len, unsigned bits) {
            t.MetsAttribut(d, len, bits);
            for (size_t i = d; i < std::min(n, d + len); ++i) attendu[i] |= bits;
        };
        for (int suite = alea() % 6; suite > 0; --suite) {
            const unsigned bits = 1u << (alea() % 3) | (alea() % 5 ? 0u : 1u << 31);
            const size_t pas0 = alea() % 8, pas[2] = {pas0, essai % 2 ? alea() % 8 : pas0};
            const size_t nombre = 1 + alea() % 20;
            size_t longueur = 1 + alea() % 30;
            const long ecart0 = static_cast<long>(alea() % 5) - 2;
            const long ecart[2] = {ecart0, essai % 4 == 1 ? static_cast<long>(alea() % 5) - 2 : ecart0};
            if (!enOrdre) pos = alea() % (n + 1);
            for (size_t k = 0; k < nombre && static_cast<long>(longueur) + ecart[k % 2] > 0; ++k) {
                mets(pos, longueur, bits);
                pos += pas[k % 2];
                longueur = static_cast<size_t>(static_cast<long>(longueur) + ecart[k % 2]);
            }
            if (alea() % 4 == 0) {
                std::vector<Texte::Pose> lot;
                for (int k = alea() % 4; k > 0; --k) {
                    const size_t d = enOrdre ? pos + alea() % 5 : alea() % (n + 1), len = alea() % 12;
                    lot.push_back({d, len, 2u});
                    for (size_t i = d; i < std::min(n, d + len); ++i) attendu[i] |= 2u;
                    if (enOrdre) pos = d;
                }
                t.MetsAttributs(std::move(lot));
            }
        }
        ASSERT_EQ(t.DonnePlagesAttributs(), aide::PlagesDe(attendu)) << essai;
        Texte::LecteurDePlages lecteur(t);
        for (size_t i = 0; i < n; i += 1 + alea() % 3) ASSERT_EQ(lecteur.Bits(i), attendu[i]) << essai << " at " << i;
        for (size_t i = 0; i < n; ++i) ASSERT_EQ(t.DonneAttribut(i), attendu[i]) << essai << " at " << i;
    }
}

}  // namespace
