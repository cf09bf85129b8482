// The parts' engine: the scan of a long text split into parts scanned at the
// same time, with the result of one scan of the whole text. It is behind
// AnalyseurLatex::FiltrerEnParallele and Analyseur::FiltrerEnParties; it
// drives plain Analyseur scans, each through an Acces over a Fenetre that
// the engine sets up (acces.h), and nothing else of theirs.
//
// Terms
// - cut, part: the text is cut at increasing positions into parts; each is
//   first scanned on a thread of its own.
// - step: one turn of the scanner's dispatch at the top level of the text
//   (the outermost range), with everything it does before the next turn,
//   the groups it opens and their insides included.
// - window: the span [bas, haut) a scan may read and edit; a part's scan
//   ahead has its part as window, the scan in order has a window that ends
//   at the end of a part, or none.
// - scan ahead: a part's first scan, from its start as if the scan of the
//   whole text stood there at the top level with nothing pending, confined to
//   the part, on any thread.
// - scan in order: the scan on from where a part's scan ahead stopped early,
//   once every part before it is done, on one thread.
// - put aside: a part's text swaps places with its copy from before its scan
//   ahead (avant_): the part is as it was, its scan ahead kept aside. Put
//   back: the swap again, from a position on, so that the part holds what
//   its scan ahead made of it.
// - point: a step boundary of a scan ahead with no edit made past it, noted
//   with the code unit before it and how many styles were kept before it.
//   A scan in order that begins a step at a point of a part put aside, with
//   the same unit before it, meets it (rejoint): from there on, that part's
//   scan ahead is its result, and it is put back.
// - done apart: a step that opens a brace group too long for its window;
//   the engine finds the closing itself, masks the brackets as the scan
//   would, and filters the inside as a range of its own, in parts.
//
// Invariants, each with where it is enforced and the tests that hold it.
// I1. A read or edit outside the window throws Acces::HorsFenetre before it
//     is made (Acces::Lis, Verifie, Borne, VerifieRecherche; a search that
//     finds nothing before the window's end throws too, for it would have
//     gone on). Tests: EnParties.ChaqueCoupeDesFixtures cuts every fixture
//     at every position; EnParties.MelangesAleatoires; the fuzz target.
// I2. A step that throws is undone exactly: every mask of the step noted
//     what it wrote over (Fenetre::Journal, Acces::NoteMasque), Defais
//     writes it back from the last, and the step's styles are dropped
//     (poses kept up to Fenetre::posesEtape). So a part that stopped early
//     holds exactly the scan of the whole text up to the start of that
//     step, provided its start was right (I3). A step too large for its
//     journal (Journal::MAX_ETAPE masks) is given up the same way.
//     Tests: as I1, and Defaillances.EnPartiesSurPlusieursFils.
// I3. The scan from a step boundary at the top level, with nothing pending,
//     depends only on the text from there on and the code unit just before
//     (whether a delimiter there is escaped): the handlers read nothing
//     further back, and the memories only save searches (I4). So a scan that
//     begins a step at position p, with the same unit before p and no edit
//     of its own made past p, goes on exactly as another scan did from p
//     (Acces::NoteEtape notes and meets points; Raccorde, RemetLaSuite).
//     Likewise a part's scan ahead is right when the scan before it stops
//     exactly at its start, at the top level. Tests: EnParties.ReprisesEtRencontres,
//     EnParties.GroupesSurPlusieursParties, and the reference tests below.
// I4. The bracket memory (correspondances.h) and the regions' memory of
//     searches that found no closing (Analyseur::TrouveFermantDeRegion) are
//     caches: each answer equals what a fresh search within the window
//     would find now, whatever was edited since (why, where they are kept).
//     A scan that starts with them empty finds the same. Tests: Reference.*
//     holds the analyser to a plain filter with no memory, on fixtures,
//     costly shapes and random mixes.
// I5. Styles are only written, never read by any scan: each scan keeps
//     them in order (Fenetre::poses) and the engine sets them part after
//     part, in the order of the whole scan (Applique).
// I6. Only parts whose start is proven right keep what their scan ahead
//     made: the others are put aside before a scan in order reads them, and
//     a part is put back only from a point met (I3) or from its start when
//     the scan in order stops exactly there. When the filtering ends early
//     (a host operation failed), the scan in order keeps its edits, as a
//     plain scan would, and every part that still holds an unproven scan
//     ahead is put back as it was (Arrete, RemetLesPartiesEnAvance).
//     Tests: Defaillances.EnPartiesSurPlusieursFils.
// I7. A step done apart edits what the plain scan would: the closing is
//     found by the same count of unescaped brackets as the scan's search
//     (Decompte, FermantAuLoin), the brackets are masked by the analyser's
//     own OuvreGroupe, and the inside is a range the plain scan covers as a
//     text of its own (balayage.cpp scans a visible group's inside with
//     nothing pending from outside it). Tests: EnParties.GroupesSurPlusieursParties,
//     EnParties.GroupesImbriquesParParagraphes.
// Together: FiltrerEnParties and FiltrerEnParallele give Filtrer's result,
// code unit for code unit and bit for bit, wherever the cuts fall.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "analyseur.h"

