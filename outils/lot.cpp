// Batches: the list of input files, and filtering them in parallel with the
// results handed back in the order of the inputs.
#include "lot.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <new>
#include <optional>
#include <unistd.h>

#include "fils.h"

namespace outils {
namespace {

namespace fs = std::filesystem;

bool EstDedans(const fs::path& chemin, const fs::path& dossier) {
    auto [d, c] = std::mismatch(dossier.begin(), dossier.end(), chemin.begin(), chemin.end());
    return d == dossier.end();
}

// Whether the entry is a .tex file to read: a symbolic link counts only
// when it leads to a regular file inside racine.
bool EstFichierTex(const fs::directory_entry& entree, const fs::path& racine) {
    std::error_code ec;
    if (entree.path().extension() != ".tex") return false;
    if (!entree.is_symlink(ec)) return entree.is_regular_file(ec);
    const fs::path cible = fs::canonical(entree.path(), ec);
    return !ec && fs::is_regular_file(cible, ec) && EstDedans(cible, racine);
}

void AjouteDossier(const std::string& nom, std::vector<std::string>& fichiers, std::vector<std::string>& erreurs) {
    std::error_code ec;
    const fs::path racine = fs::canonical(nom, ec);
    std::vector<std::string> trouves;
    fs::recursive_directory_iterator it(nom, ec), fin;
    for (; !ec && it != fin; it.increment(ec))
        if (EstFichierTex(*it, racine)) trouves.push_back(it->path().string());
    if (ec) erreurs.push_back(nom + ": " + ec.message());
    std::sort(trouves.begin(), trouves.end());
    fichiers.insert(fichiers.end(), trouves.begin(), trouves.end());
}

}  // namespace

std::vector<std::string> ListeEntrees(const std::vector<std::string>& noms, bool recursif,
                                      std::vector<std::string>& erreurs) {
    std::vector<std::string> fichiers;
    for (const std::string& nom : noms) {
        std::error_code ec;
        if (recursif && nom != "-" && fs::is_directory(nom, ec)) AjouteDossier(nom, fichiers, erreurs);
        else fichiers.push_back(nom);
    }
    return fichiers;
}

namespace {

Resultat TraiteSansLancer(const std::function<Resultat(size_t)>& traite, size_t i) {
    try {
        return traite(i);
    } catch (...) {
        Resultat r;
        r.echec = true;
        r.exception = std::current_exception();
        return r;
    }
}

bool TraiteIci(size_t nombre, const std::function<Resultat(size_t)>& traite,
               const std::function<bool(size_t, Resultat&)>& recois) {
    for (size_t i = 0; i < nombre; ++i) {
        Resultat r = TraiteSansLancer(traite, i);
        if (!recois(i, r)) return false;
    }
    return true;
}

}  // namespace

bool TraiteEnOrdre(size_t nombre, unsigned taches, const std::function<Resultat(size_t)>& traite,
                   const std::function<bool(size_t, Resultat&)>& recois) {
    // One input gains nothing from a thread. With -j 1 and more, one thread
    // still filters while this one writes.
    if (nombre <= 1) return TraiteIci(nombre, traite, recois);
    // At most this many results wait for their turn, so memory stays
    // bounded whatever the number of files.
    const size_t fenetre = std::max<size_t>(2, size_t{taches} * 4);
    std::mutex verrou;
    std::condition_variable change;
    std::deque<std::optional<Resultat>> enAttente;  // results from index `rendus` on
    size_t prochain = 0, rendus = 0;
    bool arret = false;
    std::exception_ptr panne;  // memory lacking to keep a result: the batch stops

    auto travaille = [&] {
        std::unique_lock<std::mutex> l(verrou);
        for (;;) {
            change.wait(l, [&] { return arret || prochain >= nombre || prochain < rendus + fenetre; });
            if (arret || prochain >= nombre) return;
            const size_t i = prochain++;
            l.unlock();
            Resultat r = TraiteSansLancer(traite, i);
            l.lock();
            try {
                if (i >= rendus) {
                    if (enAttente.size() <= i - rendus) enAttente.resize(i - rendus + 1);
                    enAttente[i - rendus] = std::move(r);
                }
            } catch (...) {
                if (!panne) panne = std::current_exception();
                arret = true;
            }
            change.notify_all();
        }
    };
    Fils fils;
    // Declared after fils, so run first on the way out: the threads are told
    // to stop before they are joined, however recois leaves.
    struct Arret {
        std::mutex& verrou;
        std::condition_variable& change;
        bool& arret;
        ~Arret() {
            std::lock_guard<std::mutex> l(verrou);
            arret = true;
            change.notify_all();
        }
    } arretEnSortant{verrou, change, arret};
    const size_t nbFils = std::min<size_t>(std::max(1u, taches), nombre);
    while (fils.Nombre() < nbFils && fils.Lance(travaille)) {
    }
    if (fils.Nombre() == 0) return TraiteIci(nombre, traite, recois);

    std::unique_lock<std::mutex> l(verrou);
    while (rendus < nombre) {
        change.wait(l, [&] { return panne || (!enAttente.empty() && enAttente.front().has_value()); });
        if (panne) std::rethrow_exception(panne);
        Resultat r = std::move(*enAttente.front());
        enAttente.pop_front();
        const size_t i = rendus++;
        change.notify_all();
        l.unlock();
        if (!recois(i, r)) return false;
        l.lock();
    }
    return true;
}

std::string MessageException(const std::exception_ptr& exception, const std::string& nom) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::bad_alloc&) {
        return "out of memory while filtering " + nom;
    } catch (const std::exception& e) {
        return nom + ": " + e.what();
    } catch (...) {
        return nom + ": unknown error";
    }
}

Progression::Progression(size_t total, bool silencieux)
    : total_(total), actif_(!silencieux && isatty(STDERR_FILENO)), debut_(Horloge::now()), derniere_(debut_) {}

void Progression::Avance(size_t octets) {
    ++faits_;
    octets_ += octets;
    Montre([&] {
        const double secondes = std::chrono::duration<double>(derniere_ - debut_).count();
        char ligne[96];
        std::snprintf(ligne, sizeof ligne, "%zu/%zu files, %.1f MB/s", faits_, total_, octets_ / 1e6 / secondes);
        return std::string(ligne);
    });
}

void Progression::Montre(const std::function<std::string()>& ligne) {
    if (!actif_) return;
    const auto maintenant = Horloge::now();
    if (maintenant - debut_ < std::chrono::seconds(1) || maintenant - derniere_ < std::chrono::milliseconds(200))
        return;
    derniere_ = maintenant;
    std::fprintf(stderr, "\r\033[Kfiltre-latex: %s", ligne().c_str());
    affichee_ = true;
}

void Progression::Efface() {
    if (!affichee_) return;
    std::fputs("\r\033[K", stderr);
    affichee_ = false;
}

}  // namespace outils
