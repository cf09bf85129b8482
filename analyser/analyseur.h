// Analyseur: the scanner and its handlers, the built-in vocabulary, and the
// state of one scan. Internal to the library: callers use analyseur_latex.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "analyseur_latex.h"
#include "correspondances.h"

using kvo::ChaineN;
using kvo::ChaineTemplateAvecAttributs;

class FiltrageEnParties;

class Analyseur {
public:
    // AnalyseurLatex::Filtrer with the scan split at coupes (increasing
    // positions inside the text) into parts scanned at the same time, each on
    // a thread of its own. The result is that of Filtrer, code unit for code
    // unit and bit for bit, wherever the cuts fall: a part that turns out to
    // depend on what precedes it, or to reach past its end, is scanned again
    // once the parts before it are done. For the tests and the fuzzing, which
    // choose the cuts; FiltrerEnParallele chooses them itself. False when a
    // host operation failed.
    static bool FiltrerEnParties(ChaineTemplateAvecAttributs<ChaineN>& texte, const std::vector<size_t>& coupes);

    // The plain scan of the whole text, comments first. False when a host
    // operation failed: the text keeps the edits made before it.
    static bool FiltreTout(ChaineTemplateAvecAttributs<ChaineN>& texte);

    // A command whose arguments may be prose.
    struct Commande {
        ChaineN nom;         // without backslash or star
        uint32_t drapeaux;   // CMD_…
        uint32_t style;      // STYLE_…, 0 for none
    };
    static constexpr uint32_t CMD_PARAGRAPHE = 1;   // the masked name ends in a paragraph break
    static constexpr uint32_t CMD_MASQUE_UN = 2;    // the first brace argument is hidden
    static constexpr uint32_t CMD_MASQUE_DEUX = 4;  // the first two brace arguments are hidden

    // A region delimited by fixed strings.
    struct Balise {
        ChaineN ouvrant;
        ChaineN fermant;
        uint32_t drapeaux;  // REGION_…
    };
    static constexpr uint32_t REGION_PARAGRAPHE = 1;
    static constexpr uint32_t REGION_MASQUEE = 2;
    static constexpr uint32_t REGION_HORS_PROSE = 4;
    static constexpr uint32_t REGION_FERMANT_VISIBLE = 8;

    // A LaTeX spelling and what is shown in its place.
    struct ConversionDirecte {
        ChaineN source;
        ChaineN cible;
    };

    using TableSymboles = std::unordered_map<ChaineN, ChaineN, kvo::HacheChaineN, kvo::EgaleChaineN>;

    // Built-in vocabulary, read-only after load. A table is sized by its rows,
    // in the file that writes them; its span is set before any initialiser
    // runs (constinit), though its rows are not.
    static const std::span<const Commande> COMMANDES;
    static const std::span<const Balise> BALISES_ENVIRONNEMENTS;
    static const Balise BALISES_MATHS[2];
    static const Balise BALISE_DOLLAR;
    static const Balise BALISE_COMMENTAIRE;
    static const std::span<const ConversionDirecte> CONVERSIONS_DIRECTES;
    static const std::span<const ConversionDirecte> AUTRES_CONVERSIONS;
    static const ChaineN CARS_AUTRES_CONVERSIONS;
    static const TableSymboles SYMBOLES;

    // Shared constants.
    static constexpr wchar_t CAR_MASQUE = AnalyseurLatex::CAR_MASQUE;
    static const ChaineN ACCOLADES;
    static const ChaineN CROCHETS;
    static const ChaineN MOT_BEGIN;
    static const ChaineN MOT_END;
    static const ChaineN ESPACE;
    static const ChaineN SAUT_DE_PARAGRAPHE;
    static const Commande COMMANDE_GROUPE;
    static const Commande COMMANDE_INDICE;
    static const Commande COMMANDE_EXPOSANT;

private:
    // A command whose argument loop waits for a visible group to be scanned.
    struct SuiteCommande {
        const Commande* ligne = nullptr;
        size_t apresBlancs = 0;  // just past the spaces after the name
        int nbArguments = 0;
        bool groupePris = false;  // any group, brace or bracket
        bool enAttente = false;
    };
    // One nested range on the explicit stack of the scan: the inside of a
    // visible group, and where its enclosing range goes on afterwards.
    struct Cadre {
        size_t debut;
        size_t fin;
        size_t pos;  // where the scan of this range goes on
    };
    // A command of the range at depth niveau, left mid-arguments. Kept apart
    // from the frames, which only a few ranges need, so that a frame is small.
    struct SuiteEnAttente {
        size_t niveau;
        SuiteCommande suite;
    };