namespace {

// A part of fewer code units than this costs more in threads than it saves;
// a part scanned again costs about this much.
constexpr size_t LONGUEUR_PARTIE = size_t{1} << 17;
constexpr unsigned NB_FILS_MAX = 16;
// How many parts a step that reaches past its window again puts aside at
// most before it is given the rest of the text.
constexpr size_t PAS_MAX = 8;
// How far after its ideal place a cut is looked for.
constexpr size_t RECHERCHE_COUPE = size_t{1} << 14;
// How many insides of groups are filtered in parts one within the other at
// most. Past that, an inside is scanned on one thread: long groups nested
// each in the one before would otherwise have all their parts scanned
// again at every level, at a cost in the square of the depth.
constexpr unsigned PROFONDEUR_MAX = 1;

bool EstMinuscule(char16_t c) { return c >= u'a' && c <= u'z'; }

// What a stretch of text leaves open that the scan would carry past its end:
// brace and bracket groups, inline or display maths, environments. Counted
// from a blank line, where most documents are at the top level.
struct Ouverts {
    long accolades = 0, crochets = 0, environnements = 0;
    size_t dollars = 0;
    bool connu = false;  // counted from a blank line, with no group opened before it
    bool Rien() const { return connu && accolades == 0 && crochets == 0 && environnements == 0 && dollars % 2 == 0; }
    // Counts the code unit at i and returns the position of the next one.
    size_t Compte(const std::u16string_view t, size_t i) {
        const char16_t u = t[i];
        if (u == u'\n' && i + 1 < t.size() && t[i + 1] == u'\n') {
            *this = {};
            connu = true;
        } else if (u == u'\\' && i + 1 < t.size()) {
            const std::u16string_view suite = t.substr(i + 1, 6);
            const char16_t v = suite[0];
            crochets += (v == u'[' || v == u'(') - (v == u']' || v == u')');
            environnements += suite.starts_with(u"begin{") - suite.starts_with(u"end{");
            return i + 2;  // the code unit after a backslash opens or closes nothing
        } else if (u == u'{' || u == u'[') {
            ++accolades;
        } else if ((u == u'}' || u == u']') && --accolades < 0) {
            connu = false;  // a group opened before the blank line: wait for the next one
        } else if (u == u'$') {
            ++dollars;
        }
        return i + 1;
    }
};

// The first place at or after ideale, within reach, just after the first
// letter of a word of prose with nothing left open before it: the scan of
// most documents skips prose there at the top level, so the part before the
// cut stops right there. Any other place would be exact too, only more
// likely to make a part be scanned again. npos if there is none.
size_t PlaceDeCoupe(const std::u16string_view texte, size_t ideale) {
    const size_t fin = std::min(texte.size(), ideale + RECHERCHE_COUPE);
    const size_t limite = ideale > RECHERCHE_COUPE ? ideale - RECHERCHE_COUPE : 0;
    size_t i = ideale;
    while (i > limite + 2 && !(texte[i - 1] == u'\n' && texte[i - 2] == u'\n')) --i;
    Ouverts ouverts;
    while (i < fin) {
        if (i >= std::max<size_t>(ideale, 2) && ouverts.Rien() && EstMinuscule(texte[i]) && EstMinuscule(texte[i - 1]) &&
            (texte[i - 2] == u' ' || texte[i - 2] == u'\n'))
            return i;
        i = ouverts.Compte(texte, i);
    }
    return std::u16string_view::npos;
}

// The brackets of one kind in [a, b), as the bracket search counts them
// (one escaped by the code unit before it does not count), from ouverts
// left open before a: the first closing that finds none open, the fewest
// open on the way, and how many are open at b, all counted from ouverts.
struct Decompte {
    size_t fermant;  // b if none
    long minimum, fin;
    static Decompte De(const ChaineN& texte, size_t a, size_t b, long ouverts, char16_t ouvrante, bool arreter) {
        const ChaineN& jeu = ouvrante == u'{' ? Analyseur::ACCOLADES : Analyseur::CROCHETS;
        Decompte d{b, ouverts, ouverts};
        size_t k = a;
        for (size_t depart = a; depart < b && texte.ContientUnCarDeAvant(jeu, &k, depart, b);) {
            depart = k + 1;
            if (texte[k - 1] == L'\\') continue;
            d.fin += texte[k] == ouvrante ? 1 : -1;
            if (d.fin >= d.minimum) continue;
            d.minimum = d.fin;
            if (d.fin < 0 && d.fermant == b) {
                d.fermant = k;
                if (arreter) break;
            }
        }
        return d;
    }
};

}  // namespace

