// A host whose k-th operation throws, for every k: Filtrer returns, the length
// holds, and the text is exactly the full run's writes made before the fault.
//
// The injection build records every write (the operation that made it, where,
// what), so the state at the fault is known exactly: the source with the
// writes of operations 1 to k-1 applied, in order, and nothing else. The
// point of failure is the first position that a write of operation k or later
// touches in the full run; before it the faulted text and styles are already
// final. Past it they legitimately differ from the full run, for instance:
// - `\'e` is masked whole before é is written over its end: a fault between
//   the two leaves "▪▪▪" where the full run has "▪▪é";
// - a group's closing brace is masked before its inside is scanned: a fault
//   inside leaves the inside as the source had it, the brace already masked;
// - comments are masked in a first pass over the whole text, so after a
//   fault in the scan they are final everywhere, ahead of the scan too.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "analyser/analyseur.h"
#include "host/defaillances.h"
#include "tests/aide/textes.h"

namespace {

using Texte = ChaineTemplateAvecAttributs<ChaineN>;
using kvo::defaillances::Ecriture;

// Every handler, closed and unclosed constructs, a comment before the end.
const char16_t* const FIXTURES[] = {
    u"\\section{Intro} % titre\n\nLe \\emph{chat} co\\^ute 5~\\%, voir $x^2$ et \\cite[p.~3]{cle}.\n"
    u"\\begin{equation} a = b \\end{equation}\n{\\bf gras} \\og oui\\fg{} --- x_{i} \\c{c}a\n",
    u"Un \\textcolor{red}{mot} \\'{e}t\\'e\r\n\r\n\\[ y \\] \\( z \\) ``oui'' <<non>> \\alpha\\ldots \\-/\\=/\n"
    u"\\textbf{a \\emph{b}} % fin\n\\subsection*{T} 1\\ier{} x^\\alpha \\begin{math}m\\end{math}",
    u"\\emph{ouvert [crochet {\\bf x $y^{z % c\n\\begin{equation} jamais ferme \\'",
};

// Records the writes of this thread while it lives.
struct Journal {
    std::vector<Ecriture> ecritures;
    Journal() { kvo::defaillances::journal = &ecritures; }
    ~Journal() { kvo::defaillances::journal = nullptr; }
};

struct Etat {
    std::u16string texte;
    std::vector<unsigned> bits;
    bool operator==(const Etat&) const = default;
};

Etat DonneEtat(const Texte& texte) {
    Etat etat{std::u16string(texte.Vue()), {}};
    for (size_t i = 0; i < texte.Longueur(); ++i) etat.bits.push_back(texte.DonneAttribut(i));
    return etat;
}

// The source with the writes made before operation k applied, in order.
Etat Rejoue(std::u16string_view source, const std::vector<Ecriture>& ecritures, size_t k) {
    Etat etat{std::u16string(source), std::vector<unsigned>(source.size(), 0)};
    for (const Ecriture& e : ecritures) {
        if (e.operation >= k) break;
        if (!e.unites.empty()) {
            etat.texte.replace(e.position, e.unites.size(), e.unites);
            continue;
        }
        for (size_t i = e.position; i < e.position + e.longueur; ++i) etat.bits[i] |= e.bits;
    }
    return etat;
}

// The first position written by operation k or later, or the length.
size_t DonnePointDePanne(const std::vector<Ecriture>& ecritures, size_t k, size_t longueur) {
    size_t point = longueur;
    for (const Ecriture& e : ecritures)
        if (e.operation >= k) point = std::min(point, e.position);
    return point;
}

bool MemesEcritures(const Ecriture& a, const Ecriture& b) {
    return a.operation == b.operation && a.position == b.position && a.unites == b.unites &&
           a.longueur == b.longueur && a.bits == b.bits;
}

// Makes each operation of the full run over source fail in turn.
void VerifieChaquePanne(const std::u16string& source) {
    const Texte original{ChaineN(source)};
    Texte complet = original;
    Journal journal;
    kvo::defaillances::Desarme();
    AnalyseurLatex::Filtrer(complet);
    const size_t operations = kvo::defaillances::compteur;
    const std::vector<Ecriture> ecritures = std::move(journal.ecritures);
    ASSERT_GT(operations, 50u);
    // The journal accounts for the whole result.
    ASSERT_EQ(Rejoue(source, ecritures, operations + 1), DonneEtat(complet));
    const Etat final = DonneEtat(complet);

    size_t differences = 0;
    for (size_t k = 1; k <= operations; ++k) {
        Texte texte = original;
        journal.ecritures.clear();
        kvo::defaillances::Arme(k);
        EXPECT_NO_THROW(AnalyseurLatex::Filtrer(texte)) << k;
        kvo::defaillances::Desarme();
        ASSERT_EQ(texte.Longueur(), original.Longueur()) << k;
        for (size_t i = 0; i < texte.Longueur(); ++i) {
            const char16_t c = texte.Vue()[i];
            ASSERT_TRUE(c == original.Vue()[i] || c == u'\a' || c == complet.Vue()[i])
                << "operation " << k << ", position " << i;
        }
        // The faulted run made the full run's writes up to the fault, in order.
        const auto faites = std::count_if(ecritures.begin(), ecritures.end(),
                                          [k](const Ecriture& e) { return e.operation < k; });
        ASSERT_EQ(journal.ecritures.size(), static_cast<size_t>(faites)) << k;
        ASSERT_TRUE(std::equal(journal.ecritures.begin(), journal.ecritures.end(), ecritures.begin(), MemesEcritures))
            << k;
        const Etat etat = DonneEtat(texte);
        ASSERT_EQ(etat, Rejoue(source, ecritures, k)) << "operation " << k;
        const size_t point = DonnePointDePanne(ecritures, k, source.size());
        ASSERT_EQ(etat.texte.substr(0, point), final.texte.substr(0, point)) << k;
        ASSERT_TRUE(std::equal(etat.bits.begin(), etat.bits.begin() + point, final.bits.begin())) << k;
        if (etat != final) ++differences;
    }
    // The faults did land in the middle of the work.
    EXPECT_GT(differences, operations / 2);

    // Past the last operation nothing throws: the full result.
    Texte texte = original;
    kvo::defaillances::Arme(operations + 1);
    AnalyseurLatex::Filtrer(texte);
    kvo::defaillances::Desarme();
    EXPECT_EQ(texte.Vue(), complet.Vue());
}

class Defaillances : public testing::TestWithParam<const char16_t*> {};

TEST_P(Defaillances, ChaqueOperationPeutEchouer) { VerifieChaquePanne(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Fixtures, Defaillances, testing::ValuesIn(FIXTURES));

// The sample document: a realistic text of a few thousand operations.
TEST(Defaillances, ChaqueOperationDeLExemple) {
    const std::u16string source = aide::LisUtf8(FILTRE_SOURCE_DIR "/examples/exemple.tex");
    ASSERT_FALSE(source.empty());
    VerifieChaquePanne(source);
}

TEST(Defaillances, RemplacementPasEncoreEcrit) {
    // `\'e`: the span is masked, then é written over its end; a fault on the
    // write leaves the span masked, which the full run does not show.
    const std::u16string source = u"\\'e";
    Journal journal;
    Texte complet{ChaineN(source)};
    kvo::defaillances::Desarme();
    AnalyseurLatex::Filtrer(complet);
    ASSERT_EQ(complet.Vue(), u"\a\a\u00E9");
    const auto ecriture = std::find_if(journal.ecritures.begin(), journal.ecritures.end(),
                                       [](const Ecriture& e) { return e.unites == u"\u00E9"; });
    ASSERT_NE(ecriture, journal.ecritures.end());
    Texte texte{ChaineN(source)};
    kvo::defaillances::Arme(ecriture->operation);
    AnalyseurLatex::Filtrer(texte);
    kvo::defaillances::Desarme();
    EXPECT_EQ(texte.Vue(), u"\a\a\a");
}

TEST(Defaillances, EditionsAvantLaPanneGardees) {
    // The comment pass runs first: a fault in the scan keeps the masked comment.
    const Texte original{ChaineN(u"% note\nx \\emph{y}")};
    Texte complet = original;
    kvo::defaillances::Desarme();
    AnalyseurLatex::Filtrer(complet);
    const size_t operations = kvo::defaillances::compteur;
    Texte texte = original;
    kvo::defaillances::Arme(operations);  // the very last operation fails
    AnalyseurLatex::Filtrer(texte);
    kvo::defaillances::Desarme();
    EXPECT_EQ(texte.Vue().substr(0, 6), std::u16string(6, u'\a'));
    EXPECT_NE(texte.Vue(), original.Vue());
}

// A text of some 300,000 code units filtered in parts with small cuts, on
// many threads, with host operations made to fail here and there: the
// parts' scans ahead, their undoing, the scan in order and the insides
// filtered apart all meet failures. A filtering that says it completed gives
// exactly the full result; one that says it did not has each code unit as
// the source had it, masked, or final, and no style bit the full run does
// not set. Either way, the writes noted account for the whole text.
TEST(Defaillances, EnPartiesSurPlusieursFils) {
    std::u16string source;
    while (source.size() < 150000) source += std::u16string(FIXTURES[0]) + u"\n\n" + FIXTURES[1] + u"\n\n";
    // A group over many parts, whose inside is filtered apart.
    source += u"\\textbf{";
    while (source.size() < 250000) source += u"Le chat \\emph{dort} sur $x^2$.\n\nUn autre paragraphe.\n\n";
    source += u"}\n\n";
    while (source.size() < 300000) source += std::u16string(FIXTURES[1]) + u"\n\n";
    std::vector<size_t> coupes;
    for (size_t c = 4096; c < source.size(); c += 4096) coupes.push_back(c);

    const Texte original{ChaineN(source)};
    Texte complet = original;
    kvo::defaillances::Desarme();
    AnalyseurLatex::Filtrer(complet);
    const Etat final = DonneEtat(complet);
    Texte enParties = original;
    ASSERT_TRUE(Analyseur::FiltrerEnParties(enParties, coupes));
    ASSERT_EQ(DonneEtat(enParties), final);
    const size_t operations = kvo::defaillances::compteur;
    ASSERT_GT(operations, source.size());

    constexpr size_t ESSAIS = 120;
    size_t inacheves = 0;
    for (size_t i = 0; i < ESSAIS; ++i) {
        // The first operations, then spread over the whole run.
        const size_t k = i < 20 ? i + 1 : 1 + (operations - 1) / (ESSAIS - 20) * (i - 20);
        Texte texte = original;
        Journal journal;
        kvo::defaillances::Arme(k);
        bool acheve = false;
        EXPECT_NO_THROW(acheve = Analyseur::FiltrerEnParties(texte, coupes)) << k;
        kvo::defaillances::Desarme();
        ASSERT_EQ(texte.Longueur(), original.Longueur()) << k;
        const Etat etat = DonneEtat(texte);
        ASSERT_EQ(etat, Rejoue(source, journal.ecritures, SIZE_MAX)) << "operation " << k;
        if (acheve) {
            ASSERT_EQ(etat, final) << "operation " << k;
            continue;
        }
        ++inacheves;
        for (size_t p = 0; p < texte.Longueur(); ++p) {
            const char16_t c = etat.texte[p];
            ASSERT_TRUE(c == source[p] || c == u'\a' || c == final.texte[p]) << "operation " << k << ", position " << p;
            ASSERT_EQ(etat.bits[p] & ~final.bits[p], 0u) << "operation " << k << ", position " << p;
        }
    }
    // Some faults ended the filtering; others, in a scan ahead, only made a
    // step be done again, with the full result.
    EXPECT_GT(inacheves, 0u);
    EXPECT_LT(inacheves, ESSAIS);
}

}  // namespace
