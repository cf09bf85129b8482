// Acces: the one way a scan reads and writes the text.
//
// The handlers read a code unit, a span or the host's searches, mask,
// write a replacement and set a style, all through an Acces; they know
// nothing else of the text. A plain scan gives it no Fenetre: every read
// and edit goes straight to the text (the window is the whole of it, so its
// checks never fail). A scan of one part of a text filtered in parts
// (parties.cpp) gives it the Fenetre that confines it to a window, notes its
// edits so that a step can be undone, keeps its styles in order, and notes
// or meets the points where another scan may take over.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analyseur_latex.h"

class FiltrageEnParties;

// The state of the scan of one part, shared by the parts' engine, which
// sets its window and what it keeps, and the scan's Acces, which keeps it.
struct Fenetre {
    using Pose = AnalyseurLatex::Texte::Pose;
    // The masks of the current top-level step, so that it can be undone.
    struct Journal {
        // A step that masks more spans than this is given up, undone, and
        // left to a scan that needs no journal: it costs the memory of its
        // journal, and is most likely to leave its window anyway.
        static constexpr size_t MAX_ETAPE = size_t{1} << 15;
        std::vector<std::pair<size_t, size_t>> plages;  // masked spans, in order
        std::u16string anciens;                         // what they held before
        size_t plagesEtape = 0;                         // the current step's first
    };
    // A top-level step boundary with no edit made past it: the scan from
    // there depends on nothing before it but the code unit just before,
    // which is kept. A later scan that reaches the same boundary, with the
    // same unit before it, goes on as the one that noted it did.
    struct Point {
        size_t pos;
        size_t poses;  // how many styles were kept before it
        char16_t avant;
    };

    // Set by the engine before the scan.
    size_t bas = 0;
    size_t haut = SIZE_MAX;                        // the window [bas, haut)
    Journal* journal = nullptr;                    // null: the steps are never undone
    std::vector<Pose>* poses = nullptr;            // where the styles are kept, in order
    std::vector<Point>* points = nullptr;          // where to note points, if anywhere
    const std::vector<Point>* rejoindre = nullptr;  // points at which to stop, if any
    FiltrageEnParties* enParties = nullptr;        // long insides and closings done apart
    size_t ecritJusqua = 0;                        // the end of the furthest edit

    // Kept by the scan.
    size_t etape = 0;       // where the current top-level step began
    size_t posesEtape = 0;  // how many styles were kept before it
    size_t prochainPoint = 0;
    size_t pointSuivant = 0;
    bool rejointe = false;     // stopped at a point of rejoindre, at etape
    bool defaillance = false;  // a host operation failed in an inside filtered apart
};

class Acces {
public:
    using Texte = AnalyseurLatex::Texte;
    using ChaineN = kvo::ChaineN;

    // Thrown by any read or edit outside the window, before it is made.
    struct HorsFenetre {};

    Acces(Texte& texte, Fenetre* fenetre) : texte_(texte), fenetre_(fenetre) {
        if (fenetre == nullptr) return;
        bas_ = fenetre->bas;
        haut_ = fenetre->haut;
        largeur_ = haut_ == SIZE_MAX ? SIZE_MAX : haut_ - bas_;
    }

    // Reads.
    wchar_t Lis(size_t k) const {
        if (k - bas_ >= largeur_) [[unlikely]] SortDeLaFenetre();  // k < bas_ wraps round
        return texte_[k];
    }
    // A read at k once Lis has checked a position at or after k within the
    // window, up to the end of the range.
    wchar_t LisDedans(size_t k) const { return texte_[k]; }
    std::u16string_view LisPlage(size_t d, size_t n) const {
        Verifie(d, d + n);
        return texte_.SousVue(d, n);
    }
    bool EstALaPos(const ChaineN& s, size_t pos) const {
        Verifie(pos, pos + s.Longueur());
        return texte_.ContientALaPos(s, pos, ChaineN::MALGRAY_EXACT);
    }
    size_t Longueur() const { return texte_.Longueur(); }
    // The code units themselves, for the skips over prose and the bracket
    // search, which read within [pos, Borne(fin)).
    const char16_t* Unites() const { return texte_.Vue().data(); }

    // The host's searches, over [depart, borne).
    bool ChercheUnCarDe(const ChaineN& jeu, size_t* k, size_t depart, size_t borne) const {
        return texte_.ContientUnCarDeAvant(jeu, k, depart, borne);
    }
    bool Cherche(const ChaineN& s, ChaineN::Plage* plage, size_t depart, size_t borne) const {
        return texte_.ContientAvant(s, plage, depart, borne, ChaineN::MALGRAY_EXACT);
    }

    // Where a scan of a range that ends at fin must stop: fin, or the
    // window's end before it.
    size_t Borne(size_t fin) const { return fin < haut_ ? fin : haut_; }
    void Verifie(size_t d, size_t f) const {
        if (d < bas_ || f > haut_) [[unlikely]] SortDeLaFenetre();
    }
    // A search over a range that ends at fin that found nothing before the
    // window's end would have gone on past it.
    void VerifieRecherche(bool trouve, size_t fin) const {
        if (!trouve && haut_ < fin) [[unlikely]] SortDeLaFenetre();
    }

    // Edits. Masks [d, f); nothing when d >= f. Inline: it is the most
    // frequent edit, most often of one code unit.
    void Masque(size_t d, size_t f) {
        if (d >= f) return;
        Verifie(d, f);
        if (fenetre_ != nullptr) NoteMasque(d, f);
        if (f == d + 1)
            texte_.MetsCarAIndex(AnalyseurLatex::CAR_MASQUE, d);  // a bracket, a backslash
        else
            texte_.MetsCarSurIntervalle(AnalyseurLatex::CAR_MASQUE, d, f - d);
    }
    // Writes r at d, over a span just masked.
    void Ecris(size_t d, std::u16string_view r) { texte_.Remplace(d, r.size(), r); }
    // Styles are only written, never read back by the scan: scanning one
    // part, they are kept in order and set once the parts before it are done.
    void MetsStyle(size_t d, size_t f, unsigned style) {
        if (fenetre_ != nullptr) fenetre_->poses->push_back({d, f - d, style});
        else texte_.MetsAttribut(d, f - d, style);
    }
    // Room for the styles of a scan of n code units, at once. Only a hint.
    void Prevois(size_t n) noexcept;

    // The scan of the outermost range begins a top-level step at p. False
    // when it must stop there: a scan met the point of another.
    bool CommenceEtape(size_t p) { return fenetre_ == nullptr || NoteEtape(p); }
    // The inside [d, f) of a group that a top-level step has just opened,
    // filtered apart (in parts of its own) when that is worth it. True when
    // it was, or when a host operation failed there (Interrompue then).
    bool FiltreDedansAPart(size_t d, size_t f);
    // The closing of the group opened at ouverture, about to be masked
    // whole, searched for apart within [ouverture + 1, fin) when that is
    // worth it; SIZE_MAX otherwise.
    size_t FermantAPart(size_t ouverture, size_t fin, wchar_t a);
    // Whether the scan must stop where it stands.
    bool Interrompue() const { return fenetre_ != nullptr && (fenetre_->rejointe || fenetre_->defaillance); }

    [[noreturn]] static void SortDeLaFenetre();  // out of line: the checks stay small where they are inlined

private:
    void NoteMasque(size_t d, size_t f);
    bool NoteEtape(size_t p);

    Texte& texte_;
    Fenetre* const fenetre_;
    size_t bas_ = 0;
    size_t haut_ = SIZE_MAX;
    size_t largeur_ = SIZE_MAX;  // haut_ - bas_
};