class FiltrageEnParties {
public:
    using Texte = ChaineTemplateAvecAttributs<ChaineN>;
    using Pose = Fenetre::Pose;

    // The whole text, comments first, at depth 0; or, once they are masked,
    // the range [debut, fin) scanned as a range of its own, the inside of a
    // group, at the depth of the insides it is within.
    FiltrageEnParties(Texte& texte, size_t debut, size_t fin, unsigned profondeur, unsigned nbFils,
                      const Vocabulaire::Index* vocabulaire)
        : texte_(texte),
          debut_(debut),
          fin_(fin),
          profondeur_(profondeur),
          nbFils_(nbFils),
          commentaires_(profondeur == 0),
          vocabulaire_(vocabulaire) {}

    // Filtre on the whole text on up to nbFils threads, with any exception
    // dropped: the text keeps its length. False when the filtering ended
    // early.
    static bool FiltreSansLever(Texte& texte, const std::vector<size_t>* coupes, unsigned nbFils,
                                const Vocabulaire::Index* vocabulaire) noexcept {
        try {
            return FiltrageEnParties(texte, 0, texte.Longueur(), 0, nbFils, vocabulaire).Filtre(coupes);
        } catch (...) {
            return false;
        }
    }

    // Comments first, then the parts, each stage on all threads. Without
    // cuts, they are chosen once the comments are masked. False when a host
    // operation failed: the filtering ended there.
    bool Filtre(const std::vector<size_t>* coupes) {
        coupes_ = coupes;
        const size_t nbCibles = (fin_ - debut_) / LONGUEUR_PARTIE;
        const size_t nbParties = coupes != nullptr ? coupes->size() + 1 : nbCibles;
        const auto nb = static_cast<unsigned>(std::clamp<size_t>(nbParties, 1, nbFils_));
        const std::vector<size_t> lignes = commentaires_ ? DebutsDeLignes(nb) : std::vector<size_t>();
        std::vector<size_t> places(coupes == nullptr && nbCibles > 1 ? nbCibles - 1 : 0);
        std::atomic<bool> commentaires{true};
        std::atomic<size_t> suivante{0};
        enum { ARRET, UNE, PARTIES } suite = ARRET;
        const auto etape = [&](unsigned k, unsigned f) {
            if (k == 0 && commentaires_ && !FiltreCommentaires(lignes[f], lignes[f + 1])) commentaires = false;
            if (k == 1 && suite != ARRET)
                for (size_t j = f; j < places.size(); j += nb)
                    places[j] = PlaceDeCoupe(texte_.Vue(), debut_ + (fin_ - debut_) / nbCibles * (j + 1));
            if (k == 2 && suite == PARTIES)
                for (size_t j; (j = suivante++) < parties_.size();) ScanneALAvance(j);
        };
        const auto entre = [&](unsigned k) {
            if (k == 0) suite = commentaires ? UNE : ARRET;
            if (k != 1 || suite == ARRET) return;
            Decoupe(coupes != nullptr ? *coupes : Croissantes(places));
            // What the parts hold before their scan, each copied by the
            // thread that scans it: taken at once, the memory is only
            // touched there.
            if (parties_.size() < 2) return;
            avant_.reset(new (std::nothrow) char16_t[fin_ - debut_]);
            size_t plusLongue = 0;
            for (const Partie& p : parties_) plusLongue = std::max(plusLongue, p.fin - p.debut);
            tampon_.reserve(plusLongue);  // no swap of a part then needs memory
            if (avant_ != nullptr) suite = PARTIES;
        };
        const std::exception_ptr echec = EnEtapes(nb, 3, etape, entre);
        if (suite == PARTIES) {
            try {
                if (echec == nullptr) return Raccorde();
            } catch (...) {
            }
            RemetLesPartiesEnAvance();
            return false;
        }
        if (suite == ARRET || echec != nullptr) return false;
        // One part: the plain scan of the range.
        Analyseur analyseur(texte_, debut_, fin_, nullptr, vocabulaire_);
        analyseur.Prevois(fin_ - debut_);
        try {
            analyseur.ScanneDepuis(debut_);
        } catch (...) {
            return false;
        }
        return true;
    }

