// Batches: results come back in input order whatever the threads do, and
// a receiver that stops ends the run.
#include <gtest/gtest.h>
#if defined(__linux__)
#include <sys/resource.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "fils.h"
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

// A task that throws fails its own input only, whatever the number of
// threads, and the message names that input.
TEST(Lot, ExceptionDUneTache) {
    for (unsigned taches : {1u, 4u}) {
        std::vector<std::string> vus;
        const bool ok = outils::TraiteEnOrdre(
            8, taches,
            [](size_t i) {
                if (i == 3) throw std::runtime_error("cassé");
                if (i == 5) throw std::bad_alloc();
                return Numero(i);
            },
            [&](size_t i, outils::Resultat& r) {
                EXPECT_EQ(r.echec, i == 3 || i == 5) << i;
                const std::string nom = std::string(1, 'f').append(std::to_string(i));
                vus.push_back(r.exception ? outils::MessageException(r.exception, nom) : r.sortie);
                return true;
            });
        EXPECT_TRUE(ok);
        EXPECT_EQ(vus, (std::vector<std::string>{"0", "1", "2", "f3: cassé", "4", "out of memory while filtering f5",
                                                 "6", "7"}))
            << taches;
    }
}

// A receiver that throws: the threads are stopped and joined before the
// exception goes on (a thread left running would end the program).
TEST(Lot, ExceptionDuReceveur) {
    std::atomic<size_t> traites{0};
    EXPECT_THROW(outils::TraiteEnOrdre(
                     10000, 4,
                     [&](size_t i) {
                         ++traites;
                         return Numero(i);
                     },
                     [](size_t i, outils::Resultat&) -> bool {
                         if (i == 2) throw std::runtime_error("x");
                         return true;
                     }),
                 std::runtime_error);
    EXPECT_LT(traites.load(), 100u);
}

TEST(Repartis, ChaqueIndiceUneFoisEtPremiereErreur) {
    for (unsigned fils : {1u, 3u, 16u}) {
        std::vector<std::atomic<int>> vus(500);
        std::atomic<unsigned> filMax{0};
        outils::Repartis(vus.size(), fils, [&](unsigned fil, size_t i) {
            ++vus[i];
            for (unsigned m = filMax; fil > m && !filMax.compare_exchange_weak(m, fil);) {
            }
        });
        for (const auto& v : vus) EXPECT_EQ(v.load(), 1);
        EXPECT_LT(filMax.load(), fils);
    }
    std::atomic<size_t> faits{0};
    EXPECT_THROW(outils::Repartis(100000, 4,
                                  [&](unsigned, size_t i) {
                                      if (i == 10) throw std::logic_error("dix");
                                      ++faits;
                                  }),
                 std::logic_error);
    EXPECT_LT(faits.load(), 100000u);
}

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The address space the process has mapped, in bytes.
size_t TailleVirtuelle() {
    std::ifstream etat("/proc/self/status");
    for (std::string ligne; std::getline(etat, ligne);)
        if (ligne.rfind("VmSize:", 0) == 0) return std::stoul(ligne.substr(7)) * 1024;
    return 0;
}

// Limits the address space so that no thread's stack fits any more, then
// runs a batch; 0 when it was all done on the calling thread, in order.
int LotSansFil() {
    const rlimit limite{TailleVirtuelle() + (size_t{1} << 20), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limite);
    bool sansFil = false;
    try {
        std::thread([] {}).join();
    } catch (const std::system_error&) {
        sansFil = true;
    }
    const auto ici = std::this_thread::get_id();
    bool toutIci = true;
    std::vector<size_t> vus;
    const bool ok = outils::TraiteEnOrdre(
        5, 4,
        [&](size_t i) {
            toutIci &= std::this_thread::get_id() == ici;
            return Numero(i);
        },
        [&](size_t i, outils::Resultat& r) {
            vus.push_back(r.sortie == std::to_string(i) ? i : 99);
            return true;
        });
    return sansFil && ok && toutIci && vus == std::vector<size_t>{0, 1, 2, 3, 4} ? 0 : 1;
}

// With no thread to be had from the system, the work is done on the
// calling thread and nothing is lost.
TEST(LotDeathTest, SansFilDuSysteme) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, with no stack kept for reuse
    EXPECT_EXIT(std::_Exit(LotSansFil()), ::testing::ExitedWithCode(0), "");
}
#endif

TEST(Lot, Vide) {
    EXPECT_TRUE(outils::TraiteEnOrdre(0, 4, Numero, [](size_t, outils::Resultat&) { return true; }));
}

}  // namespace
