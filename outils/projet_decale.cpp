// VocabulaireDocument::Decale: the positions a document's vocabulary holds,
// moved to the text an edit made.
#include <algorithm>
#include <utility>

#include "projet.h"

namespace outils {
namespace {

// One edit: [debut, finAncienne) of the old text is [debut, finNeuve) of the new.
class Decalage {
public:
    Decalage(size_t debut, size_t finAncienne, size_t finNeuve)
        : debut_(debut), finAncienne_(finAncienne), finNeuve_(finNeuve) {}

    // A code unit, or the first of a region: false when the edit replaced it.
    bool Debut(size_t& p) const {
        if (p < debut_) return true;
        if (p < finAncienne_) return false;
        p = p - finAncienne_ + finNeuve_;
        return true;
    }
    // Past the last code unit of a region: false when within what the edit replaced.
    bool Fin(size_t& p) const {
        if (p <= debut_) return true;
        if (p < finAncienne_) return false;
        p = p - finAncienne_ + finNeuve_;
        return true;
    }
    // A region [d, f); an empty one at an insertion moves with its start.
    bool Region(size_t& d, size_t& f) const {
        if (!Debut(d) || !Fin(f)) return false;
        f = std::max(f, d);
        return true;
    }
    // Whether [d, f] and the edit meet, touching included.
    bool Rencontre(size_t d, size_t f) const { return d <= finAncienne_ && debut_ <= f; }

    bool Points(std::vector<size_t>& v) const {
        return std::all_of(v.begin(), v.end(), [&](size_t& p) { return Debut(p); });
    }
    template <class T>
    bool Regions(std::vector<T>& v) const {
        return std::all_of(v.begin(), v.end(), [&](T& r) { return Region(r.debut, r.fin); });
    }

private:
    size_t debut_, finAncienne_, finNeuve_;
};

}  // namespace

bool VocabulaireDocument::Decale(size_t debut, size_t finAncienne, size_t finNeuve) {
    const Decalage e(debut, finAncienne, finNeuve);
    std::vector<CommentairesMagiques::Region> lues = definitionsLues_;
    for (CommentairesMagiques::Region& r : lues)
        if (e.Rencontre(r.debut, r.fin) || !e.Region(r.debut, r.fin)) return false;
    CodeDuTexte code = code_;
    std::vector<SigleEcrit> sigles = sigles_;
    if (!e.Regions(code.enLigne) || !e.Points(code.arobases) || !e.Regions(code.dollarsDoubles) ||
        !e.Regions(code.listesDeCles) || !e.Regions(code.suitesDeSauts) || !e.Regions(code.masquees) ||
        !e.Regions(code.fichiers) || !e.Points(code.esperluettes) || !e.Points(code.barresAvantAccolade) ||
        !e.Regions(sigles))
        return false;
    definitionsLues_ = std::move(lues);
    code_ = std::move(code);
    sigles_ = std::move(sigles);
    return true;
}

}  // namespace outils
