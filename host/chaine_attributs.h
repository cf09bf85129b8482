// ChaineTemplateAvecAttributs: a string that also keeps attribute bits per code unit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "chaine_n.h"
#include "tampon.h"

namespace kvo {

// One run of equal non-zero attribute bits, [debut, fin).
struct PlageAttribut {
    size_t debut;
    size_t fin;
    unsigned bits;
    bool operator==(const PlageAttribut&) const = default;
};

// Attributes are combined by bitwise OR. Setting bits on a span costs O(1):
// the spans are recorded and only turned into per-code-unit bits when someone
// reads them, in one sweep, so a style set many times over a long stretch
// costs nothing in proportion to the stretch. Spans of the same bits set
// one after the other at equal intervals, their lengths changing by equal
// steps (as on every `^` of `a^a^a^…`, or inside `\emph{\emph{\emph{…`),
// are recorded as one run.
template <class Chaine>
class ChaineTemplateAvecAttributs : public Chaine {
public:
    using Chaine::Chaine;
    ChaineTemplateAvecAttributs() = default;
    explicit ChaineTemplateAvecAttributs(const Chaine& c) : Chaine(c) {}

    void MetsAttribut(size_t pos, size_t len, unsigned bits) {
        KVO_OPERATION();
        if (len == 0 || bits == 0 || pos >= this->Longueur()) return;
        len = std::min(len, this->Longueur() - pos);
        Note(pos, len, bits);
        KVO_ATTRIBUT(pos, len, bits);
        aJour_ = false;
    }

    // One span to set, as MetsAttribut takes it.
    struct Pose {
        size_t debut, longueur;
        unsigned bits;
    };
    // Sets every span of lot, as MetsAttribut would one after the other,
    // keeping the vector itself: nothing is copied.
    void MetsAttributs(std::vector<Pose>&& lot) {
        KVO_OPERATION();
        size_t garde = 0;
        for (const Pose& p : lot) {
            if (p.longueur == 0 || p.bits == 0 || p.debut >= this->Longueur()) continue;
            lot[garde] = {p.debut, std::min(p.longueur, this->Longueur() - p.debut), p.bits};
            KVO_ATTRIBUT(lot[garde].debut, lot[garde].longueur, lot[garde].bits);
            ++garde;
        }
        lot.resize(garde);
        if (garde == 0) return;
        for (const Pose& p : lot) NoteOrdre(p.debut);
        lots_.push_back(std::move(lot));
        aJour_ = false;
    }

    // Room for n spans, when it can be had: a hint, never a failure. Filling
    // a vector that grows by doubling touches twice its final size in fresh
    // memory and copies it along the way; room taken at once is only address
    // space until it is used.
    void PrevoisAttributs(size_t n) noexcept {
        try {
            poses_.reserve(n);
        } catch (const std::bad_alloc&) {
        }
    }

    // The bits set on the code unit at pos.
    unsigned DonneAttribut(size_t pos) const {
        Materialise();
        return pos < bits_.size() ? bits_[pos] : 0u;
    }

    // The maximal runs of equal non-zero bits of a string, in increasing
    // order, read one at a time, or the bits at positions that never
    // decrease. Spans set in increasing order of their starts (as the filter
    // sets them) are swept as they are read, in memory per bit set; others
    // are sorted first. The string must not change while it is read.
    class LecteurDePlages {
    public:
        explicit LecteurDePlages(const ChaineTemplateAvecAttributs& c) : c_(c), longueur_(c.Longueur()) {
            if (!c.triees_) {
                c.Balaie([&](size_t debut, size_t fin, unsigned bits) {
                    Ajoute(repli_, debut, std::min(fin, longueur_), bits);
                });
                return;
            }
            unsigned presents = 0;
            c.PourChaqueEtendue([&](size_t, size_t, unsigned bits) { presents |= bits; });
            for (unsigned b = 0; b < 32; ++b)
                if (presents & (1u << b)) {
                    suivis_.push_back({1u << b});
                    Avance(suivis_.back());
                }
            position_ = SIZE_MAX;
            for (const Suivi& s : suivis_) position_ = std::min(position_, s.debut);
        }

