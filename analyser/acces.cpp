// What an Acces does for the scan of one part: the window, the journal of
// its masks, its points.
#include "acces.h"

namespace {
// How far apart the points of a part's scan are noted, at least.
constexpr size_t ECART_POINTS = 512;
}  // namespace

void Acces::SortDeLaFenetre() { throw HorsFenetre{}; }

void Acces::Prevois(size_t n) noexcept {
    if (fenetre_ == nullptr) {
        texte_.PrevoisAttributs(n / 64);
        return;
    }
    try {
        fenetre_->poses->reserve(n / 64);
    } catch (...) {
    }
}

// What a mask writes over, and how far the edits reach.
void Acces::NoteMasque(size_t d, size_t f) {
    Fenetre& e = *fenetre_;
    e.ecritJusqua = std::max(e.ecritJusqua, f);
    if (e.journal == nullptr) return;
    Fenetre::Journal& j = *e.journal;
    if (j.plages.size() - j.plagesEtape >= Fenetre::Journal::MAX_ETAPE) SortDeLaFenetre();
    // Both or neither: a span noted without the units it hides would undo
    // the spans before it with units from the wrong places.
    const size_t avant = j.anciens.size();
    if (f == d + 1) j.anciens.push_back(texte_.Vue()[d]);
    else j.anciens.append(texte_.Vue().substr(d, f - d));
    try {
        j.plages.emplace_back(d, f);
    } catch (...) {
        j.anciens.resize(avant);
        throw;
    }
}

// Where the current top-level step begins. What the steps before it edited
// is forgotten now and then, in one go. A boundary with no edit past it is
// noted as a point, or met as one.
bool Acces::NoteEtape(size_t p) {
    Fenetre& e = *fenetre_;
    e.etape = p;
    e.posesEtape = e.poses->size();
    if (e.journal != nullptr) {
        Fenetre::Journal& j = *e.journal;
        if (j.plages.size() > 4096) {
            j.plages.clear();
            j.anciens.clear();
        }
        j.plagesEtape = j.plages.size();
    }
    if (e.ecritJusqua > p || p <= bas_) return true;
    const auto avant = static_cast<char16_t>(texte_[p - 1]);
    if (e.points != nullptr && p >= e.prochainPoint) {
        e.points->push_back({p, e.poses->size(), avant});
        e.prochainPoint = p + ECART_POINTS;
    }
    if (e.rejoindre != nullptr) {
        const std::vector<Fenetre::Point>& r = *e.rejoindre;
        while (e.pointSuivant < r.size() && r[e.pointSuivant].pos < p) ++e.pointSuivant;
        if (e.pointSuivant < r.size() && r[e.pointSuivant].pos == p && r[e.pointSuivant].avant == avant) {
            e.rejointe = true;
            return false;
        }
    }
    return true;
}