    // The bracket that closes the opening at o within [o + 1, fin), as the
    // search of the scan finds it for a group about to be masked whole (fin
    // - 1 when none does), on all threads: each share counts the brackets it
    // opens and closes, and the first share where the count from o falls
    // below zero is searched again for the place. The shares are the cuts
    // given that fall inside, or equal.
    size_t FermantEnParallele(size_t o, size_t fin, char16_t ouvrante) {
        std::vector<size_t> bornes{o + 1};
        if (coupes_ != nullptr) {
            const std::vector<size_t> dedans = CoupesDans(o + 1, fin);
            bornes.insert(bornes.end(), dedans.begin(), dedans.end());
        } else {
            for (unsigned g = 1; g < nbFils_; ++g) bornes.push_back(o + 1 + (fin - o - 1) / nbFils_ * g);
        }
        bornes.push_back(fin);
        const auto nb = static_cast<unsigned>(bornes.size() - 1);
        std::vector<Decompte> decomptes(nb);
        const auto etape = [&](unsigned, unsigned f) {
            decomptes[f] = Decompte::De(texte_, bornes[f], bornes[f + 1], 0, ouvrante, false);
        };
        if (const std::exception_ptr echec = EnEtapes(nb, 1, etape, [](unsigned) {})) std::rethrow_exception(echec);
        long ouverts = 0;
        for (unsigned g = 0; g < nb; ++g) {
            if (ouverts + decomptes[g].minimum < 0)
                return Decompte::De(texte_, bornes[g], bornes[g + 1], ouverts, ouvrante, true).fermant;
            ouverts += decomptes[g].fin;
        }
        return fin - 1;
    }

    // Whether the range [d, f) is worth filtering in parts of its own: long
    // enough for several parts, or, with cuts given, holding one.
    bool VautLaPeine(size_t d, size_t f) const {
        if (coupes_ == nullptr) return f - d >= 2 * LONGUEUR_PARTIE;
        const auto c = std::upper_bound(coupes_->begin(), coupes_->end(), d);
        return c != coupes_->end() && *c < f;
    }
    // The range [d, f), the inside of a group, filtered as a text of its
    // own, in parts when it is long, with the cuts given that fall inside
    // it; past the greatest depth, in one part. False when a host operation
    // failed.
    bool FiltreDedans(size_t d, size_t f) noexcept {
        try {
            const bool enParties = profondeur_ < PROFONDEUR_MAX;
            const std::vector<size_t> dedans = coupes_ != nullptr && enParties ? CoupesDans(d, f) : std::vector<size_t>();
            const bool coupees = coupes_ != nullptr || !enParties;
            return FiltrageEnParties(texte_, d, f, profondeur_ + 1, nbFils_, vocabulaire_).Filtre(coupees ? &dedans : nullptr);
        } catch (...) {
            return false;
        }
    }

private:
    // The cuts given that fall strictly inside [d, f), in order.
    std::vector<size_t> CoupesDans(size_t d, size_t f) const {
        std::vector<size_t> dedans;
        for (size_t c : *coupes_)
            if (c > d && c < f && (dedans.empty() || c > dedans.back())) dedans.push_back(c);
        return dedans;
    }

    struct Partie {
        Partie(size_t d, size_t f) : debut(d), fin(f), arret(d) {}
        size_t debut, fin;
        std::vector<Pose> poses;
        std::vector<Fenetre::Point> points;
        size_t ecrit = 0;         // the end of the furthest edit of its scan ahead
        bool enAvance = false;    // it holds what its scan ahead made of it, not yet taken
        bool atteinte = false;    // its scan stopped at its end, at the top level
        size_t arret;             // otherwise, where the step it could not finish began
        bool perdue = false;      // its text could be written back neither by its scan nor from its copy
    };
    enum class Issue { ATTEINTE, SORTIE, REJOINTE, DEFAILLANCE };

    // Where the threads of a team wait for each other between two stages;
    // the last to arrive runs apres first. A mutex and a condition variable:
    // the plainest form works the same with every thread library.
    template <class Apres>
    class Barriere {
    public:
        Barriere(unsigned nb, const Apres& apres) : attendus_(nb), apres_(apres) {}
        void Attends() {
            std::unique_lock<std::mutex> verrou(mutex_);
            const unsigned generation = generation_;
            if (++arrives_ < attendus_) {
                condition_.wait(verrou, [&] { return generation_ != generation; });
                return;
            }
            Passe(verrou);
        }
        // Fewer threads than planned: nb in all.
        void Reduis(unsigned nb) {
            std::unique_lock<std::mutex> verrou(mutex_);
            attendus_ = nb;
            if (arrives_ >= attendus_ && arrives_ > 0) Passe(verrou);
        }