        // The next run; false after the last.
        bool Suivante(PlageAttribut& p) {
            if (!c_.triees_) {
                if (rang_ == repli_.size()) return false;
                p = repli_[rang_++];
                return true;
            }
            size_t debut, fin;
            unsigned bits;
            while (Troncon(debut, fin, bits)) {
                fin = std::min(fin, longueur_);
                if (bits == 0 || debut >= fin) continue;
                if (enCours_ && courante_.fin == debut && courante_.bits == bits) {
                    courante_.fin = fin;
                    continue;
                }
                const bool rendue = enCours_;
                if (rendue) p = courante_;
                courante_ = {debut, fin, bits};
                enCours_ = true;
                if (rendue) return true;
            }
            if (!enCours_) return false;
            p = courante_;
            enCours_ = false;
            return true;
        }

        // The bits on the code unit at pos, pos at or after the last asked.
        unsigned Bits(size_t pos) {
            while (!epuise_ && (!aPlage_ || plage_.fin <= pos)) {
                aPlage_ = Suivante(plage_);
                epuise_ = !aPlage_;
            }
            return aPlage_ && plage_.debut <= pos && pos < plage_.fin ? plage_.bits : 0u;
        }

    private:
        // Where one walk through the spans stands, in the order they were set.
        struct Curseur {
            size_t pose = 0, element = 0, lot = 0, rang = 0;
        };
        // One bit: the union of its spans, one stretch at a time.
        struct Suivi {
            unsigned bit;
            Curseur curseur{};
            size_t debut = 0, fin = 0;  // the stretch now covered
            bool fini = false;
            bool enAttente = false;  // a span read past the stretch, next
            size_t attenteDebut = 0, attenteFin = 0;
        };

        static void Ajoute(std::vector<PlageAttribut>& plages, size_t debut, size_t fin, unsigned bits) {
            if (bits == 0 || debut >= fin) return;
            if (!plages.empty() && plages.back().fin == debut && plages.back().bits == bits) plages.back().fin = fin;
            else plages.push_back({debut, fin, bits});
        }

        // The next span with bit from the cursor on.
        bool Prochaine(Curseur& k, unsigned bit, size_t& debut, size_t& fin) const {
            while (k.pose < c_.poses_.size()) {
                const Spans e = c_.DonneSpans(k.pose);
                if ((e.bits & bit) == 0 || k.element >= e.p.nombre) {
                    k.pose = e.suivant, k.element = 0;
                    continue;
                }
                debut = e.Debut(k.element);
                fin = debut + e.Longueur(k.element);
                if (++k.element == e.p.nombre) k.pose = e.suivant, k.element = 0;
                return true;
            }
            for (; k.lot < c_.lots_.size(); ++k.lot, k.rang = 0)
                for (; k.rang < c_.lots_[k.lot].size(); ++k.rang) {
                    const Pose& p = c_.lots_[k.lot][k.rang];
                    if ((p.bits & bit) == 0) continue;
                    debut = p.debut;
                    fin = p.debut + p.longueur;
                    ++k.rang;
                    return true;
                }
            return false;
        }

        // The bit's next stretch: its spans that overlap or touch, joined.
        void Avance(Suivi& s) const {
            size_t debut, fin;
            if (s.enAttente) {
                s.enAttente = false;
                debut = s.attenteDebut;
                fin = s.attenteFin;
            } else if (!Prochaine(s.curseur, s.bit, debut, fin)) {
                s.fini = true;
                return;
            }
            s.debut = debut;
            s.fin = fin;
            while (Prochaine(s.curseur, s.bit, debut, fin)) {
                if (debut > s.fin) {
                    s.enAttente = true;
                    s.attenteDebut = debut;
                    s.attenteFin = fin;
                    return;
                }
                s.fin = std::max(s.fin, fin);
            }
        }

        // The next stretch between two boundaries of the bits' stretches,
        // with the bits set on all of it.
        bool Troncon(size_t& debut, size_t& fin, unsigned& bits) {
            size_t suivante = SIZE_MAX;
            bits = 0;
            for (const Suivi& s : suivis_) {
                if (s.fini) continue;
                if (s.debut > position_) {
                    suivante = std::min(suivante, s.debut);
                } else {
                    suivante = std::min(suivante, s.fin);
                    bits |= s.bit;
                }
            }
            if (suivante == SIZE_MAX) return false;
            debut = position_;
            fin = suivante;
            position_ = suivante;
            for (Suivi& s : suivis_)
                if (!s.fini && s.fin == position_) Avance(s);
            return true;
        }

