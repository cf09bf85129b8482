// What a Vocabulaire holds for the scanner: its rows as the scanner's own,
// and the names looked up in place.
#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "analyseur.h"
#include "vocabulaire.h"

struct Vocabulaire::Index {
    // The rows in force, as the caller gave them, one per name.
    std::vector<Commande> commandes;
    std::vector<Environnement> environnements;

    // For the scanner, row for row: a command's row, and an environment's,
    // either the region of a hidden one or the row of `\begin{nom}` that
    // hides its first arguments. Deques: what the rows point to stays put.
    std::deque<Commande> regles;
    std::deque<Analyseur::Commande> lignes;
    struct LigneEnvironnement {
        std::u16string nom;             // what the table of names looks at
        Commande regle;                 // `\begin{nom}` followed by its hidden arguments
        Analyseur::Commande ligne;      // the scanner's row of that
        Analyseur::Balise balise;       // the region of a hidden one
        bool masque;
    };
    std::deque<LigneEnvironnement> lignesEnvironnements;

    // The command's row named nom, or null.
    const Analyseur::Commande* Commande_(std::u16string_view nom) const {
        const size_t i = commandesParNom.Trouve(nom);
        return i == TableDeNoms::ABSENT ? nullptr : &lignes[i];
    }
    const LigneEnvironnement* Environnement_(std::u16string_view nom) const {
        const size_t i = environnementsParNom.Trouve(nom);
        return i == TableDeNoms::ABSENT ? nullptr : &lignesEnvironnements[i];
    }

    // Names to row numbers, open addressing over short hashes: the scanner
    // looks up every command name it meets, and nothing is allocated then.
    class TableDeNoms {
    public:
        static constexpr size_t ABSENT = SIZE_MAX;
        size_t Trouve(std::u16string_view nom) const;
        // Adds nom (a view that must outlive the table) for row i, or
        // points an existing name at that view and row.
        void Mets(std::u16string_view nom, size_t i);

    private:
        struct Case {
            uint32_t hache = 0;  // 0: empty
            std::u16string_view nom;
            size_t ligne = 0;
        };
        void Agrandis();
        std::vector<Case> cases_;
        size_t nombre_ = 0;
    };
    TableDeNoms commandesParNom;
    TableDeNoms environnementsParNom;
};