    private:
        void Passe(std::unique_lock<std::mutex>& verrou) {
            apres_();
            arrives_ = 0;
            ++generation_;
            verrou.unlock();
            condition_.notify_all();
        }
        std::mutex mutex_;
        std::condition_variable condition_;
        unsigned attendus_, arrives_ = 0, generation_ = 0;
        const Apres& apres_;
    };

    // Runs etape(k, f) for every share f in [0, nb), stage k after stage
    // k, on nb - 1 threads of their own and this one: every share of a stage
    // is done before any of the next, and entre(k) runs in between, on one
    // thread. A thread that cannot be had leaves its shares to this one.
    // What the first share to throw threw, null if none did: every share is
    // still run, and every thread joined.
    template <class Etape, class Entre>
    static std::exception_ptr EnEtapes(unsigned nb, unsigned nbEtapes, const Etape& etape, const Entre& entre) {
        std::exception_ptr echec;
        std::mutex verrouEchec;
        const auto fais = [&](unsigned k, unsigned g) noexcept {
            try {
                etape(k, g);
            } catch (...) {
                const std::lock_guard<std::mutex> verrou(verrouEchec);
                if (echec == nullptr) echec = std::current_exception();
            }
        };
        unsigned phase = 0;
        const auto apres = [&]() noexcept {
            try {
                entre(phase);
            } catch (...) {
            }
            ++phase;
        };
        Barriere<decltype(apres)> barriere(nb, apres);
        const auto equipier = [&](unsigned f) {
            for (unsigned k = 0; k < nbEtapes; ++k) {
                fais(k, f);
                barriere.Attends();
            }
        };
        std::vector<std::thread> fils;
        unsigned f = 1;
        try {
            for (; f < nb; ++f) fils.emplace_back(equipier, f);
        } catch (...) {
        }
        if (f < nb) barriere.Reduis(f);
        for (unsigned k = 0; k < nbEtapes; ++k) {
            for (unsigned g = f; g < nb; ++g) fais(k, g);
            fais(k, 0);
            barriere.Attends();
        }
        for (std::thread& t : fils) t.join();
        return echec;
    }

    // The bounds of nb shares of the text, cut at line starts, for the
    // comments: a comment ends at its line feed, which stays, so no comment
    // reaches into the next share, and the code unit before a share, that
    // decides whether its first `%` is escaped, is a line feed no share writes.
    std::vector<size_t> DebutsDeLignes(unsigned nb) const {
        std::vector<size_t> bornes{0};
        const std::u16string_view vue = texte_.Vue();
        for (unsigned g = 1; g < nb; ++g) {
            const size_t p = vue.find(u'\n', std::max(bornes.back(), vue.size() / nb * g));
            bornes.push_back(p == std::u16string_view::npos ? vue.size() : p + 1);
        }
        bornes.push_back(vue.size());
        return bornes;
    }

    // The comments of [d, e).
    bool FiltreCommentaires(size_t d, size_t e) noexcept {
        if (d >= e) return true;
        try {
            Analyseur analyseur(texte_, d, e);
            analyseur.FiltreCommentaires();
            return true;
        } catch (...) {
            return false;
        }
    }

    // The places found for the cuts, those that make parts, in order.
    static std::vector<size_t> Croissantes(const std::vector<size_t>& places) {
        std::vector<size_t> coupes;
        for (size_t c : places)
            if (c != std::u16string_view::npos && c > (coupes.empty() ? 0 : coupes.back())) coupes.push_back(c);
        return coupes;
    }

    // The parts between the cuts that fall inside the range, in order.
    void Decoupe(const std::vector<size_t>& coupes) {
        size_t debut = debut_;
        for (size_t c : coupes) {
            if (c <= debut || c >= fin_) continue;
            parties_.emplace_back(debut, c);
            debut = c;
        }
        parties_.emplace_back(debut, fin_);
    }

    // The window of a scan whose edits may reach the end of part m.
    size_t Haut(size_t m) const { return m + 1 < parties_.size() ? parties_[m].fin : SIZE_MAX; }

    // On any thread: part j from its start, confined to itself.
    void ScanneALAvance(size_t j) {
        Partie& p = parties_[j];
        const std::u16string_view vue = texte_.Vue().substr(p.debut, p.fin - p.debut);
        std::copy(vue.begin(), vue.end(), Avant(p.debut));
        p.enAvance = true;
        const Issue issue = Scanne(p.debut, Haut(j), p.debut, p.poses, p.arret, p.ecrit, &p.points, nullptr);
        p.atteinte = issue == Issue::ATTEINTE;
        if (issue == Issue::DEFAILLANCE) Oublie(p);
    }