        const ChaineTemplateAvecAttributs& c_;
        const size_t longueur_;
        std::vector<PlageAttribut> repli_;  // the runs, when the spans are not in order
        size_t rang_ = 0;
        std::vector<Suivi> suivis_;
        size_t position_ = 0;
        PlageAttribut courante_{};
        bool enCours_ = false;
        PlageAttribut plage_{};
        bool aPlage_ = false, epuise_ = false;
    };

    // The maximal runs of equal non-zero bits, in increasing order. Swept
    // from the span boundaries: nothing per code unit is built.
    std::vector<PlageAttribut> DonnePlagesAttributs() const {
        std::vector<PlageAttribut> plages;
        LecteurDePlages lecteur(*this);
        for (PlageAttribut p; lecteur.Suivante(p);) plages.push_back(p);
        return plages;
    }

private:
    // A span, or the first of a run of spans whose steps repeat with a
    // period of two: nombre spans, from debut and of longueur code units,
    // each the one before moved by pas[0] and grown by ecart[0], then by
    // pas[1] and ecart[1], and so on (equal intervals when both steps are
    // the same; nested groups alternating two steps, as in
    // `\emph{a\emph{bb`, otherwise). Sixteen bytes a record: a run's steps
    // are kept in the record after its first, so a span alone takes one.
    struct Etendue {
        uint64_t debut;  // the top bit: a run, whose steps follow
        uint32_t longueur;
        unsigned bits;
    };
    struct Pas {
        uint32_t nombre;
        uint16_t pas[2];
        int16_t ecart[2];
        uint32_t libre;
    };
    static_assert(sizeof(Pas) == sizeof(Etendue) && std::is_trivially_copyable_v<Pas>);
    static constexpr uint64_t SUITE = uint64_t{1} << 63;
    // The spans of the record at i, the first of a run or a span alone.
    struct Spans {
        size_t debut, longueur;
        Pas p;
        size_t suivant;  // the next record's rank
        unsigned bits;
        size_t Debut(size_t k) const { return debut + k / 2 * (size_t{p.pas[0]} + p.pas[1]) + k % 2 * p.pas[0]; }
        size_t Longueur(size_t k) const {
            const auto e0 = static_cast<size_t>(int64_t{p.ecart[0]}), e1 = static_cast<size_t>(int64_t{p.ecart[1]});
            return longueur + k / 2 * (e0 + e1) + k % 2 * e0;
        }
    };
    Spans DonneSpans(size_t i) const {
        const Etendue& e = poses_[i];
        const auto debut = static_cast<size_t>(e.debut & ~SUITE);
        if (!(e.debut & SUITE)) return {debut, e.longueur, {1, {0, 0}, {0, 0}, 0}, i + 1, e.bits};
        Pas p;
        std::memcpy(&p, &poses_[i + 1], sizeof p);
        return {debut, e.longueur, p, i + 2, e.bits};
    }
    static constexpr size_t LONGUEUR_MAX = size_t{1} << 31;

    // A span too long for a record is set in pieces, which set the same bits.
    void Note(size_t pos, size_t len, unsigned bits) {
        for (; len > LONGUEUR_MAX; pos += LONGUEUR_MAX, len -= LONGUEUR_MAX) Etends(pos, LONGUEUR_MAX, bits);
        Etends(pos, len, bits);
    }
    void Etends(size_t pos, size_t len, unsigned bits) {
        if (!lots_.empty()) triees_ = false;  // kept before spans set earlier
        if (derniere_ < poses_.size() && poses_[derniere_].bits == bits) {
            Spans d = DonneSpans(derniere_);
            const size_t n = d.p.nombre;
            if (n <= 2) {
                // The first step, or the second: any that fits.
                const size_t avant = d.Debut(n - 1);
                const auto ecart = static_cast<int64_t>(len) - static_cast<int64_t>(d.Longueur(n - 1));
                if (pos >= avant && pos - avant <= UINT16_MAX && ecart >= INT16_MIN && ecart <= INT16_MAX) {
                    d.p.pas[n - 1] = static_cast<uint16_t>(pos - avant);
                    d.p.ecart[n - 1] = static_cast<int16_t>(ecart);
                    if (n == 1) d.p.pas[1] = d.p.pas[0], d.p.ecart[1] = d.p.ecart[0];
                    ++d.p.nombre;
                    if (n == 1) {
                        poses_[derniere_].debut |= SUITE;
                        poses_.push_back({});
                    }
                    std::memcpy(&poses_[derniere_ + 1], &d.p, sizeof d.p);
                    NoteOrdre(pos);
                    return;
                }
            } else if (n < UINT32_MAX && pos == d.Debut(n) && len == d.Longueur(n)) {
                ++d.p.nombre;
                std::memcpy(&poses_[derniere_ + 1], &d.p, sizeof d.p);
                NoteOrdre(pos);
                return;
            }
        }
        derniere_ = poses_.size();
        poses_.push_back({pos, static_cast<uint32_t>(len), bits});
        NoteOrdre(pos);
    }
    // The sweep as the spans are read needs them in increasing order of
    // their starts in the order they are kept: the runs, then the lots.
    void NoteOrdre(size_t debut) {
        if (debut < dernierDebut_) triees_ = false;
        dernierDebut_ = debut;
    }

