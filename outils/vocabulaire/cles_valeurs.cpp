// Lists of key=value settings in a document's groups (cles_valeurs.h).
#include "cles_valeurs.h"

#include <algorithm>

#include "vocabulaire/recherche.h"

namespace outils {
namespace {

constexpr size_t PROFONDEUR_MAX = 256;  // groups within groups followed
constexpr uint8_t MOTS_DE_CLE = 2;
constexpr uint8_t MOTS_DE_VALEUR = 3;

bool EstDeCle(char16_t c) {
    return EstLettreAscii(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'*' || c == u'/' || c == u'.';
}
bool EstFinDeLigne(char16_t c) { return c == u'\n' || c == u'\r'; }

// One open group, its items read as they come, at its own level: what its
// inner groups hold reaches it only as one event when they close.
class Groupe {
public:
    Groupe(size_t ouvrant, size_t fermant) : ouvrant_(ouvrant), fermant_(fermant) {}
    size_t Ouvrant() const { return ouvrant_; }
    size_t Fermant() const { return fermant_; }
    bool EstInvalide() const { return etat_ == Etat::Invalide; }
    void Invalide() { etat_ = Etat::Invalide; }

    // A code unit at its level that is no blank, no group and no command.
    void Caractere(char16_t c);
    void Blanc(bool finDeLigne);
    void Commande() { Autre(); }  // a control sequence: part of a value only
    void OuvreGroupe();
    void FermeGroupe(bool liste);
    // At its closing: whether its items make a list, nested or at the top.
    bool EstUneListe(bool imbriquee) const;

private:
    enum class Etat : uint8_t { Debut, Cle, ApresCle, AvantValeur, Valeur, EntreMots, FinDeValeur, Sous, Invalide };
    void Autre();
    void FinDeMot() { motCourt_ = motCourt_ || longueurMot_ == 1; }
    void Reglage() {
        if (reglages_ < 2) ++reglages_;
        etat_ = Etat::Debut;
    }
    void Egal() {
        FinDeMot();
        etat_ = motsCle_ > 1 && motCourt_ ? Etat::Invalide : Etat::AvantValeur;
    }
    void Virgule();

    size_t ouvrant_, fermant_;
    Etat etat_ = Etat::Debut;
    uint8_t motsCle_ = 0, longueurMot_ = 0, motsValeur_ = 0, reglages_ = 0;
    bool motCourt_ = false;
    bool sousListe_ = false;  // the group that is the item so far is a list
};

void Groupe::Caractere(char16_t c) {
    if (c == u',') return Virgule();
    switch (etat_) {
    case Etat::Debut:
        if (!EstLettreAscii(c)) return Invalide();
        etat_ = Etat::Cle;
        motsCle_ = 1, longueurMot_ = 1, motCourt_ = false;
        return;
    case Etat::Cle:
        if (c == u'=') return Egal();
        if (!EstDeCle(c)) return Invalide();
        if (longueurMot_ < 2) ++longueurMot_;
        return;
    case Etat::ApresCle:
        if (c == u'=') return Egal();
        if (!EstLettreAscii(c) || ++motsCle_ > MOTS_DE_CLE) return Invalide();
        etat_ = Etat::Cle;
        longueurMot_ = 1;
        return;
    default:
        return Autre();
    }
}

// What is neither a comma nor a blank in a value, or after one.
void Groupe::Autre() {
    switch (etat_) {
    case Etat::AvantValeur:
        etat_ = Etat::Valeur;
        motsValeur_ = 1;
        return;
    case Etat::Valeur:
        return;
    case Etat::EntreMots:
        etat_ = ++motsValeur_ > MOTS_DE_VALEUR ? Etat::Invalide : Etat::Valeur;
        return;
    default:
        return Invalide();
    }
}

void Groupe::Virgule() {
    switch (etat_) {
    case Etat::Debut:
        return;  // an empty item
    case Etat::Cle:
    case Etat::ApresCle:
        // A bare key.
        if (motsCle_ != 1) return Invalide();
        etat_ = Etat::Debut;
        return;
    case Etat::Sous:
        if (!sousListe_) return Invalide();
        return Reglage();
    case Etat::Invalide:
        return;
    default:
        return Reglage();
    }
}

void Groupe::Blanc(bool finDeLigne) {
    switch (etat_) {
    case Etat::Cle:
        FinDeMot();
        etat_ = Etat::ApresCle;
        return;
    case Etat::Valeur:
    case Etat::EntreMots:
        etat_ = finDeLigne ? Etat::FinDeValeur : Etat::EntreMots;
        return;
    default:
        return;
    }
}

void Groupe::OuvreGroupe() {
    if (etat_ == Etat::Debut) {
        etat_ = Etat::Sous;
        sousListe_ = false;
    } else if (etat_ == Etat::Sous) {
        Invalide();  // two groups in one item
    } else {
        Autre();
    }
}

void Groupe::FermeGroupe(bool liste) {
    if (etat_ == Etat::Sous) sousListe_ = liste;
}

bool Groupe::EstUneListe(bool imbriquee) const {
    uint8_t reglages = reglages_;
    switch (etat_) {
    case Etat::Invalide:
        return false;
    case Etat::Cle:
    case Etat::ApresCle:
        if (motsCle_ != 1) return false;
        break;
    case Etat::Sous:
        if (!sousListe_) return false;
        ++reglages;
        break;
    case Etat::AvantValeur:
    case Etat::Valeur:
    case Etat::EntreMots:
    case Etat::FinDeValeur:
        ++reglages;
        break;
    default:
        break;
    }
    return reglages >= (imbriquee ? 1 : 2);
}

}  // namespace

std::vector<CodeDuTexte::Etendue> TrouveListesDeCles(std::u16string_view s, std::span<const PaireDeGroupes> paires) {
    std::vector<CodeDuTexte::Etendue> listes;
    std::vector<Groupe> pile;
    const size_t n = s.size();
    // The first brace group opening at i or after (n when none is left): a
    // cursor over the pairs, which i only moves forward.
    size_t p = 0;
    const auto prochain = [&](size_t i) -> size_t {
        while (p < paires.size() && (paires[p].ouvrant < i || s[paires[p].ouvrant] != u'{')) ++p;
        return p < paires.size() ? paires[p].ouvrant : n;
    };
    for (size_t i = 0; i < n;) {
        // The groups that close here; one a comment or verbatim passed over
        // is no list.
        bool ferme = false;
        while (!pile.empty() && pile.back().Fermant() <= i) {
            const Groupe g = pile.back();
            pile.pop_back();
            const bool liste = g.Fermant() == i && g.EstUneListe(true);
            if (liste && g.EstUneListe(false)) {
                while (!listes.empty() && listes.back().debut > g.Ouvrant()) listes.pop_back();
                listes.push_back({g.Ouvrant(), g.Fermant() + 1});
            }
            if (!pile.empty()) pile.back().FermeGroupe(liste);
            ferme = ferme || g.Fermant() == i;
        }
        if (ferme) {
            ++i;
            continue;
        }
        // Outside any group, or in one that is no list: only the next group
        // matters, or the closing of the innermost.
        if (pile.empty() || pile.back().EstInvalide()) {
            const size_t borne = pile.empty() ? n : std::min(n, pile.back().Fermant());
            i = std::min(prochain(i), borne);
            if (i >= borne) continue;
        }
        const char16_t c = s[i];
        if (c == u'{' && prochain(i) == i) {
            if (!pile.empty()) pile.back().OuvreGroupe();
            if (pile.size() < PROFONDEUR_MAX) pile.emplace_back(i, paires[p].fermant);
            else pile.back().Invalide();
            ++i;
            continue;
        }
        Groupe& g = pile.back();
        if (c == u'%') {
            while (i < n && !EstFinDeLigne(s[i])) ++i;
            g.Blanc(true);
        } else if (c == u'\\') {
            g.Commande();
            ++i;
            if (i < n && EstLettreAscii(s[i])) {
                while (i < n && EstLettreAscii(s[i])) ++i;
            } else if (i < n) {
                ++i;
            }
        } else if (c == u' ' || c == u'\t' || EstFinDeLigne(c)) {
            g.Blanc(EstFinDeLigne(c));
            ++i;
        } else {
            g.Caractere(c);
            ++i;
        }
    }
    return listes;
}

}  // namespace outils