    // A scan ahead whose undoing failed left part p neither as it was nor
    // as the scan made it: it is written back from its copy and scanned
    // again in order from its start. Should that fail too, the filtering
    // ends at p.
    void Oublie(Partie& p) noexcept {
        p.poses.clear();
        p.points.clear();
        p.arret = p.debut;
        p.ecrit = 0;
        try {
            for (size_t k = p.debut; k < p.fin; ++k) texte_.MetsCarAIndex(*Avant(k), k);
        } catch (...) {
            p.perdue = true;
        }
    }

    // The parts in order: each one's styles, and the scan on from where a
    // part stopped early, until it stops at the end of a part or meets the
    // scan ahead of a part it had to put back as it was. A step that must
    // reach further again and again puts one part aside, then twice as many
    // each time.
    bool Raccorde() {
        size_t j = 0, dejaPosees = 0;
        size_t ecrit = 0;  // the end of the furthest edit of the scan in order
        while (j < parties_.size()) {
            if (parties_[j].perdue) return Arrete(j);
            parties_[j].enAvance = false;
            Applique(parties_[j].poses, dejaPosees);
            dejaPosees = 0;
            ecrit = std::max(ecrit, parties_[j].ecrit);
            if (parties_[j].atteinte) {
                ++j;
                continue;
            }
            size_t depart = parties_[j].arret, m = j, pas = 0;
            std::vector<Fenetre::Point> points;  // those of the parts put aside
            for (;;) {
                // The step that could not be finished opens a brace group.
                if (texte_.Vue()[depart] == u'{' && !PasseLeGroupe(depart, m, ecrit, points)) return Arrete(m);
                std::vector<Pose> poses;
                const size_t etape = depart;
                const Issue issue = Scanne(0, Haut(m), depart, poses, depart, ecrit, nullptr, &points);
                Applique(poses, 0);
                if (issue == Issue::ATTEINTE) {
                    j = m + 1;
                    break;
                }
                if (issue == Issue::REJOINTE) {
                    j = PartieDe(depart);
                    dejaPosees = RemetLaSuite(j, depart);
                    for (size_t u = j + 1; u <= m; ++u) RemetLaSuite(u, parties_[u].debut);
                    break;
                }
                if (issue == Issue::DEFAILLANCE) return Arrete(m);
                // The same step again: further at once, and past a few
                // tries, to the end of the text, as one scan would.
                pas = depart != etape || pas == 0 ? 1 : pas < PAS_MAX ? 2 * pas : parties_.size();
                MetsDeCote(m, pas, points);
            }
        }
        return true;
    }

    // The filtering ends where a host operation failed, as a scan of the
    // whole text would: the parts after m are put back as they were.
    bool Arrete(size_t m) {
        for (size_t q = m + 1; q < parties_.size(); ++q) MetsDeCote(q);
        return false;
    }

    // Up to nb parts after m put aside, their points added.
    void MetsDeCote(size_t& m, size_t nb, std::vector<Fenetre::Point>& points) {
        for (size_t k = 0; k < nb && m + 1 < parties_.size(); ++k) {
            MetsDeCote(++m);
            points.insert(points.end(), parties_[m].points.begin(), parties_[m].points.end());
        }
    }

    // The step at depart, at the top level, is the brace group that opens
    // there: its closing is found first, with the parts up to it put aside,
    // then its brackets are masked as the scan would, and its inside is
    // filtered as a range of its own, in parts when it is long. A group that
    // spans many parts is thus never scanned on one thread, nor tried again
    // and again in windows too short for it. depart ends past the group, m
    // at the part that holds its closing.
    bool PasseLeGroupe(size_t& depart, size_t& m, size_t& ecrit, std::vector<Fenetre::Point>& points) {
        const size_t o = depart, f = FermantAuLoin(o, m, points);
        std::vector<Pose> poses;
        Fenetre fenetre;
        fenetre.poses = &poses;
        fenetre.ecritJusqua = ecrit;
        Analyseur analyseur(texte_, debut_, fin_, &fenetre, vocabulaire_);
        bool dedans = false;
        try {
            dedans = analyseur.OuvreGroupe(o, f);
        } catch (...) {
            return false;
        }
        Applique(poses, 0);
        depart = f + 1;
        ecrit = std::max(fenetre.ecritJusqua, depart);
        return !dedans || FiltreDedans(o + 1, f);
    }