    // Calls f(debut, fin, bits) for each span, in the order they were set.
    template <class F>
    void PourChaqueEtendue(F&& f) const {
        for (size_t i = 0; i < poses_.size();) {
            const Spans e = DonneSpans(i);
            for (size_t k = 0; k < e.p.nombre; ++k) f(e.Debut(k), e.Debut(k) + e.Longueur(k), e.bits);
            i = e.suivant;
        }
        for (const std::vector<Pose>& lot : lots_)
            for (const Pose& p : lot) f(p.debut, p.debut + p.longueur, p.bits);
    }

    // Calls f(debut, fin, bits) for each stretch between two successive
    // span boundaries, in increasing order, with the bits set on all of it
    // (one counter per bit, as spans of the same bit may overlap).
    template <class F>
    void Balaie(F&& f) const {
        std::vector<std::pair<size_t, long>> bornes;  // (position, +/- bit index + 1)
        size_t nombre = 0;
        for (size_t i = 0; i < poses_.size();) {
            const Spans e = DonneSpans(i);
            nombre += e.p.nombre;
            i = e.suivant;
        }
        for (const std::vector<Pose>& lot : lots_) nombre += lot.size();
        bornes.reserve(nombre * 2);
        PourChaqueEtendue([&](size_t debut, size_t fin, unsigned bits) {
            for (unsigned b = 0; b < 32; ++b)
                if (bits & (1u << b)) {
                    bornes.push_back({debut, static_cast<long>(b) + 1});
                    bornes.push_back({fin, -(static_cast<long>(b) + 1)});
                }
        });
        std::sort(bornes.begin(), bornes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        unsigned compteurs[32] = {};
        unsigned actifs = 0;
        for (size_t k = 0; k < bornes.size();) {
            const size_t position = bornes[k].first;
            for (; k < bornes.size() && bornes[k].first == position; ++k) {
                const long e = bornes[k].second;
                const unsigned b = static_cast<unsigned>((e > 0 ? e : -e) - 1);
                compteurs[b] += e > 0 ? 1u : static_cast<unsigned>(-1);
                if (compteurs[b] != 0) actifs |= 1u << b; else actifs &= ~(1u << b);
            }
            if (k < bornes.size()) f(position, bornes[k].first, actifs);
        }
    }

    void Materialise() const {
        if (aJour_ && bits_.size() == this->Longueur()) return;
        bits_.assign(this->Longueur(), 0u);
        LecteurDePlages lecteur(*this);
        for (PlageAttribut p; lecteur.Suivante(p);)
            std::fill(bits_.begin() + static_cast<std::ptrdiff_t>(p.debut), bits_.begin() + static_cast<std::ptrdiff_t>(p.fin), p.bits);
        aJour_ = true;
    }

    static_assert(sizeof(Etendue) == 16);
    TamponPlat<Etendue> poses_;
    size_t derniere_ = SIZE_MAX;  // the rank of the last span's record
    std::vector<std::vector<Pose>> lots_;  // from MetsAttributs
    bool triees_ = true;                   // every span starts at or after the one set before it
    size_t dernierDebut_ = 0;
    mutable std::vector<unsigned> bits_;
    mutable bool aJour_ = true;
};

}  // namespace kvo
