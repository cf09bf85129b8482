// Analyseur: the scanner and its handlers, the built-in vocabulary, and the
// state of one scan. Internal to the library: callers use analyseur_latex.h.
#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "acces.h"
#include "analyseur_latex.h"
#include "correspondances.h"
#include "pile_en_suites.h"
#include "vocabulaire.h"

using kvo::ChaineN;
using kvo::ChaineTemplateAvecAttributs;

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
    static bool FiltrerEnParties(ChaineTemplateAvecAttributs<ChaineN>& texte, const std::vector<size_t>& coupes,
                                 const Vocabulaire::Index* vocabulaire = nullptr);

    // The plain scan of the whole text, comments first, noting in nonFermees,
    // when given, the openings that run to its end without their closing.
    // False when a host operation failed: the text keeps the edits made
    // before it.
    static bool FiltreTout(ChaineTemplateAvecAttributs<ChaineN>& texte, const Vocabulaire::Index* vocabulaire = nullptr,
                           std::vector<AnalyseurLatex::Ouverture>* nonFermees = nullptr);

    // The scan of [debut, fin), through an Acces over fenetre (null for the
    // plain scan of a range), with the rows of vocabulaire looked up before
    // the built-in ones (null: none). What follows is what the parts' engine
    // asks of it; each may throw what the host throws, and Acces::HorsFenetre.
    Analyseur(ChaineTemplateAvecAttributs<ChaineN>& texte, size_t debut, size_t fin, Fenetre* fenetre = nullptr,
              const Vocabulaire::Index* vocabulaire = nullptr)
        : acces_(texte, fenetre),
          vocabulaire_(vocabulaire),
          debut(debut),
          fin(fin),
          grand_(!DesPositionsSur32Bits(texte.Longueur())),
          suites_(!grand_) {}
    // A long scan gets room for its bracket answers and style spans at once,
    // in proportion to the n code units it covers (what real documents need,
    // at most). Only a hint.
    void Prevois(size_t n) noexcept {
        if (n < (size_t{1} << 20)) return;
        if (!grand_) memoires_[0].Prevois(n / 32);
        acces_.Prevois(n);
    }
    // Scans the range from depart at the top level; where the scan stopped:
    // fin, the window's end, or where the Acces stopped it.
    size_t ScanneDepuis(size_t depart) {
        AnalyseBloc(depart);
        return atteint_;
    }
    // Masks the comments of the range, alone.
    void FiltreCommentaires() { FiltreBalisePartout(BALISE_COMMENTAIRE); }
    // The brace group from o to f, as the scan would open it with no command
    // before it; whether its inside is left to scan.
    bool OuvreGroupe(size_t o, size_t f) {
        OuvreBloc(COMMANDE_GROUPE.style, o, f, EstVisible(&COMMANDE_GROUPE, false, 1));
        return blocOuvert_;
    }

    // A command whose arguments may be prose.
    struct Commande {
        ChaineN nom;         // without backslash or star
        uint32_t drapeaux;   // CMD_…
        uint32_t style;      // STYLE_…, 0 for none
        // A row of a vocabulary: what its arguments show, and what else it
        // does. Null for the built-in rows.
        const Vocabulaire::Commande* regle = nullptr;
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
        bool visible = false;     // any group left visible
        bool enAttente = false;
        size_t debut = 0;         // the backslash
        size_t finNom = 0;        // past the name and its star
    };
    // One nested range on the explicit stack of the scan: the inside of a
    // visible group, and where its enclosing range goes on afterwards.
    struct Cadre {
        size_t debut;
        size_t fin;
        size_t pos;  // where the scan of this range goes on

        static constexpr size_t MOTS = 3;  // as PileEnSuites sees it
        std::array<size_t, MOTS> EnMots() const { return {debut, fin, pos}; }
        static Cadre DeMots(const std::array<size_t, MOTS>& m) { return {m[0], m[1], m[2]}; }
    };
    // A command of the range at depth niveau, left mid-arguments. Kept apart
    // from the frames, which only a few ranges need, so that a frame is small.
    struct SuiteEnAttente {
        size_t niveau;
        SuiteCommande suite;

        // Words of 32 bits each when the text's positions fit in them: the
        // row's address in two halves, the flags apart from the count.
        static constexpr size_t MOTS = 8;
        std::array<size_t, MOTS> EnMots() const {
            const auto ligne = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(suite.ligne));
            const size_t drapeaux = size_t{suite.groupePris} | size_t{suite.visible} << 1 | size_t{suite.enAttente} << 2;
            return {niveau,
                    static_cast<size_t>(ligne & UINT32_MAX),
                    static_cast<size_t>(ligne >> 32),
                    suite.apresBlancs,
                    static_cast<uint32_t>(suite.nbArguments),
                    drapeaux,
                    suite.debut,
                    suite.finNom};
        }
        static SuiteEnAttente DeMots(const std::array<size_t, MOTS>& m) {
            SuiteEnAttente s{m[0], {}};
            const uint64_t ligne = static_cast<uint64_t>(m[1]) | static_cast<uint64_t>(m[2]) << 32;
            s.suite.ligne = reinterpret_cast<const Commande*>(static_cast<uintptr_t>(ligne));
            s.suite.apresBlancs = m[3];
            s.suite.nbArguments = static_cast<int>(static_cast<uint32_t>(m[4]));
            s.suite.groupePris = (m[5] & 1) != 0;
            s.suite.visible = (m[5] >> 1 & 1) != 0;
            s.suite.enAttente = (m[5] >> 2 & 1) != 0;
            s.suite.debut = m[6];
            s.suite.finNom = m[7];
            return s;
        }
    };

    // Scanner and groups.
    bool Analyse();
    void AnalyseBloc(size_t depart);
    void TraiteCode(size_t& pos);
    size_t SauteLaProse(size_t pos) const;
    void TraiteBloc(const Commande* commande, size_t& pos, int& nbArguments, size_t fermant = SIZE_MAX);
    static bool EstVisible(const Commande* commande, bool option, int nbArguments);
    static unsigned StyleDuGroupe(const Commande* commande, bool option, int nbArguments);
    void OuvreBloc(unsigned style, size_t o, size_t f, bool visible);
    void EntreDansLesGroupes(size_t& p);
    size_t TrouveFermant(size_t ouverture, wchar_t a, bool retenir);
    template <class M>
    size_t TrouveFermantAvec(M& memoire, size_t ouverture, wchar_t a, bool retenir);
    template <class M>
    size_t ChercheFermant(size_t ouverture, wchar_t a, M* memoire);
    size_t TrouveFinDOption(size_t ouverture);
    template <class M>
    size_t TrouveFinDOptionAvec(M& memoire, size_t ouverture);
    template <class M>
    size_t ChercheFinDOption(M& memoire, size_t ouverture);
    void NoteNonFermee(size_t ouverture, size_t longueur, bool masque);
    void NoteGroupeNonFerme(size_t ouverture, bool visible);
    bool EstBlocOuvert() const { return blocOuvert_; }

    // Primitive edits: the only writers of the text.
    void MasqueIntervalle(size_t d, size_t f) { acces_.Masque(d, f); }
    void RemplaceIntervalle(size_t d, size_t f, std::u16string_view r);
    void RemplaceIntervalle(size_t d, size_t f, const ChaineN& r) { RemplaceIntervalle(d, f, r.Vue()); }
    void MetsStyle(size_t d, size_t f, unsigned style) { acces_.MetsStyle(d, f, style); }

    // Reads of the text, within the range.
    wchar_t Lis(size_t k) const { return acces_.Lis(k); }
    std::u16string_view LisPlage(size_t d, size_t n) const { return acces_.LisPlage(d, n); }
    bool EstALaPos(const ChaineN& s, size_t pos) const { return acces_.EstALaPos(s, pos); }
    void Verifie(size_t d, size_t f) const { acces_.Verifie(d, f); }
    // Where the scan of the range stops (fin, unless the Acces says sooner).
    size_t Borne() const { return acces_.Borne(fin); }
    // A search over the range that found nothing before Borne: whether the
    // text beyond it could have held what was searched for is the Acces's
    // to judge.
    void VerifieRecherche(bool trouve) const { acces_.VerifieRecherche(trouve, fin); }

    // Commands.
    void TraiteCommande(size_t& pos, unsigned style);
    void PoursuisArguments(SuiteCommande suite, size_t& pos);
    size_t TrouveFinCommande(size_t pos) const;
    const Commande* DonneCommandeAffichable(size_t debutNom, size_t finNom) const;
    bool EnvironnementDuVocabulaire(size_t& pos, size_t finNom, const Commande*& ligne);
    bool ArgumentsFinis(const SuiteCommande& suite) const;
    bool EstUnCalque(const SuiteCommande& suite, size_t pos) const;
    size_t DebutApresBlancs(const SuiteCommande& suite, size_t pos) const;
    void SauteBlancsDArgument(const SuiteCommande& suite, size_t& pos);
    void MasqueCalque(size_t& pos);
    void TermineCommande(const SuiteCommande& suite, size_t pos);
    void ConvertisRemplacement(const Commande& ligne, size_t& pos, size_t finNom, unsigned style);
    void TraiteVerbatim(const Commande& ligne, size_t& pos);
    bool MasqueChemin(const Vocabulaire::Commande& regle, size_t debut, size_t finNom, size_t& pos);
    size_t TrouvePointVirgule(size_t k, bool code);
    size_t SauteOptionsEtBlancs(size_t k, bool& options);
    static bool EstUneLettreASCII(wchar_t c);

    // Accents and letters of a vocabulary (accents.cpp).
    bool ConvertisAccentOuLettre(const Commande*& ligne, size_t& pos, size_t debutNom, size_t finNom, unsigned style);
    bool ConvertisAccent(const Vocabulaire::Commande& regle, size_t& pos, size_t finNom, unsigned style);
    void ConvertisLettre(const Vocabulaire::Commande& regle, size_t& pos, size_t finNom, unsigned style);
    bool BaseDeLAccent(size_t& k, char16_t& base) const;
    void GardeLesSymbolesDesMaths(size_t a, size_t c);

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

    Acces acces_;
    const Vocabulaire::Index* vocabulaire_;
    size_t debut;
    size_t fin;
    // A text too long for 32-bit positions (DesPositionsSur32Bits): the
    // scan's records keep 64-bit ones.
    const bool grand_;
    size_t atteint_ = 0;  // where the scan of the outermost range stopped

    // The inside of the visible group that a handler has just opened, to be
    // scanned next.
    Cadre enfant_{};
    bool blocOuvert_ = false;
    // The commands left mid-arguments, and the depth of the range now scanned
    // on the scanner's explicit stack: the nesting depth of groups never
    // reaches the call stack.
    PileEnSuites<SuiteEnAttente> suites_;  // by increasing depth
    size_t niveau_ = 0;
    SuiteCommande suiteEnAttente_;

    // Bracket matches remembered from earlier searches, braces then brackets:
    // in 32-bit positions, or in 64-bit ones for a text too long for them.
    MemoireCorrespondances<uint32_t> memoires_[2];
    MemoireCorrespondances<size_t> grandesMemoires_[2];
    // For each `[` still open in the search for an option's closing, from
    // the outermost: the braces open at it, and the fewest open since,
    // counted from the option's `[`.
    std::vector<std::pair<long, long>> crochetsOuverts_;

    // Where the openings that run to the end of the text are noted, if
    // anywhere (the plain scan of a whole text only), and the end of a range
    // that runs to the end of the text: the text's, or the last code unit of
    // an unclosed group's range, which stands in for its closing.
    std::vector<AnalyseurLatex::Ouverture>* nonFermees_ = nullptr;
    size_t bout_ = 0;

    // Per region row and range end, the earliest start from which a search
    // found no closing up to fin: a stack whose range ends never grow from
    // the bottom up, the answers of the range now scanned on top.
    struct SansFermant {
        const Balise* balise;
        size_t fin;
        size_t depuis;
    };
    std::vector<SansFermant> sansFermant_;
};
