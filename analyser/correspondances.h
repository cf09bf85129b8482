// Memory of bracket matches found by earlier searches, so that nested groups
// are not rescanned: a million nested braces cost one pass, not a million.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "host/tampon.h"

// What a search found for one opening bracket that it passed: the bracket
// that closes it, or that none closes it before the end of the range that
// was searched. For a `[`, also whether a `}` between the two closes a brace
// opened before it. Two positions of type P, the flags in the top bits of
// the second: eight bytes with 32-bit positions, for the texts whose
// positions all fit below those bits (DesPositionsSur32Bits).
template <class P>
class Correspondance {
public:
    Correspondance(size_t ouverture, size_t fermetureOuLimite, bool trouvee)
        : ouverture(static_cast<P>(ouverture)), borne_(static_cast<P>(fermetureOuLimite) | (trouvee ? TROUVEE : 0)) {}
    bool Trouvee() const { return borne_ & TROUVEE; }
    bool Traversee() const { return borne_ & TRAVERSEE; }                // when Trouvee()
    size_t Fermeture() const { return borne_ & ~(TROUVEE | TRAVERSEE); }  // when Trouvee()
    size_t Limite() const { return borne_ & ~TROUVEE; }                  // when not Trouvee()
    void Ferme(size_t fermeture, bool traversee) {
        borne_ = static_cast<P>(fermeture) | TROUVEE | (traversee ? TRAVERSEE : 0);
    }

    // An answer that stands for a run of unclosed openings at equal
    // intervals, from ouverture on, kept by the memory at rank indice. Only
    // the memory reads it.
    static Correspondance Suite(size_t ouverture, size_t indice) {
        Correspondance c(ouverture, 0, false);
        c.borne_ = static_cast<P>(indice) | SUITE;
        return c;
    }
    bool EnSuite() const { return (borne_ & (TROUVEE | SUITE)) == SUITE; }
    size_t Indice() const { return borne_ & ~SUITE; }

    P ouverture;

    static constexpr P TROUVEE = static_cast<P>(~(~P{0} >> 1));
    static constexpr P TRAVERSEE = TROUVEE >> 1;

private:
    static constexpr P SUITE = TRAVERSEE;  // when not TROUVEE
    P borne_;
};

// Whether every position of a text of n code units, and every rank of an
// answer, fits below the flags of a 32-bit answer. A longer text (over 2^30
// code units) keeps its answers in 64-bit positions.
constexpr bool DesPositionsSur32Bits(size_t n) { return n < Correspondance<uint32_t>::TRAVERSEE; }

// The answers still to be used, for one kind of bracket.
//
// The scan asks for matches at increasing positions only, so an answer
// behind the position asked for will never be asked for again, and the
// answers are kept as a stack sorted by decreasing opening: the next one
// wanted is on top. A new search from o that stops at e sees every bracket of
// (o, e) afresh, so the answers it gives replace those kept for that span,
// which are all on top; those past e stay below. Each answer is pushed,
// moved at most once and popped once: the memory costs linear time in all.
//
// Why no edit made since can make a kept answer wrong: an answer is only
// used for an opening that is still there when the scan reaches it. Until
// then the edits that reach past the scan position are a masked span that
// starts behind it (it would mask that opening too), the masked closing
// bracket of the group being entered (outside the answer's span, or past
// the range, where the answer is bounded by fin anyway), and the closing of
// inline maths, `$`, `\)` or `\end{math}`, which removes no bracket or only
// the balanced pair `{math}` (whose removal leaves the fewest braces open
// across an option as it was), and changes the escape of no bracket. The
// comparison with the plain filter in the tests holds this to account.
template <class P>
class MemoireCorrespondances {
public:
    using Reponse = Correspondance<P>;