    Analyseur(ChaineTemplateAvecAttributs<ChaineN>& texte, size_t debut, size_t fin)
        : texte(texte), debut(debut), fin(fin) {}
    // A long scan gets room for its bracket answers and style spans at once,
    // in proportion to the n code units it covers (what real documents need,
    // at most). Only a hint.
    void Prevois(size_t n) noexcept {
        if (n < (size_t{1} << 20)) return;
        memoires_[0].Prevois(n / 32);
        if (poses_ == nullptr) {
            texte.PrevoisAttributs(n / 64);
            return;
        }
        try {
            poses_->reserve(n / 64);
        } catch (...) {
        }
    }

    // Scanner and groups.
    bool Analyse();
    void AnalyseBloc(size_t depart);
    void TraiteCode(size_t& pos);
    size_t SauteLaProse(size_t pos) const;
    void TraiteBloc(const Commande* commande, size_t& pos, int& nbArguments);
    static bool EstVisible(const Commande* commande, bool option, int nbArguments);
    void OuvreBloc(const Commande* commande, size_t o, size_t f, bool visible);
    void EntreDansLesGroupes(size_t& p);
    size_t TrouveFermant(size_t ouverture, wchar_t a, bool retenir);
    size_t ChercheFermant(size_t ouverture, wchar_t a, MemoireCorrespondances* memoire);
    bool EstBlocOuvert() const { return blocOuvert_; }

    // Primitive edits: the only writers of the text.
    // Masks [d, f); nothing when d >= f. Scanning one part, what the span
    // held is noted first, so that the step can be undone (parties.cpp).
    // Inline: it is the most frequent edit, most often of one code unit.
    void MasqueIntervalle(size_t d, size_t f) {
        if (d >= f) return;
        Verifie(d, f);
        if (poses_ != nullptr) NoteMasque(d, f);
        if (f == d + 1)
            texte.MetsCarAIndex(CAR_MASQUE, d);  // a bracket, a backslash
        else
            texte.MetsCarSurIntervalle(CAR_MASQUE, d, f - d);
    }
    void RemplaceIntervalle(size_t d, size_t f, const ChaineN& r);
    void MetsStyle(size_t d, size_t f, unsigned style);

    // Reads of the text. Scanning one part, every access outside the part's
    // window [bas_, haut_) throws HorsFenetre, before anything is read or
    // written there; scanning the whole text, the window is unbounded.
    struct HorsFenetre {};
    [[noreturn]] static void SortDeLaFenetre();  // out of line: the checks stay small where they are inlined
    void Verifie(size_t d, size_t f) const {
        if (d < bas_ || f > haut_) [[unlikely]] SortDeLaFenetre();
    }
    wchar_t Lis(size_t k) const {
        if (k - bas_ >= largeur_) [[unlikely]] SortDeLaFenetre();  // k < bas_ wraps round
        return texte[k];
    }
    std::u16string_view LisPlage(size_t d, size_t n) const {
        Verifie(d, d + n);
        return texte.SousVue(d, n);
    }
    bool EstALaPos(const ChaineN& s, size_t pos) const {
        Verifie(pos, pos + s.Longueur());
        return texte.ContientALaPos(s, pos, ChaineN::MALGRAY_EXACT);
    }
    // Where the scan of the range stops: fin, or the window's end before it.
    size_t Borne() const { return fin < haut_ ? fin : haut_; }
    // A search over [depart, fin) that found nothing before the window's end
    // would have gone on past it.
    void VerifieRecherche(bool trouve) const {
        if (!trouve && haut_ < fin) [[unlikely]] SortDeLaFenetre();
    }

    // Commands.
    void TraiteCommande(size_t& pos, unsigned style);
    void PoursuisArguments(SuiteCommande suite, size_t& pos);
    size_t TrouveFinCommande(size_t pos) const;
    const Commande* DonneCommandeAffichable(size_t debutNom, size_t finNom) const;
    static bool EstUneLettreASCII(wchar_t c);

    // Subscripts, superscripts, whitespace.
    void TraiteIndiceOuExposant(size_t& pos);
    void TraiteBlancs(size_t& pos);

