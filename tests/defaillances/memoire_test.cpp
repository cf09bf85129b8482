// Memory that runs out: an allocator whose k-th allocation fails, for every
// k of a run. The entries that say whether the filtering completed say so
// truly (false, or true with the full result), and the C interface gives
// FILTRE_LATEX_ERREUR_MEMOIRE with neither buffer touched, as it does when a
// host operation fails.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "analyser/analyseur_latex.h"
#include "analyser/filtre_latex_c.h"
#include "analyser/vocabulaire.h"
#include "host/defaillances.h"
#include "tests/aide/textes.h"

namespace {

// Allocations counted since the last Arme(), on every thread; the k-th
// fails. 0: none fails.
std::atomic<size_t> gAllocations{0};
std::atomic<size_t> gEchec{0};

void Arme(size_t k) {
    gAllocations = 0;
    gEchec = k;
}
void Desarme() { gEchec = 0; }

void* Alloue(std::size_t taille) {
    const size_t echec = gEchec.load(std::memory_order_relaxed);
    if (echec != 0 && gAllocations.fetch_add(1, std::memory_order_relaxed) + 1 == echec) throw std::bad_alloc();
    if (void* p = std::malloc(taille == 0 ? 1 : taille)) return p;
    throw std::bad_alloc();
}

}  // namespace

// Every form that pairs with the deletes below (the aligned ones keep theirs).
void* operator new(std::size_t taille) { return Alloue(taille); }
void* operator new[](std::size_t taille) { return Alloue(taille); }
void* operator new(std::size_t taille, const std::nothrow_t&) noexcept {
    try {
        return Alloue(taille);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t taille, const std::nothrow_t& n) noexcept { return operator new(taille, n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using Texte = AnalyseurLatex::Texte;

// Every handler, closed and unclosed constructs.
const std::u16string SOURCE =
    u"\\section{Intro} % titre\n\nLe \\emph{chat} co\\^ute 5~\\%, voir $x^2$ et \\cite[p.~3]{cle}.\n"
    u"\\begin{equation} a = b \\end{equation}\n{\\bf gras} \\og oui\\fg{} --- x_{i} \\c{c}a\n"
    u"\\emph{ouvert [crochet {\\bf x $y^{z % c\n\\begin{equation} jamais ferme \\'";

struct Tampons {
    std::vector<uint16_t> unites;
    std::vector<uint8_t> styles;
    bool operator==(const Tampons&) const = default;
};

Tampons Source() { return {std::vector<uint16_t>(SOURCE.begin(), SOURCE.end()), std::vector<uint8_t>(SOURCE.size(), 0x5A)}; }

int Filtre(Tampons& t) { return filtre_latex_filtrer(t.unites.data(), t.unites.size(), t.styles.data()); }

// The allocations of one full run, counted with none failing.
template <class F>
size_t CompteAllocations(F&& f) {
    Arme(~size_t{0});
    f();
    const size_t n = gAllocations;
    Desarme();
    return n;
}

// Either fault, memory or a host operation, at every step of a call.
TEST(Memoire, InterfaceCCompleteOuIntacte) {
    Tampons complet = Source();
    ASSERT_EQ(Filtre(complet), FILTRE_LATEX_OK);
    const size_t allocations = CompteAllocations([] {
        Tampons t = Source();
        Filtre(t);
    });
    kvo::defaillances::Desarme();
    Tampons t = Source();
    Filtre(t);
    const size_t operations = kvo::defaillances::compteur;
    ASSERT_GT(allocations, 5u);
    ASSERT_GT(operations, 50u);

    const Tampons source = Source();
    size_t refus = 0;
    for (const bool memoire : {true, false}) {
        for (size_t k = 1; k <= (memoire ? allocations : operations) + 1; ++k) {
            Tampons essai = Source();
            if (memoire) Arme(k);
            else kvo::defaillances::Arme(k);
            const int code = Filtre(essai);
            Desarme();
            kvo::defaillances::Desarme();
            if (code == FILTRE_LATEX_OK) {
                ASSERT_EQ(essai, complet) << (memoire ? "allocation " : "operation ") << k;
                continue;
            }
            ASSERT_EQ(code, FILTRE_LATEX_ERREUR_MEMOIRE) << k;
            ASSERT_EQ(essai, source) << (memoire ? "allocation " : "operation ") << k;
            ++refus;
        }
    }
    // Nearly every step failed the call: none is left out of the result.
    EXPECT_GT(refus, (allocations + operations) / 2);
}

// The entries that give a result value, on one thread and on several:
// false, or true with exactly the full result; Filtrer itself returns.
TEST(Memoire, EntreesEtenduesDisentSiEllesOntAcheve) {
    // Long enough to be cut into parts on several threads.
    const std::u16string source = aide::Repete(SOURCE.substr(0, SOURCE.find(u"\\emph{ouvert")) + u"\n\n", 8000);
    ASSERT_GT(source.size(), size_t{1} << 20);
    const Vocabulaire aucun;
    const Texte original{kvo::ChaineN(source)};
    Texte complet = original;
    ASSERT_TRUE(AnalyseurLatex::Filtrer(complet, aucun));
    const std::vector<kvo::PlageAttribut> plages = complet.DonnePlagesAttributs();

    struct Entree {
        const char* nom;
        bool (*filtre)(Texte&, const Vocabulaire&);
    };
    const Entree entrees[] = {
        {"Filtrer", [](Texte& t, const Vocabulaire& v) { return AnalyseurLatex::Filtrer(t, v); }},
        {"FiltrerEnParallele", [](Texte& t, const Vocabulaire& v) { return AnalyseurLatex::FiltrerEnParallele(t, v, 4); }},
    };
    for (const Entree& e : entrees) {
        const size_t allocations = CompteAllocations([&] {
            Texte t = original;
            e.filtre(t, aucun);
        });
        ASSERT_GT(allocations, 3u) << e.nom;
        constexpr size_t ESSAIS = 40;
        size_t inacheves = 0;
        for (size_t i = 0; i < ESSAIS; ++i) {
            // The first allocations (the copy, the tables), then spread over the run.
            const size_t k = i < 10 ? i + 1 : 1 + (allocations - 1) * (i - 10) / (ESSAIS - 10);
            Texte texte = original;
            Arme(k);
            bool acheve = false;
            EXPECT_NO_THROW(acheve = e.filtre(texte, aucun)) << e.nom << " " << k;
            Desarme();
            ASSERT_EQ(texte.Longueur(), source.size());
            if (!acheve) {
                ++inacheves;
                continue;
            }
            ASSERT_EQ(texte.Vue(), complet.Vue()) << e.nom << " " << k;
            ASSERT_EQ(texte.DonnePlagesAttributs(), plages) << e.nom << " " << k;
        }
        // Some failures ended the filtering; in the parts, most only made
        // a scan ahead be done again.
        EXPECT_GT(inacheves, 0u) << e.nom;
    }
    Texte texte = original;
    Arme(3);
    EXPECT_NO_THROW(AnalyseurLatex::Filtrer(texte));
    Desarme();
}

}  // namespace