    // The brace that closes the one at o, as the bracket search of the scan
    // finds it (fin_ - 1 when none does), searched for window after window:
    // each time the search reaches the end of part m, the next part is put
    // back as it was, which is what the scan of the whole text would see.
    size_t FermantAuLoin(size_t o, size_t& m, std::vector<Fenetre::Point>& points) {
        long ouverts = 0;
        for (size_t k = o + 1;;) {
            const size_t haut = std::min(Haut(m), fin_);
            const Decompte d = Decompte::De(texte_, k, haut, ouverts, u'{', true);
            if (d.fermant < haut) return d.fermant;
            if (haut == fin_) return fin_ - 1;
            ouverts = d.fin;
            MetsDeCote(m, 1, points);
            k = haut;
        }
    }

    // The part that holds pos.
    size_t PartieDe(size_t pos) const {
        const auto apres = std::upper_bound(parties_.begin(), parties_.end(), pos,
                                            [](size_t p, const Partie& partie) { return p < partie.debut; });
        return static_cast<size_t>(apres - parties_.begin()) - 1;
    }

    // Scans from depart at the top level within [bas, haut), the styles kept
    // in poses, noting points on the way when points is given (a part's scan
    // ahead). Out of the window, or when a host operation fails in a scan
    // ahead, the step is undone and arret is where it began; a host
    // operation that fails in the scan in order keeps its edits. The scan
    // stops where it meets one of the points in cible, at arret. ecrit is
    // the end of the furthest edit before the scan, then after it.
    Issue Scanne(size_t bas, size_t haut, size_t depart, std::vector<Pose>& poses, size_t& arret, size_t& ecrit,
                 std::vector<Fenetre::Point>* points, const std::vector<Fenetre::Point>* cible) noexcept {
        // A scan in order to the end of the text is never undone, and may
        // have the long insides of its groups filtered in parts.
        const bool jusquAuBout = points == nullptr && haut == SIZE_MAX;
        Fenetre::Journal journal;
        Fenetre fenetre;
        fenetre.bas = bas;
        fenetre.haut = haut;
        fenetre.journal = jusquAuBout ? nullptr : &journal;
        fenetre.enParties = jusquAuBout ? this : nullptr;
        fenetre.poses = &poses;
        fenetre.points = points;
        fenetre.rejoindre = cible;
        fenetre.ecritJusqua = ecrit;
        fenetre.etape = depart;
        fenetre.posesEtape = poses.size();
        const auto issue = [&](Issue i) {
            arret = fenetre.etape;
            ecrit = fenetre.ecritJusqua;
            return i;
        };
        try {
            Analyseur analyseur(texte_, debut_, fin_, &fenetre, vocabulaire_);
            analyseur.Prevois(std::min(haut, fin_) - depart);
            const size_t atteint = analyseur.ScanneDepuis(depart);
            if (fenetre.rejointe) return issue(Issue::REJOINTE);
            if (fenetre.defaillance) return issue(Issue::DEFAILLANCE);
            if (atteint == std::min(haut, fin_)) return issue(Issue::ATTEINTE);
        } catch (const Acces::HorsFenetre&) {
        } catch (...) {
            if (points == nullptr) return issue(Issue::DEFAILLANCE);
        }
        poses.resize(fenetre.posesEtape);
        return issue(Defais(journal) ? Issue::SORTIE : Issue::DEFAILLANCE);
    }

    // The masks of the step, undone from the last. False when a host
    // operation failed: the step is then undone in part only.
    bool Defais(const Fenetre::Journal& journal) noexcept {
        size_t fin = journal.anciens.size();
        try {
            for (size_t i = journal.plages.size(); i-- > journal.plagesEtape;) {
                const auto [d, f] = journal.plages[i];
                fin -= f - d;
                for (size_t k = d; k < f; ++k) texte_.MetsCarAIndex(journal.anciens[fin + k - d], k);
            }
        } catch (...) {
            return false;
        }
        return true;
    }

    // The styles of poses from the deja-th on.
    void Applique(std::vector<Pose>& poses, size_t deja) {
        if (deja == 0) texte_.MetsAttributs(std::move(poses));
        else if (deja < poses.size())
            texte_.MetsAttributs(std::vector<Pose>(poses.begin() + static_cast<std::ptrdiff_t>(deja), poses.end()));
    }

    // Part q as it was before its scan ahead: its text and avant_'s swap
    // places, and avant_ keeps what the scan ahead made of it.
    void MetsDeCote(size_t q) {
        Echange(parties_[q].debut, parties_[q].fin);
        parties_[q].enAvance = false;
    }