    // The answer kept for ouverture, if any; drops the answers behind it.
    const Reponse* Donne(size_t ouverture) {
        while (!pile_.empty() && pile_.back().ouverture < ouverture) {
            if (pile_.back().EnSuite() && AvanceLaSuite(pile_.back(), ouverture)) break;
            Retire();
        }
        if (pile_.empty() || pile_.back().ouverture != ouverture) return nullptr;
        const Reponse& c = pile_.back();
        if (!c.EnSuite()) return &c;
        courante_ = Reponse(ouverture, suites_[c.Indice()].limite, false);
        return &courante_;
    }
    // Room for n answers, when it can be had: a hint, never a failure.
    void Prevois(size_t n) noexcept {
        try {
            pile_.reserve(n);
        } catch (const std::bad_alloc&) {
        }
    }
    // A new search writes its answers straight on top, in increasing order
    // of opening, through Ajoute and FermeDernier; Termine then drops the
    // older answers of the span it covered and puts the new ones in stack
    // order. The openings still open are chained through their own answers,
    // latest first: until it is closed, an answer holds the rank of the one
    // opened before it, and the search needs no stack of its own. The latest
    // openings still open, while they stand at equal intervals, are only
    // counted (ouvertes_): a run of nested openings that no bracket closes,
    // as in `{{{{` or `\emph{\emph{`, costs no memory per opening.
    size_t Commence() {
        dernierOuvert_ = AUCUN;
        ouvertes_ = {};
        return pile_.size();
    }
    void Ajoute(size_t ouverture) {
        Suite& s = ouvertes_;
        if (s.nombre == 0) {
            s = {ouverture, 0, 1};
            return;
        }
        if (s.nombre == 1) s.pas = ouverture - s.premiere;
        if (ouverture - s.Derniere() == s.pas) {
            ++s.nombre;
            return;
        }
        Deroule();
        ouvertes_ = {ouverture, 0, 1};
    }
    bool AucunOuvert() const { return dernierOuvert_ == AUCUN && ouvertes_.nombre == 0; }
    // The latest opening still open is closed at fermeture.
    void FermeDernier(size_t fermeture, bool traversee = false) {
        if (ouvertes_.nombre > 0) {
            const size_t o = ouvertes_.Derniere();
            --ouvertes_.nombre;
            Deroule();
            pile_.emplace_back(o, 0, false).Ferme(fermeture, traversee);
            return;
        }
        Reponse& c = pile_[dernierOuvert_];
        dernierOuvert_ = c.Limite();
        c.Ferme(fermeture, traversee);
    }
    // The openings left open have no closing before limite, the end of the
    // range searched; arret is where the search stopped. A run of them left
    // counted stays one answer, which stands for each of its openings.
    void Termine(size_t base, size_t arret, size_t limite) {
        while (dernierOuvert_ != AUCUN) {
            Reponse& c = pile_[dernierOuvert_];
            dernierOuvert_ = c.Limite();
            c = Reponse(c.ouverture, limite, false);
        }
        if (ouvertes_.nombre == 1) {
            pile_.emplace_back(ouvertes_.premiere, limite, false);
        } else if (ouvertes_.nombre > 1) {
            size_t indice = suites_.size();
            if (!libres_.empty()) indice = libres_.back();
            else suites_.emplace_back();
            pile_.push_back(Reponse::Suite(ouvertes_.premiere, indice));
            if (!libres_.empty()) libres_.pop_back();
            suites_[indice] = {static_cast<P>(ouvertes_.pas), static_cast<P>(ouvertes_.Derniere()), static_cast<P>(limite)};
        }
        ouvertes_ = {};
        size_t garde = base;  // the older answers below garde are past arret
        while (garde > 0 && pile_[garde - 1].ouverture < arret) {
            if (pile_[garde - 1].EnSuite() && AvanceLaSuite(pile_[garde - 1], arret)) break;
            if (pile_[garde - 1].EnSuite()) libres_.push_back(pile_[garde - 1].Indice());
            --garde;
        }
        pile_.erase(pile_.begin() + static_cast<std::ptrdiff_t>(garde), pile_.begin() + static_cast<std::ptrdiff_t>(base));
        std::reverse(pile_.begin() + static_cast<std::ptrdiff_t>(garde), pile_.end());
    }

private:
    static constexpr size_t AUCUN = ~P{0} >> 1;  // fits where a limit goes
    // Openings at equal intervals, from premiere on.
    struct Suite {
        size_t premiere = 0;
        size_t pas = 0;
        size_t nombre = 0;
        size_t Derniere() const { return premiere + (nombre - 1) * pas; }
    };
    // What a kept run of unclosed openings needs beyond its first opening,
    // which its answer holds.
    struct SuiteGardee {
        P pas;
        P derniere;
        P limite;
    };

    // The openings counted in ouvertes_, written as answers still open.
    void Deroule() {
        for (size_t k = 0; k < ouvertes_.nombre; ++k) {
            pile_.emplace_back(ouvertes_.premiere + k * ouvertes_.pas, dernierOuvert_, false);
            dernierOuvert_ = pile_.size() - 1;
        }
        ouvertes_.nombre = 0;
    }
    // Moves the run c stands for to its first opening at or after position;
    // false when none is left.
    bool AvanceLaSuite(Reponse& c, size_t position) {
        const SuiteGardee& s = suites_[c.Indice()];
        if (s.derniere < position) return false;
        c.ouverture += static_cast<P>((position - c.ouverture + s.pas - 1) / s.pas * s.pas);
        return true;
    }
    void Retire() {
        if (pile_.back().EnSuite()) libres_.push_back(pile_.back().Indice());
        pile_.pop_back();
    }

    kvo::TamponPlat<Reponse> pile_;
    size_t dernierOuvert_ = AUCUN;
    Suite ouvertes_;
    std::vector<SuiteGardee> suites_;  // of the runs kept, by the rank their answer holds
    std::vector<P> libres_;            // ranks of suites_ no answer holds
    Reponse courante_{0, 0, false};
};
