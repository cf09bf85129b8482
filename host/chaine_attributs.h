// ChaineTemplateAvecAttributs: a string that also keeps attribute bits per code unit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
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
            for (; k.pose < c_.poses_.size(); ++k.pose, k.element = 0) {
                const Etendue& e = c_.poses_[k.pose];
                if ((e.bits & bit) == 0 || k.element >= e.nombre) continue;
                debut = e.Debut(k.element);
                fin = debut + e.Longueur(k.element);
                if (++k.element == e.nombre) ++k.pose, k.element = 0;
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
    // Spans at equal intervals: nombre of them, the k-th from debut + k * pas,
    // of longueur + k * ecart code units. Twenty-four bytes, as one span
    // alone took: a run's steps are short.
    struct Etendue {
        size_t debut;
        uint32_t longueur;
        unsigned bits;
        uint16_t pas;
        int16_t ecart;
        uint32_t nombre;
        size_t Debut(size_t k) const { return debut + k * size_t{pas}; }
        size_t Longueur(size_t k) const { return longueur + k * static_cast<size_t>(static_cast<int64_t>(ecart)); }
    };
    static constexpr size_t LONGUEUR_MAX = size_t{1} << 31;

    // A span too long for a record is set in pieces, which set the same bits.
    void Note(size_t pos, size_t len, unsigned bits) {
        for (; len > LONGUEUR_MAX; pos += LONGUEUR_MAX, len -= LONGUEUR_MAX) Etends(pos, LONGUEUR_MAX, bits);
        Etends(pos, len, bits);
    }
    void Etends(size_t pos, size_t len, unsigned bits) {
        if (!lots_.empty()) triees_ = false;  // kept before spans set earlier
        if (!poses_.empty()) {
            Etendue& e = poses_.back();
            if (e.bits == bits && pos >= e.debut && e.nombre < UINT32_MAX) {
                const auto ecart = static_cast<int64_t>(len) - static_cast<int64_t>(e.longueur);
                if (e.nombre == 1 && pos - e.debut <= UINT16_MAX && ecart >= INT16_MIN && ecart <= INT16_MAX) {
                    e.pas = static_cast<uint16_t>(pos - e.debut);
                    e.ecart = static_cast<int16_t>(ecart);
                    e.nombre = 2;
                    NoteOrdre(pos);
                    return;
                }
                if (e.nombre > 1 && pos == e.Debut(e.nombre) && len == e.Longueur(e.nombre)) {
                    ++e.nombre;
                    NoteOrdre(pos);
                    return;
                }
            }
        }
        poses_.push_back({pos, static_cast<uint32_t>(len), bits, 0, 0, 1});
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
        for (const Etendue& e : poses_)
            for (size_t k = 0; k < e.nombre; ++k) f(e.Debut(k), e.Debut(k) + e.Longueur(k), e.bits);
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
        for (const Etendue& e : poses_) nombre += e.nombre;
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

    static_assert(sizeof(Etendue) <= 24);
    TamponPlat<Etendue> poses_;
    std::vector<std::vector<Pose>> lots_;  // from MetsAttributs
    bool triees_ = true;                   // every span starts at or after the one set before it
    size_t dernierDebut_ = 0;
    mutable std::vector<unsigned> bits_;
    mutable bool aJour_ = true;
};

}  // namespace kvo