    // The filtering ends early: every part that holds what its scan ahead
    // made of it, which no scan in order has taken, is put back as it was.
    void RemetLesPartiesEnAvance() noexcept {
        try {
            for (size_t q = 0; q < parties_.size(); ++q)
                if (parties_[q].enAvance) MetsDeCote(q);
        } catch (...) {
        }
    }

    // [d, f) of the text and of avant_ swap places, through tampon_, whose
    // room was taken for the longest part.
    void Echange(size_t d, size_t f) {
        tampon_.assign(texte_.Vue().substr(d, f - d));
        texte_.Remplace(d, f - d, std::u16string_view(Avant(d), f - d));
        std::copy(tampon_.begin(), tampon_.end(), Avant(d));
    }
    // Where avant_ keeps the code unit at pos.
    char16_t* Avant(size_t pos) const { return avant_.get() + (pos - debut_); }

    // The scan in order met part m's scan ahead at pos, or reached the start
    // of part m: from there on, the text is what that scan made of it. How
    // many of its styles precede pos.
    size_t RemetLaSuite(size_t m, size_t pos) {
        const Partie& p = parties_[m];
        // The text from pos on is as the part was before its scan ahead: no
        // edit of the scan in order reaches past pos.
        Echange(pos, p.fin);
        if (pos == p.debut) {
            parties_[m].enAvance = true;
            return 0;
        }
        const auto point = std::lower_bound(p.points.begin(), p.points.end(), pos,
                                            [](const Fenetre::Point& a, size_t b) { return a.pos < b; });
        return point->poses;
    }

    Texte& texte_;
    const size_t debut_, fin_;
    const unsigned profondeur_;
    const unsigned nbFils_;
    const bool commentaires_;
    const Vocabulaire::Index* const vocabulaire_;
    const std::vector<size_t>* coupes_ = nullptr;
    std::vector<Partie> parties_;
    std::unique_ptr<char16_t[]> avant_;
    std::u16string tampon_;
};

// The inside of the group just opened by a top-level step of the scan in
// order to the end, filtered apart when it is worth it.
bool Acces::FiltreDedansAPart(size_t d, size_t f) {
    if (fenetre_ == nullptr || fenetre_->enParties == nullptr || !fenetre_->enParties->VautLaPeine(d, f)) return false;
    if (!fenetre_->enParties->FiltreDedans(d, f)) fenetre_->defaillance = true;
    return true;
}

// The closing of a brace group about to be masked whole, searched for on
// all threads when the range is long.
size_t Acces::FermantAPart(size_t ouverture, size_t fin, wchar_t a) {
    if (fenetre_ == nullptr || fenetre_->enParties == nullptr || !fenetre_->enParties->VautLaPeine(ouverture + 1, fin))
        return SIZE_MAX;
    return fenetre_->enParties->FermantEnParallele(ouverture, fin, static_cast<char16_t>(a));
}

bool Analyseur::FiltrerEnParties(ChaineTemplateAvecAttributs<ChaineN>& texte, const std::vector<size_t>& coupes,
                                 const Vocabulaire::Index* vocabulaire) {
    return FiltrageEnParties::FiltreSansLever(texte, &coupes, NB_FILS_MAX, vocabulaire);
}

namespace {

// The parts pay once each of at least four threads has two of them or more:
// measured on the corpus's documents, fewer threads or shorter texts ran
// slower than the plain scan (bench/README.md). Cuts are only made after a
// blank line: a text without one is scanned plainly, without a team of
// threads that would find nothing to share.
bool FiltreEnParallele(AnalyseurLatex::Texte& texte, const Vocabulaire::Index* vocabulaire, unsigned nbFils) {
    constexpr size_t FILS_MIN = 4;
    nbFils = static_cast<unsigned>(std::min<size_t>({nbFils, NB_FILS_MAX, texte.Longueur() / (2 * LONGUEUR_PARTIE)}));
    if (nbFils >= FILS_MIN &&
        texte.ContientAvant(Analyseur::SAUT_DE_PARAGRAPHE, nullptr, 0, texte.Longueur(), ChaineN::MALGRAY_EXACT))
        return FiltrageEnParties::FiltreSansLever(texte, nullptr, nbFils, vocabulaire);
    return Analyseur::FiltreTout(texte, vocabulaire);
}

}  // namespace

bool AnalyseurLatex::FiltrerEnParallele(Texte& texte, unsigned nbFils) { return FiltreEnParallele(texte, nullptr, nbFils); }

bool AnalyseurLatex::FiltrerEnParallele(Texte& texte, const Vocabulaire& vocabulaire, unsigned nbFils) {
    return FiltreEnParallele(texte, &vocabulaire.DonneIndex(), nbFils);
}
