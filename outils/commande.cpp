// The filter command: reads the files named on the command line, filters
// them (in parallel) and writes them, in order, in the chosen format.
#include "commande.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "analyser/analyseur_latex.h"
#include "destination.h"
#include "filtrage.h"
#include "inclusions.h"
#include "lot.h"
#include "options.h"
#include "projet.h"
#include "sorties.h"

namespace outils {
namespace {

void Signale(const std::string& message) { std::fprintf(stderr, "filtre-latex: %s\n", message.c_str()); }

// The input that the output file is, if it is one.
// Named files are compared by identity (links included) with the
// filesystem's own test, which also works where inode numbers are not
// filled in (Windows); standard input by device and inode.
const std::string* EntreeEcrasee(const std::vector<std::string>& fichiers, const std::string& sortie) {
    struct stat cible{};
    // An output that cannot be looked up, such as one not created yet, matches no input.
    if (sortie.empty() || sortie == "-" || stat(sortie.c_str(), &cible) != 0) return nullptr;
    for (const std::string& nom : fichiers) {
        std::error_code ec;
        // The error_code form gives false instead of throwing, so an input that does not exist is
        // passed over and the comparison goes on.
        if (nom != "-" && std::filesystem::equivalent(nom, sortie, ec)) return &nom;
#ifndef _WIN32
        // Standard input redirected from the output file has no name to compare, hence the look at
        // its descriptor.
        struct stat entree{};
        if (nom == "-" && fstat(STDIN_FILENO, &entree) == 0 && entree.st_dev == cible.st_dev &&
            entree.st_ino == cible.st_ino)
            return &nom;
#endif
    }
    return nullptr;
}

bool Ecris(const OptionsFiltre& options, Resultat& r, Destination& destination, std::string& erreur) {
    // A result without text, as FiltreFichier returns on failure, has nothing to format: r.sortie
    // goes out as it stands.
    if (!r.texte) return destination.Ecris(r.sortie, erreur);
    const auto ecris = [&](std::string_view morceau) { return destination.Ecris(morceau, erreur); };
    if (options.format == "text") return EcrisTexte(*r.texte, ecris, options.taches);
    if (options.format == "html") return EcrisHtml(*r.texte, r.source, ecris);
    return EcrisJson(*r.texte, options.joli, ecris);
}


// One more line for standard error after r's message.
void AjouteMessage(Resultat& r, const std::string& message) {
    // Signale puts its prefix before the first line only, so each message added after another
    // brings its own.
    r.message += (r.message.empty() ? "" : "\nfiltre-latex: ") + message;
}

// Runs for several files at once, so it prints and writes nothing itself: warnings, failure and
// text travel in r, and LanceFiltre's second callback deals with them.
Resultat FiltreFichier(const std::string& nom, const OptionsFiltre& options, const Projet* projet, unsigned libres) {
    Resultat r;
    Document document;
    std::string erreur, avertissement;
    if (!LisDocument(nom, document, erreur, options.entrees.codage, &avertissement)) {
        r.echec = true;
        r.message = erreur;
        return r;
    }
    if (!avertissement.empty()) r.message = "warning: " + avertissement;
    r.octetsLus = document.octets;
    // Taken before the filtering, which works on document.texte itself; only the HTML writer is
    // given the source.
    if (options.format == "html") r.source = document.texte.Vue();
    CommentairesMagiques directives;
    // The failure is added after a reading warning already in r.message, so both get printed.
    // r.texte stays empty.
    if (!FiltreAvecVocabulaire(document.texte, nom, options.entrees.vocabulaire, projet, libres, directives)) {
        r.echec = true;
        AjouteMessage(r, "out of memory while filtering " + nom);
        return r;
    }
    for (const std::string& a : directives.avertissements) AjouteMessage(r, "warning: " + a);
    r.texte = std::move(document);
    return r;
}

// --list-inputs: each file's document, one path a line; its warnings on
// standard error.
int ListeInclusions(const std::vector<std::string>& fichiers, const OptionsEntrees& entrees, const Projets& projets) {
    // A root that cannot be read makes the status 1 but does not keep the others from being
    // listed.
    int statut = 0;
    const OptionsInclusions o{entrees.codage, entrees.vocabulaire, entrees.horsDossier};
    for (const std::string& racine : fichiers) {
        DocumentEntier document;
        std::string erreur;
        if (!LisDocumentEntier(racine, o, projets.Pour(racine), document, erreur)) {
            Signale(erreur);
            statut = 1;
            continue;
        }
        for (const std::string& a : document.avertissements) Signale("warning: " + a);
        for (const FichierInclus& f : document.fichiers) std::cout << f.nom << '\n';
    }
    // A write error may show only once the buffer is flushed, so the flush decides too: a list
    // that was not fully written gives 1.
    return std::cout.flush() ? statut : 1;
}

}  // namespace

// Gives 2 when it stops because the output is an input or the projects do not load, 1 when an
// input or the writing fails, and 0 otherwise.
int LanceFiltre(const OptionsFiltre& options) {
    int statut = 0;
    std::vector<std::string> erreurs;
    const std::vector<std::string> fichiers = ListeEntrees(options.entrees.fichiers, options.entrees.recursif, erreurs);
    // Has to come before destination.Ouvre, while the input is still untouched.
    if (const std::string* entree = EntreeEcrasee(fichiers, options.sortie)) {
        Signale("refusing to write the output over the input " + *entree);
        return 2;
    }
    // Inputs that could not be listed cost a status of 1, yet those that were found are still
    // processed.
    for (const std::string& e : erreurs) {
        Signale(e);
        statut = 1;
    }
    std::string erreur;
    Projets projets(options.entrees.vocabulaire.projet);
    if (!projets.Charge(fichiers, erreur)) {
        Signale(erreur);
        return 2;
    }
    if (options.entrees.vocabulaire.imprime) {
        if (!EcrisVocabulaires(fichiers, options.entrees.codage, options.entrees.vocabulaire, projets, std::cout, erreur)) {
            Signale(erreur);
            return 1;
        }
        return std::cout.flush() ? statut : 1;
    }
    // The larger status wins, so an error met while listing the inputs is not lost when the
    // listing itself succeeds.
    if (options.listeInclusions) return std::max(statut, ListeInclusions(fichiers, options.entrees, projets));
    Destination destination;
    if (!destination.Ouvre(options.sortie, erreur)) {
        Signale(erreur);
        return 1;
    }
    const bool html = options.format == "html";
    // The HTML opening and closing are written once around all the files, not once per file.
    bool ok = !html || destination.Ecris(DebutHtml(), erreur);
    Progression progression(fichiers.size(), options.silencieux);
    // The files filtered at once share the cores: a long one alone gets
    // them all, none oversubscribes them.
    const size_t ensemble = std::max<size_t>(1, std::min<size_t>(options.taches, fichiers.size()));
    // With 8 cores, 8 tasks and 3 files, ensemble is 3 and each file gets 8 / 3 = 2; a single file
    // gets 8. Both lower bounds of 1 matter: no files would mean dividing by zero, and more tasks
    // than cores would leave a file with 0.
    const auto libres = static_cast<unsigned>(std::max<size_t>(1, options.coeurs / ensemble));
    ok = ok && TraiteEnOrdre(
                   fichiers.size(), options.taches,
                   [&](size_t i) { return FiltreFichier(fichiers[i], options, projets.Pour(fichiers[i]), libres); },
                   [&](size_t i, Resultat& r) {
                       progression.Avance(r.octetsLus);
                       if (r.exception) r.message = MessageException(r.exception, fichiers[i]);
                       if (!r.message.empty()) {
                           // The progress display is cleared first so that the message does not
                           // land in the middle of it.
                           progression.Efface();
                           Signale(r.message);
                       }
                       // A file that failed only changes the exit status; the return value below,
                       // which tells whether writing worked, is a separate matter.
                       if (r.echec) statut = 1;
                       // Formatting can run out of memory as well; it is turned into an ordinary
                       // writing failure, so the cleanup and the message at the end still happen.
                       try {
                           return Ecris(options, r, destination, erreur);
                       } catch (const std::bad_alloc&) {
                           erreur = "out of memory while writing " + fichiers[i];
                           return false;
                       }
                   });
    progression.Efface();
    // The short circuit keeps the first failure's text in erreur, since no later step runs to
    // replace it. Termine comes last, once the closing HTML is written.
    ok = ok && (!html || destination.Ecris(FinHtml(), erreur)) && destination.Termine(erreur);
    if (!ok) {
        destination.Abandonne();
        Signale(erreur);
        return 1;
    }
    return statut;
}

}  // namespace outils
