// A checker put to rest: stopped once unused, made again when asked, never
// stopped while at work.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "outils/verification/repos.h"

namespace {

using namespace std::chrono_literals;
using verification::Constatation;
using verification::ErreurVerificateur;
using verification::Paragraphe;
using verification::Verificateur;

// How many checkers were made and are alive, and whether one was destroyed
// during a Verifie.
struct Compte {
    std::atomic<int> faits{0}, vivants{0};
    std::atomic<bool> auTravail{false}, detruitAuTravail{false}, echoue{false};
};

class Faux : public Verificateur {
public:
    Faux(Compte& c, std::chrono::milliseconds travail) : c_(c), travail_(travail) {
        ++c_.faits;
        ++c_.vivants;
    }
    ~Faux() override {
        if (c_.auTravail) c_.detruitAuTravail = true;
        --c_.vivants;
    }
    const char* Nom() const override { return "faux"; }
    std::vector<Constatation> Verifie(const std::vector<Paragraphe>& p) override {
        c_.auTravail = true;
        std::this_thread::sleep_for(travail_);
        c_.auTravail = false;
        incidents_.arret = "vu";
        return std::vector<Constatation>(p.size());
    }
    void Suggere(std::vector<Constatation*>& c) override {
        for (Constatation* x : c) x->suggestions = {"s"};
    }

private:
    Compte& c_;
    std::chrono::milliseconds travail_;
};

std::unique_ptr<Verificateur> AuRepos(Compte& c, std::chrono::milliseconds repos,
                                      std::chrono::milliseconds travail = 0ms) {
    return verification::MetsAuRepos(
        [&c, travail]() -> std::unique_ptr<Verificateur> {
            if (c.echoue) throw ErreurVerificateur("cannot start");
            return std::make_unique<Faux>(c, travail);
        },
        repos);
}

// Waits, up to 30 s, until no checker is alive.
bool Arrete(const Compte& c) {
    for (int i = 0; i < 3000 && c.vivants > 0; ++i) std::this_thread::sleep_for(10ms);
    return c.vivants == 0;
}

TEST(Repos, StoppedWhenUnusedMadeAgainWhenAsked) {
    Compte c;
    auto v = AuRepos(c, 20ms);
    EXPECT_EQ(c.faits, 1);  // made at once
    EXPECT_STREQ(v->Nom(), "faux");
    ASSERT_TRUE(Arrete(c));
    EXPECT_STREQ(v->Nom(), "faux");
    EXPECT_EQ(v->Verifie(std::vector<Paragraphe>(2)).size(), 2u);
    EXPECT_EQ(c.faits, 2);
    EXPECT_EQ(v->DonneIncidents().arret, "vu");  // the checker's own
    ASSERT_TRUE(Arrete(c));
    Constatation x;
    std::vector<Constatation*> a = {&x};
    v->Suggere(a);
    EXPECT_EQ(x.suggestions, std::vector<std::string>{"s"});
    EXPECT_EQ(c.faits, 3);
    // Nothing to check or to suggest for makes nothing.
    ASSERT_TRUE(Arrete(c));
    std::vector<Constatation*> rien;
    v->Suggere(rien);
    EXPECT_TRUE(v->Verifie({}).empty());
    EXPECT_EQ(c.faits, 3);
    v.reset();
    EXPECT_EQ(c.vivants, 0);
}

TEST(Repos, NeverStoppedAtWorkNorWhileUsed) {
    Compte c;
    auto v = AuRepos(c, 30ms, 200ms);
    v->Verifie(std::vector<Paragraphe>(1));  // longer than the rest: the deadline counts from its end
    EXPECT_FALSE(c.detruitAuTravail);
    EXPECT_EQ(c.faits, 1);
    // Used more often than its rest: kept all along.
    auto w = AuRepos(c, 500ms);
    for (int i = 0; i < 12; ++i) {
        w->Verifie(std::vector<Paragraphe>(1));
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(c.faits, 2);
}

TEST(Repos, AStartThatFailsIsSaid) {
    Compte c;
    c.echoue = true;
    EXPECT_THROW(AuRepos(c, 10ms), ErreurVerificateur);
    c.echoue = false;
    auto v = AuRepos(c, 10ms);
    ASSERT_TRUE(Arrete(c));
    c.echoue = true;
    EXPECT_THROW(v->Verifie(std::vector<Paragraphe>(1)), ErreurVerificateur);
    c.echoue = false;
    EXPECT_EQ(v->Verifie(std::vector<Paragraphe>(1)).size(), 1u);
}

}  // namespace