    // Delimited regions and escape-aware searches.
    bool FiltreBaliseALaPos(const Balise& balise, size_t& pos);
    bool FiltreBalisesALaPos(size_t& pos, const Balise* premiere, const Balise* apres);
    void FiltreBalisePartout(const Balise& balise);
    bool Cherche(const ChaineN& s, ChaineN::Plage& plage, size_t depart) const;
    bool TrouveALaPos(const ChaineN& s, ChaineN::Plage& plage, size_t pos) const;
    bool TrouveProchain(const ChaineN& s, ChaineN::Plage& plage, size_t depart) const;
    // A delimiter at pos counts only if the code unit before it, as the text
    // stands now, is not a backslash. A masked backslash escapes nothing.
    bool EstEchappe(size_t pos) const { return pos > 0 && Lis(pos - 1) == L'\\'; }
    bool TrouveFermantDeRegion(const Balise& balise, ChaineN::Plage& fermant, size_t a);

    // Conversions.
    bool ConvertisALaPos(const ConversionDirecte& conversion, size_t& pos);
    bool ConvertisCarSpeciaux(size_t& pos);
    bool ConvertisCommande(size_t debutNom, size_t finNom, size_t& finConversion, unsigned style);
    bool AutresConversions(size_t& pos);

    ChaineTemplateAvecAttributs<ChaineN>& texte;
    size_t debut;
    size_t fin;

    // The inside of the visible group that a handler has just opened, to be
    // scanned next.
    Cadre enfant_{};
    bool blocOuvert_ = false;
    // The commands left mid-arguments, and the depth of the range now scanned
    // on the scanner's explicit stack: the nesting depth of groups never
    // reaches the call stack.
    std::vector<SuiteEnAttente> suites_;  // by increasing depth
    size_t niveau_ = 0;
    SuiteCommande suiteEnAttente_;

    // Bracket matches remembered from earlier searches, braces then brackets.
    MemoireCorrespondances memoires_[2];

    // Per region row and range end, the earliest start from which a search
    // found no closing up to fin: a stack whose range ends never grow from
    // the bottom up, the answers of the range now scanned on top.
    struct SansFermant {
        const Balise* balise;
        size_t fin;
        size_t depuis;
    };
    std::vector<SansFermant> sansFermant_;

    // Scanning one part (parties.cpp): its window, the edits and styles of
    // the current top-level step, so that a step that leaves the window can
    // be undone, and the styles kept in order until they are applied.
    friend class FiltrageEnParties;
    using Pose = ChaineTemplateAvecAttributs<ChaineN>::Pose;
    struct Journal {
        // A step that masks more spans than this is given up, undone, and
        // left to a scan that needs no journal: it costs the memory of its
        // journal, and is most likely to leave its window anyway.
        static constexpr size_t MAX_ETAPE = size_t{1} << 15;
        std::vector<std::pair<size_t, size_t>> plages;  // masked spans, in order
        std::u16string anciens;                         // what they held before
        size_t plagesEtape = 0;                         // the current step's first
    };
    // A top-level step boundary of a part's scan with no edit made past it:
    // the scan from there depends on nothing before it but the code unit
    // just before, which is kept. A later scan in order that reaches the
    // same boundary, with the same unit before it, goes on as that part did.
    struct Point {
        size_t pos;
        size_t poses;  // how many styles were kept before it
        char16_t avant;
    };
    struct Rejoint {};
    size_t bas_ = 0;
    size_t haut_ = SIZE_MAX;
    size_t largeur_ = SIZE_MAX;  // haut_ - bas_
    Journal* journal_ = nullptr;
    size_t ecritJusqua_ = 0;  // the end of the furthest edit
    std::vector<Point>* points_ = nullptr;
    size_t prochainPoint_ = 0;
    const std::vector<Point>* rejoindre_ = nullptr;
    size_t pointSuivant_ = 0;
    std::vector<Pose>* poses_ = nullptr;
    size_t etape_ = 0;       // where the current top-level step began
    size_t posesEtape_ = 0;  // how many styles were kept before it
    size_t atteint_ = 0;     // where the scan of the outermost range stopped
    void CommenceEtape(size_t p);
    void NoteMasque(size_t d, size_t f);
    // In a scan in order to the end of a text filtered in parts, the long
    // inside of a group that a top-level step opens is filtered in parts of
    // its own while the step waits, and the scan goes on after it as after
    // any group it had scanned itself; the closing of a long group about to
    // be masked whole is searched for on all threads.
    FiltrageEnParties* enParties_ = nullptr;
    bool FiltreAPart();
    size_t FermantAPart(size_t ouverture, wchar_t a);
};
