// Delimited regions (maths, hidden environments, comments) and the escape-aware searches.
#include "analyseur.h"
#include "index_lignes.h"

// First occurrence of s at or after depart that ends within the range,
// escaped or not.
bool Analyseur::Cherche(const ChaineN& s, ChaineN::Plage& plage, size_t depart) const {
    Verifie(depart, depart);
    const bool trouve = acces_.Cherche(s, &plage, depart, Borne());
    VerifieRecherche(trouve);
    return trouve;
}

// True if s stands at pos and is not escaped; the range is not consulted.
bool Analyseur::TrouveALaPos(const ChaineN& s, ChaineN::Plage& plage, size_t pos) const {
    if (!EstALaPos(s, pos) || EstEchappe(pos)) return false;
    plage.position = pos;
    plage.longueur = s.Longueur();
    return true;
}

// First occurrence of s at or after depart that counts and ends within the
// range. An occurrence that ends past fin stops the search: no later one can
// end before it, so the host search is bounded by fin.
bool Analyseur::TrouveProchain(const ChaineN& s, ChaineN::Plage& plage, size_t depart) const {
    ChaineN::Plage trouve;
    while (Cherche(s, trouve, depart)) {
        if (!EstEchappe(trouve.position)) {
            plage = trouve;
            return true;
        }
        depart = trouve.position + trouve.longueur;
    }
    return false;
}

// Filters the region of balise whose opening stands at pos. Declines, with
// nothing changed, when the opening is not there or is escaped. A region
// with no closing runs to fin. Masked regions leave pos past their closing;
// the others (inline maths) mask their two delimiters, mark the contents,
// and leave pos at the contents so that the scan goes on inside.
bool Analyseur::FiltreBaliseALaPos(const Balise& balise, size_t& pos) {
    ChaineN::Plage plage;
    const size_t p = pos;
    if (!TrouveALaPos(balise.ouvrant, plage, p)) return false;
    const size_t a = p + balise.ouvrant.Longueur();
    size_t c = fin, l = 0;
    ChaineN::Plage fermant;
    // A closing that stays visible (the line feed of a comment) ends the
    // region whatever precedes it: a comment that ends in `\` or `\\` must
    // not swallow the next line.
    const bool trouve = (balise.drapeaux & REGION_FERMANT_VISIBLE)
                            ? Cherche(balise.fermant, fermant, a)
                            : TrouveFermantDeRegion(balise, fermant, a);
    const uint32_t d = balise.drapeaux;
    if (trouve) {
        c = fermant.position;
        l = fermant.longueur;
    } else if (!(d & REGION_FERMANT_VISIBLE)) {  // a comment ends with the text
        NoteNonFermee(p, a - p, (d & (REGION_MASQUEE | REGION_HORS_PROSE)) != 0);
    }
    if ((d & REGION_MASQUEE) && (d & REGION_FERMANT_VISIBLE)) {
        MasqueIntervalle(p, c);
        pos = c + l;
    } else if ((d & REGION_MASQUEE) && (d & REGION_PARAGRAPHE)) {
        RemplaceIntervalle(p, c + l, SAUT_DE_PARAGRAPHE);
        pos = c + l;
    } else if (d & REGION_MASQUEE) {
        MasqueIntervalle(p, c + l);
        pos = c + l;
    } else {
        MasqueIntervalle(p, a);
        MasqueIntervalle(c, c + l);
        if ((d & REGION_HORS_PROSE) && a < c) MetsStyle(a, c, STYLE_HORS_PROSE);
        if (trouve && vocabulaire_ != nullptr) [[unlikely]]
            GardeLesSymbolesDesMaths(a, c);
        pos = a;
    }
    return true;
}

// TrouveProchain for the closing of balise from a, unless a search from no
// further back, within the same range, already found none. The scan goes on
// inside an unclosed inline region, and each opening it meets there would
// otherwise search to fin again. The answer still holds when it is reused:
// a later search starts past the scan position, and the only edits that
// reach past the scan position are masks (a closing delimiter, a closing
// bracket, a hidden region the scan then jumps over), which make no closing
// appear and un-escape none: no masked code unit past the scan position is a
// backslash followed by a closing's first code unit. Edits at the scan
// position (`\$` shown as `$`) stay behind the next search's start.
//
// Each range has an end of its own: a range pushed later either lies inside
// the one now scanned (an end before fin) or comes after a range that is done
// (an end past that one's). So the answers kept for ends before fin belong to
// ranges that are done and are dropped, and those of fin are the top of the
// stack, one per row at most.
bool Analyseur::TrouveFermantDeRegion(const Balise& balise, ChaineN::Plage& fermant, size_t a) {
    while (!sansFermant_.empty() && sansFermant_.back().fin < fin) sansFermant_.pop_back();
    SansFermant* connu = nullptr;
    for (auto it = sansFermant_.rbegin(); it != sansFermant_.rend() && it->fin == fin; ++it)
        if (it->balise == &balise) {
            connu = &*it;
            break;
        }
    if (connu != nullptr && a >= connu->depuis) return false;
    if (TrouveProchain(balise.fermant, fermant, a)) return true;
    if (a < fin) {
        if (connu != nullptr) connu->depuis = a;
        else sansFermant_.push_back({&balise, fin, a});
    }
    return false;
}

// Tries the rows [premiere, apres) in order; true at the first that filters.
// For the whole table of environments, only the rows whose opening has the
// code unit of the text after `\begin{` are tried: the others cannot be at pos.
bool Analyseur::FiltreBalisesALaPos(size_t& pos, const Balise* premiere, const Balise* apres) {
    if (premiere == BALISES_ENVIRONNEMENTS.data() && apres == premiere + BALISES_ENVIRONNEMENTS.size()) {
        static const IndexLignes index(BALISES_ENVIRONNEMENTS.data(), BALISES_ENVIRONNEMENTS.size(), 7,
                                       [](const Balise& b) -> const ChaineN& { return b.ouvrant; });
        const size_t k = pos + index.Decalage();
        // Past the end of the text only the rows too short to reach k can match.
        const char16_t u = k < acces_.Longueur() ? static_cast<char16_t>(Lis(k)) : u'\0';
        for (size_t r : index.Lignes(u))
            if (FiltreBaliseALaPos(premiere[r], pos)) return true;
        return false;
    }
    for (const Balise* b = premiere; b != apres; ++b)
        if (FiltreBaliseALaPos(*b, pos)) return true;
    return false;
}

// Filters every region of balise in [debut, fin). Each search starts further
// on than the one before.
void Analyseur::FiltreBalisePartout(const Balise& balise) {
    ChaineN::Plage plage;
    size_t depart = debut;
    while (TrouveProchain(balise.ouvrant, plage, depart)) {
        size_t pos = plage.position;
        depart = FiltreBaliseALaPos(balise, pos) ? pos : plage.position + plage.longueur;
    }
}
