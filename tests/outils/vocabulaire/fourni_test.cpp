// The bundled vocabulary: every file of vocabulaire/ compiled in byte for
// byte, each one read without a fault, and lint of the rows they hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "decris.h"
#include "vocabulaire/fourni.h"
#include "vocabulaire/lecture.h"

namespace {

using outils::FICHIERS_FOURNIS;
using outils::NB_FICHIERS_FOURNIS;

// The rows of one bundled file, read alone.
Vocabulaire LisFichier(size_t i) {
    Vocabulaire v;
    std::string erreur;
    EXPECT_TRUE(outils::LisVocabulaire(FICHIERS_FOURNIS[i].texte, std::string(FICHIERS_FOURNIS[i].nom), v, erreur))
        << erreur;
    return v;
}

TEST(VocabulaireFourni, ChaqueFichierSeLit) {
    ASSERT_GT(NB_FICHIERS_FOURNIS, 0u);
    for (size_t i = 0; i < NB_FICHIERS_FOURNIS; ++i) {
        const Vocabulaire v = LisFichier(i);
        EXPECT_FALSE(v.Commandes().empty() && v.Environnements().empty()) << FICHIERS_FOURNIS[i].nom << " has no row";
    }
}

// A file added to vocabulaire/ but not to the build's list would be missed.
TEST(VocabulaireFourni, TousLesFichiersDuDossierCompilesTelsQuels) {
    std::map<std::string, std::string> dossier;
    for (const auto& entree : std::filesystem::directory_iterator(FILTRE_SOURCE_DIR "/vocabulaire")) {
        if (entree.path().extension() != ".toml") continue;
        std::ifstream f(entree.path(), std::ios::binary);
        std::ostringstream texte;
        texte << f.rdbuf();
        dossier[entree.path().filename().string()] = texte.str();
    }
    std::map<std::string, std::string> compiles;
    for (size_t i = 0; i < NB_FICHIERS_FOURNIS; ++i)
        compiles[std::string(FICHIERS_FOURNIS[i].nom)] = std::string(FICHIERS_FOURNIS[i].texte);
    EXPECT_EQ(compiles, dossier);
}

// A name on two bundled files is a row that silently replaces another.
TEST(VocabulaireFourni, UnNomDansUnSeulFichier) {
    std::map<std::u16string, std::string> commandes, environnements;
    for (size_t i = 0; i < NB_FICHIERS_FOURNIS; ++i) {
        const Vocabulaire v = LisFichier(i);
        const std::string fichier(FICHIERS_FOURNIS[i].nom);
        for (const Vocabulaire::Commande& c : v.Commandes()) {
            const auto [ou, nouveau] = commandes.emplace(c.nom, fichier);
            EXPECT_TRUE(nouveau) << "\\" << kvo::EncodeUtf8(c.nom) << " in " << ou->second << " and " << fichier;
        }
        for (const Vocabulaire::Environnement& e : v.Environnements()) {
            const auto [ou, nouveau] = environnements.emplace(e.nom, fichier);
            EXPECT_TRUE(nouveau) << kvo::EncodeUtf8(e.nom) << " in " << ou->second << " and " << fichier;
        }
    }
    const Vocabulaire& fourni = outils::VocabulaireFourni();
    EXPECT_EQ(fourni.Commandes().size(), commandes.size());
    EXPECT_EQ(fourni.Environnements().size(), environnements.size());
}

// Every row of the bundled vocabulary is found by its name: the names are
// short, many and added one after the other.
TEST(VocabulaireFourni, ChaqueLigneTrouveeParSonNom) {
    const Vocabulaire& v = outils::VocabulaireFourni();
    for (const Vocabulaire::Commande& c : v.Commandes())
        EXPECT_EQ(v.TrouveCommande(c.nom), &c) << "\\" << kvo::EncodeUtf8(c.nom);
    for (const Vocabulaire::Environnement& e : v.Environnements())
        EXPECT_EQ(v.TrouveEnvironnement(e.nom), &e) << kvo::EncodeUtf8(e.nom);
}

// A replacement that does not fit is never written: each fits the shortest
// use of its command, with its arguments empty (`\ref{}`, `\url||`).
TEST(VocabulaireFourni, ChaqueRemplacementTientDansSaCommande) {
    for (const Vocabulaire::Commande& c : outils::VocabulaireFourni().Commandes()) {
        if (c.remplacement.empty()) continue;
        const size_t plusCourte = 1 + c.nom.size() + 2 * c.arguments.size() + (c.verbatim ? 2 : 0);
        EXPECT_LE(c.remplacement.size(), plusCourte) << "\\" << kvo::EncodeUtf8(c.nom);
        const auto masque = [](Vocabulaire::Argument a) { return a == Vocabulaire::Argument::MASQUE; };
        EXPECT_TRUE(std::all_of(c.arguments.begin(), c.arguments.end(), masque) && (c.argumentsFinis || masque(c.suivants)))
            << "\\" << kvo::EncodeUtf8(c.nom) << ": a visible argument, so its replacement is never written";
    }
}

// A bundled row that says what the built-in table already does is noise.
TEST(VocabulaireFourni, AucuneLigneNeRepeteLeTableauIntegre) {
    const Vocabulaire integre = Vocabulaire::Integre();
    for (const Vocabulaire::Commande& c : outils::VocabulaireFourni().Commandes()) {
        if (const Vocabulaire::Commande* i = integre.TrouveCommande(c.nom)) {
            EXPECT_NE(aide::Decris(*i), aide::Decris(c)) << "built in as it is";
        }
    }
}

// What --print-vocabulary writes of the bundled rows, and of the built-in
// table as rows, reads back the same.
TEST(VocabulaireFourni, EcritPuisRelu) {
    const Vocabulaire integre = Vocabulaire::Integre();
    for (const Vocabulaire* v : {&outils::VocabulaireFourni(), &integre}) {
        std::ostringstream ecrit;
        outils::EcrisVocabulaire(*v, ecrit);
        Vocabulaire relu;
        std::string erreur;
        ASSERT_TRUE(outils::LisVocabulaire(ecrit.str(), "ecrit.toml", relu, erreur)) << erreur;
        EXPECT_EQ(aide::Decris(relu), aide::Decris(*v));
        EXPECT_GT(v->Commandes().size(), 100u);
    }
}

}  // namespace
