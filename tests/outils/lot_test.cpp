// Batches: results come back in input order whatever the threads do, and
// a receiver that stops ends the run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "lot.h"

namespace {

outils::Resultat Numero(size_t i) {
    // Later indices finish first, so the order has to be restored.
    std::this_thread::sleep_for(std::chrono::microseconds((64 - i % 64) * 20));
    outils::Resultat r;
    r.sortie = std::to_string(i);
    return r;
}

TEST(Lot, OrdreDesEntrees) {
    for (unsigned taches : {1u, 3u, 8u, 64u}) {
        std::vector<size_t> vus;
        const bool ok = outils::TraiteEnOrdre(300, taches, Numero, [&](size_t i, outils::Resultat& r) {
            EXPECT_EQ(r.sortie, std::to_string(i));
            vus.push_back(i);
            return true;
        });
        EXPECT_TRUE(ok);
        ASSERT_EQ(vus.size(), 300u) << taches;
        for (size_t i = 0; i < vus.size(); ++i) EXPECT_EQ(vus[i], i);
    }
}

TEST(Lot, ArretDuReceveur) {
    std::atomic<size_t> traites{0};
    size_t recus = 0;
    const bool ok = outils::TraiteEnOrdre(
        10000, 4,
        [&](size_t i) {
            ++traites;
            return Numero(i);
        },
        [&](size_t, outils::Resultat&) { return ++recus < 5; });
    EXPECT_FALSE(ok);
    EXPECT_EQ(recus, 5u);
    EXPECT_LT(traites.load(), 100u);  // work stops soon after
}

TEST(Lot, Vide) {
    EXPECT_TRUE(outils::TraiteEnOrdre(0, 4, Numero, [](size_t, outils::Resultat&) { return true; }));
}

}  // namespace
