// Vocabulaire: the rows a caller adds, kept for the scanner.
#include "vocabulaire.h"

#include <utility>

#include "noms.h"
#include "vocabulaire_interne.h"

using Index = Vocabulaire::Index;

size_t Index::TableDeNoms::Trouve(std::u16string_view nom) const {
    if (cases_.empty()) return ABSENT;
    const uint32_t h = HacheNom(nom);
    for (size_t i = h;; ++i) {
        i &= cases_.size() - 1;
        if (cases_[i].hache == 0) return ABSENT;
        if (cases_[i].hache == h && cases_[i].nom == nom) return cases_[i].ligne;
    }
}

void Index::TableDeNoms::Mets(std::u16string_view nom, size_t ligne) {
    if ((nombre_ + 1) * 3 > cases_.size()) Agrandis();  // at most a third full
    const uint32_t h = HacheNom(nom);
    for (size_t i = h;; ++i) {
        i &= cases_.size() - 1;
        Case& c = cases_[i];
        if (c.hache == 0) ++nombre_;
        else if (c.hache != h || c.nom != nom) continue;
        c = {h, nom, ligne};
        return;
    }
}

void Index::TableDeNoms::Agrandis() {
    std::vector<Case> anciennes(std::max<size_t>(64, cases_.size() * 2));
    anciennes.swap(cases_);
    nombre_ = 0;
    for (const Case& c : anciennes)
        if (c.hache != 0) Mets(c.nom, c.ligne);
}

namespace {

// The scanner's row of a command row.
Analyseur::Commande Ligne(const Vocabulaire::Commande& regle) {
    return {ChaineN(regle.nom), regle.paragraphe ? Analyseur::CMD_PARAGRAPHE : 0u, regle.style, &regle};
}

}  // namespace

Vocabulaire::Vocabulaire() : index_(std::make_unique<Index>()) {}
Vocabulaire::~Vocabulaire() = default;
Vocabulaire::Vocabulaire(Vocabulaire&&) noexcept = default;
Vocabulaire& Vocabulaire::operator=(Vocabulaire&&) noexcept = default;

// The scanner's rows point into their own vocabulary: a copy adds the rows again.
Vocabulaire::Vocabulaire(const Vocabulaire& autre) : Vocabulaire() {
    for (const Commande& c : autre.Commandes()) Ajoute(c);
    for (const Environnement& e : autre.Environnements()) Ajoute(e);
}

Vocabulaire& Vocabulaire::operator=(const Vocabulaire& autre) {
    if (this != &autre) *this = Vocabulaire(autre);
    return *this;
}

void Vocabulaire::Ajoute(Commande commande) {
    if (commande.nom.empty()) return;
    Index& x = *index_;
    size_t i = x.commandesParNom.Trouve(commande.nom);
    if (i == Index::TableDeNoms::ABSENT) {
        i = x.commandes.size();
        x.commandes.emplace_back();
        x.regles.emplace_back();
        x.lignes.emplace_back();
    }
    x.commandes[i] = commande;
    // The table of names looks at the old row's name until it is given the
    // new one: the old row lives until then.
    const Commande ancienne = std::exchange(x.regles[i], std::move(commande));
    x.lignes[i] = Ligne(x.regles[i]);
    x.commandesParNom.Mets(x.regles[i].nom, i);
}

void Vocabulaire::Ajoute(Environnement environnement) {
    if (environnement.nom.empty()) return;
    Index& x = *index_;
    size_t i = x.environnementsParNom.Trouve(environnement.nom);
    if (i == Index::TableDeNoms::ABSENT) {
        i = x.environnements.size();
        x.environnements.emplace_back();
        x.lignesEnvironnements.emplace_back();
    }
    x.environnements[i] = environnement;
    Index::LigneEnvironnement& l = x.lignesEnvironnements[i];
    // As for a command: the old name lives until the table no longer looks at it.
    const std::u16string ancien = std::exchange(l.nom, environnement.nom);
    l.masque = environnement.masque;
    // `\begin{nom}` then its hidden arguments, then its text: the name in
    // braces is the first hidden argument of `\begin`. The environment reads
    // the others as TeX reads a macro's, past blanks and one line end.
    l.regle = Commande{};
    l.regle.nom = u"begin";
    l.regle.arguments.assign(environnement.argumentsMasques + 1, Argument::MASQUE);
    l.regle.argumentsFinis = true;
    l.regle.blancsAvantArguments = true;
    l.ligne = Ligne(l.regle);
    l.balise = {ChaineN(std::u16string(u"\\begin{").append(l.nom).append(u"}")),
                ChaineN(std::u16string(u"\\end{").append(l.nom).append(u"}")),
                Analyseur::REGION_PARAGRAPHE | Analyseur::REGION_MASQUEE};
    x.environnementsParNom.Mets(l.nom, i);
}

const std::vector<Vocabulaire::Commande>& Vocabulaire::Commandes() const { return index_->commandes; }
const std::vector<Vocabulaire::Environnement>& Vocabulaire::Environnements() const { return index_->environnements; }

const Vocabulaire::Commande* Vocabulaire::TrouveCommande(std::u16string_view nom) const {
    const size_t i = index_->commandesParNom.Trouve(nom);
    return i == Index::TableDeNoms::ABSENT ? nullptr : &index_->commandes[i];
}

const Vocabulaire::Environnement* Vocabulaire::TrouveEnvironnement(std::u16string_view nom) const {
    const size_t i = index_->environnementsParNom.Trouve(nom);
    return i == Index::TableDeNoms::ABSENT ? nullptr : &index_->environnements[i];
}

bool Vocabulaire::EstIntegre(std::u16string_view nom) { return TrouveNom(nom) != nullptr; }

// A built-in row hides its first one or two brace arguments, shows every
// further one with its style, and sets that style as a declaration when no
// brace argument follows. A name that is also a symbol is left out: the
// symbol is what the scan finds.
Vocabulaire Vocabulaire::Integre() {
    Vocabulaire v;
    for (const Analyseur::Commande& c : Analyseur::COMMANDES) {
        if (Analyseur::SYMBOLES.count(c.nom) != 0) continue;
        Commande r;
        r.nom = std::u16string(c.nom.Vue());
        if (c.drapeaux & Analyseur::CMD_MASQUE_UN) r.arguments = {Argument::MASQUE};
        if (c.drapeaux & Analyseur::CMD_MASQUE_DEUX) r.arguments = {Argument::MASQUE, Argument::MASQUE};
        r.suivants = Argument::PROSE;
        r.paragraphe = (c.drapeaux & Analyseur::CMD_PARAGRAPHE) != 0;
        r.style = c.style;
        r.declaration = c.style;
        v.Ajoute(std::move(r));
    }
    return v;
}
