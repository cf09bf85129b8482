// The plain filter: each operation transcribes its rule literally. It reads
// the built-in tables of the analyser (they are data) but none of its logic.
#include "reference.h"

#include "analyser/analyseur.h"
#include "host/info_uni_caractere.h"

namespace reference {
namespace {

using A = Analyseur;
// Written over each masked unit, so that text is hidden without being removed: the length never
// changes and positions stay valid throughout the filter.
constexpr char16_t MASQUE = 0x0007;
constexpr size_t AUCUNE = std::u16string::npos;

// Inside this namespace the class hides the analyser of the same name, whose tables are reached
// through the alias A. The alias has to stay above this declaration, or it would name this class
// instead. An instance works on the range [debut_, fin_) of a shared text, and a visible group is
// handled by a new instance on the inside of that group.
class Analyseur {
public:
    Analyseur(Texte& t, size_t debut, size_t fin) : t_(t), u_(t.unites), debut_(debut), fin_(fin) {}

    // Comments go first, over the whole text, so that a brace or a command inside one is already
    // masked when groups are matched. Instances made for groups call AnalyseBloc directly and do
    // not repeat this pass.
    void Analyse() {
        FiltreBalisePartout(A::BALISE_COMMENTAIRE);
        AnalyseBloc();
    }

private:
    // The host's operations, unbounded.
    bool EstA(const ChaineN& s, size_t pos) const {
        // The position is checked before the subtraction, which would otherwise wrap around on
        // unsigned values. The comparison may read past fin_, up to the end of the text.
        return pos < u_.size() && s.Longueur() <= u_.size() - pos &&
               std::u16string_view(u_).substr(pos, s.Longueur()) == s.Vue();
    }
    size_t Contient(const ChaineN& s, size_t depuis) const { return u_.find(s.Vue(), depuis); }
    size_t ContientUnCarDe(const ChaineN& jeu, size_t depuis) const { return u_.find_first_of(jeu.Vue(), depuis); }

    // The three primitives.
    void Masque(size_t d, size_t f) {
        for (size_t i = d; i < f; ++i) u_[i] = MASQUE;
    }
    // Sets the replacement against the right end of the range, after masks: two units put in [2,
    // 7) land at 5 and 6. A replacement longer than the range is dropped and the masks alone
    // remain.
    void Remplace(size_t d, size_t f, const ChaineN& r) {
        Masque(d, f);
        const size_t n = r.Longueur();
        if (n == 0 || n > f - d) return;
        for (size_t j = 0; j < n; ++j) u_[f - n + j] = r.Vue()[j];
    }
    void MetsStyle(size_t d, size_t f, unsigned style) {
        // Styles are added by bits, so text in nested groups keeps the outer style along with its
        // own.
        for (size_t i = d; i < f && i < u_.size(); ++i) t_.attributs[i] |= style;
    }

    // Escape rule and searches.
    bool EstEchappe(size_t q) const { return q > 0 && u_[q - 1] == u'\\'; }
    bool TrouveALaPos(const ChaineN& s, size_t p) const { return EstA(s, p) && !EstEchappe(p); }
    // Finds the first unescaped occurrence that lies whole before fin_. An escaped one is stepped
    // over by its full length, and trouve is left as it was when nothing is found.
    bool TrouveProchain(const ChaineN& s, size_t d, size_t& trouve) const {
        for (;;) {
            const size_t q = Contient(s, d);
            if (q == AUCUNE || q + s.Longueur() > fin_) return false;
            if (!EstEchappe(q)) {
                trouve = q;
                return true;
            }
            d = q + s.Longueur();
        }
    }
    bool TrouveProchainCarParmi(const ChaineN& jeu, size_t d, size_t& trouve) const {
        for (;;) {
            const size_t q = ContientUnCarDe(jeu, d);
            if (q == AUCUNE || q >= fin_) return false;
            if (!EstEchappe(q)) {
                trouve = q;
                return true;
            }
            d = q + 1;
        }
    }

    // The scanner.
    void AnalyseBloc() {
        // Each branch has to move p forward, since the loop has no other way to end. The handlers
        // take p by reference and leave it after what they consumed; where a region or conversion
        // declines, p is advanced by one and the unit stays as it is.
        size_t p = debut_;
        while (p < fin_) {
            const char16_t c = u_[p];
            if (c == u'\\') {
                TraiteCommande(p, 0);
            } else if (c == u'{') {
                int nbArguments = 0;
                TraiteBloc(&A::COMMANDE_GROUPE, p, nbArguments);
            } else if (c == u'$') {
                if (!FiltreBaliseALaPos(A::BALISE_DOLLAR, p)) ++p;
            } else if (c == u'^' || c == u'_') {
                TraiteIndiceOuExposant(p);
            } else if (kvo::gInfoUniCaractere[c].drapeaux & kvo::INFO_BLANC) {
                TraiteBlancs(p);
            } else if (!AutresConversions(p)) {
                ++p;
            }
        }
    }

    // Groups.
    void TraiteBloc(const A::Commande* commande, size_t& pos, int& nbArguments) {
        const size_t o = pos;
        size_t f = 0;
        // The result is ignored on purpose of the rule: without a closer, f is the last unit of
        // the range and is masked as if it closed the group.
        TrouveFermant(o, f);
        const bool option = u_[o] == u'[';
        if (!option) ++nbArguments;
        bool visible = false;
        if (commande != nullptr && !option) {
            const uint32_t d = commande->drapeaux;
            // Options, and the groups of a command without a row, stay hidden. CMD_MASQUE_UN hides
            // the first brace group and CMD_MASQUE_DEUX the first two: with the former, {a}{b}
            // masks a and shows b. Options do not add to the count.
            visible = !(d & (A::CMD_MASQUE_UN | A::CMD_MASQUE_DEUX)) || ((d & A::CMD_MASQUE_UN) && nbArguments > 1) ||
                      ((d & A::CMD_MASQUE_DEUX) && nbArguments > 2);
        }
        if (visible) {
            Masque(o, o + 1);
            Masque(f, f + 1);
            if (commande->style != 0 && o + 1 < f) MetsStyle(o + 1, f, commande->style);
            Analyseur(t_, o + 1, f).AnalyseBloc();
        } else {
            Masque(o, f + 1);
        }
        pos = f + 1;
    }
    bool TrouveFermant(size_t ouverture, size_t& fermeture) const {
        const char16_t a = u_[ouverture];
        // Only delimiters of the same kind as the opener are counted, so braces inside an option
        // do not affect its depth. That is why EstOption makes a separate check on them.
        const ChaineN& jeu = a == u'{' ? A::ACCOLADES : A::CROCHETS;
        int profondeur = 1;
        size_t k = ouverture;
        while (k + 1 < fin_ && TrouveProchainCarParmi(jeu, k + 1, k)) {
            profondeur += u_[k] == a ? 1 : -1;
            if (profondeur == 0) {
                fermeture = k;
                return true;
            }
        }
        fermeture = fin_ - 1;
        return false;
    }

    // A `[` opens an option when its `]` is found and no `}` between them
    // closes a brace opened before the `[`.
    bool EstOption(size_t o) const {
        size_t f = 0;
        if (!TrouveFermant(o, f)) return false;
        int accolades = 0;
        // Only a negative depth refuses the option: [a}b] is refused at its brace, while [a{b] is
        // accepted although its brace stays open.
        for (size_t k = o + 1; k < f; ++k)
            if (!EstEchappe(k) && (u_[k] == u'{' || u_[k] == u'}') && (accolades += u_[k] == u'{' ? 1 : -1) < 0)
                return false;
        return true;
    }

    // Commands.
    static bool EstLettre(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
    const A::Commande* DonneCommandeAffichable(size_t s, size_t e) const {
        for (const A::Commande& c : A::COMMANDES)
            if (c.nom.Longueur() == e - s && EstA(c.nom, s)) return &c;
        return nullptr;
    }
    // The style argument comes from a subscript or superscript and is applied only if the command
    // converts to a symbol; the groups of any other command take their style from its row.
    void TraiteCommande(size_t& pos, unsigned style) {
        const size_t b = pos, s = b + 1;
        if (s >= fin_) {
            pos = s;
            return;
        }
        if (!EstLettre(u_[s])) {
            // Tried while the backslash is still in place, because the sources are compared from
            // it. If nothing matches, the backslash alone is masked and the next unit is kept and
            // skipped, so an escaped brace does not open a group.
            if (ConvertisCarSpeciaux(pos)) return;
            Masque(b, s);
            pos = s + 1;
            return;
        }
        size_t e = s;
        while (e < fin_ && EstLettre(u_[e])) ++e;
        // Looked up before the star is taken in, so a starred command uses the row of its plain
        // name. The star then becomes part of the masked range.
        const A::Commande* ligne = DonneCommandeAffichable(s, e);
        if (e < fin_ && u_[e] == u'*') ++e;
        bool paragraphe = false;
        if (e - s == 5 && EstA(A::MOT_BEGIN, s)) {
            paragraphe = true;
            // The environment openers are compared from pos, which is the backslash, so this has
            // to come before the backslash is masked below.
            if (FiltreBalisesALaPos(pos, A::BALISES_ENVIRONNEMENTS.data(), A::BALISES_ENVIRONNEMENTS.size())) return;
        } else if (e - s == 3 && EstA(A::MOT_END, s)) {
            paragraphe = true;
        }
        Masque(b, s);
        size_t finSymbole = e;
        if (ConvertisCommande(s, e, finSymbole, style)) {
            pos = finSymbole;
            return;
        }
        size_t t = e;
        while (t < fin_ && u_[t] == u' ') ++t;
        if (paragraphe || (ligne != nullptr && (ligne->drapeaux & A::CMD_PARAGRAPHE)))
            Remplace(s, t, A::SAUT_DE_PARAGRAPHE);
        else
            Masque(s, t);
        int nbArguments = 0;
        // Groups are sought right after the name, not after the spaces: in \x {a} the group is no
        // argument, and the main loop meets it later as a plain one.
        size_t p = e;
        while (p < fin_ && (u_[p] == u'{' || (u_[p] == u'[' && EstOption(p)))) TraiteBloc(ligne, p, nbArguments);
        // With no brace group the command acts as a declaration, and its style runs to the end of
        // the range. Inside a group, fin_ is the closing brace, so {\bf x} styles x and nothing
        // beyond.
        if (nbArguments == 0 && ligne != nullptr && ligne->style != 0) MetsStyle(t, fin_, ligne->style);
        pos = p != e ? p : t;
    }
    bool ConvertisCommande(size_t s, size_t e, size_t& finConversion, unsigned style) {
        size_t longueur = e - s;
        // The name c alone is looked up with the three units after it, so \c{c} gives the key c{c}
        // with its argument included. If the key is unknown, nothing has been changed here and the
        // caller goes on with the usual treatment.
        if (longueur == 1 && u_[s] == u'c' && s + 4 <= fin_) longueur = 4;
        const ChaineN cle(std::u16string(u_.substr(s, longueur)));
        const auto trouve = A::SYMBOLES.find(cle);
        if (trouve == A::SYMBOLES.end()) return false;
        finConversion = s + longueur;
        Remplace(s, finConversion, trouve->second);
        if (style != 0) MetsStyle(s, finConversion, style);
        return true;
    }

    // Subscripts and superscripts.
    void TraiteIndiceOuExposant(size_t& pos) {
        const size_t o = pos, a = o + 1;
        const A::Commande& record = u_[o] == u'_' ? A::COMMANDE_INDICE : A::COMMANDE_EXPOSANT;
        if (a + 1 > fin_) {
            pos = a;
            return;
        }
        Masque(o, a);
        pos = a;
        if (u_[a] == u'{') {
            int nbArguments = 0;
            TraiteBloc(&record, pos, nbArguments);
        } else if (u_[a] == u'\\') {
            TraiteCommande(pos, record.style);
        } else {
            MetsStyle(a, a + 1, record.style);
            pos = a + 1;
        }
    }

    // Whitespace.
    bool Drapeau(size_t p, uint32_t d) const { return kvo::gInfoUniCaractere[u_[p]].drapeaux & d; }
    void TraiteBlancs(size_t& pos) {
        const size_t s = pos;
        size_t p = s;
        // Ends the run of blanks before an empty line, so the paragraph break stays in the text.
        // In "a \n\nb" the space is replaced on its own, then the two line feeds are stepped over
        // unchanged.
        for (;;) {
            if (p + 1 < fin_ && u_[p] == u'\n' && u_[p + 1] == u'\n') break;
            if (p + 3 < fin_ && u_.compare(p, 4, u"\r\n\r\n") == 0) break;
            ++p;
            if (p >= fin_ || !Drapeau(p, kvo::INFO_BLANC)) break;
        }
        if (p > s) Remplace(s, p, A::ESPACE);
        while (p < fin_ && Drapeau(p, kvo::INFO_SAUT_DE_LIGNE)) ++p;
        pos = p > s ? p : s + 1;
    }

    // Regions. The line feed that ends a comment ends it whatever stands
    // before it: a comment that ends in a backslash does not run on.
    bool FiltreBaliseALaPos(const A::Balise& balise, size_t& pos) {
        const size_t p = pos;
        if (!TrouveALaPos(balise.ouvrant, p)) return false;
        const size_t a = p + balise.ouvrant.Longueur();
        const uint32_t d = balise.drapeaux;
        // These values stand for a region that is never closed: it runs to fin_ and has a closer
        // of length zero.
        size_t c = fin_, l = 0, trouve = 0;
        bool ferme;
        if (d & A::REGION_FERMANT_VISIBLE) {
            trouve = Contient(balise.fermant, a);
            ferme = trouve != AUCUNE && trouve + balise.fermant.Longueur() <= fin_;
        } else {
            ferme = TrouveProchain(balise.fermant, a, trouve);
        }
        if (ferme) {
            c = trouve;
            l = balise.fermant.Longueur();
        }
        if ((d & A::REGION_MASQUEE) && (d & A::REGION_FERMANT_VISIBLE)) {
            // Stops short of the closer, which stays in the text, but pos still moves past it.
            Masque(p, c);
        } else if ((d & A::REGION_MASQUEE) && (d & A::REGION_PARAGRAPHE)) {
            Remplace(p, c + l, A::SAUT_DE_PARAGRAPHE);
        } else if (d & A::REGION_MASQUEE) {
            Masque(p, c + l);
        } else {
            Masque(p, a);
            Masque(c, c + l);
            if ((d & A::REGION_HORS_PROSE) && a < c) MetsStyle(a, c, STYLE_HORS_PROSE);
            // Resumes just inside the region, so its content is scanned by the caller, whereas
            // masked regions are skipped whole. The closer is already masked, so it cannot be
            // taken for a new opener.
            pos = a;
            return true;
        }
        pos = c + l;
        return true;
    }
    bool FiltreBalisesALaPos(size_t& pos, const A::Balise* lignes, size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (FiltreBaliseALaPos(lignes[i], pos)) return true;
        return false;
    }
    void FiltreBalisePartout(const A::Balise& balise) {
        size_t depart = 0, q = 0;
        while (TrouveProchain(balise.ouvrant, depart, q)) {
            size_t pos = q;
            // The search resumes after the region, so an opener inside it does not start another.
            // If the region is declined, stepping over the opener keeps the loop moving.
            depart = FiltreBaliseALaPos(balise, pos) ? pos : q + balise.ouvrant.Longueur();
        }
    }

    // Conversions.
    bool ConvertisALaPos(const A::ConversionDirecte& conversion, size_t& pos) {
        if (!TrouveALaPos(conversion.source, pos)) return false;
        const size_t p = pos;
        pos = p + conversion.source.Longueur();
        Remplace(p, pos, conversion.cible);
        return true;
    }
    bool ConvertisCarSpeciaux(size_t& pos) {
        if (FiltreBalisesALaPos(pos, A::BALISES_MATHS, 2)) return true;
        for (const A::ConversionDirecte& c : A::CONVERSIONS_DIRECTES)
            if (ConvertisALaPos(c, pos)) return true;
        return false;
    }
    bool AutresConversions(size_t& pos) {
        // A quick test on the first unit avoids trying the table at each ordinary letter. In the
        // table the first matching row wins, so a source that begins with another one has to be
        // listed before it.
        if (A::CARS_AUTRES_CONVERSIONS.Vue().find(u_[pos]) == std::u16string_view::npos) return false;
        for (const A::ConversionDirecte& c : A::AUTRES_CONVERSIONS)
            if (ConvertisALaPos(c, pos)) return true;
        return false;
    }

    Texte& t_;
    std::u16string& u_;
    size_t debut_;
    // Exclusive end of the range. For a nested group it is the position of the closing delimiter,
    // which the parent has already masked.
    size_t fin_;
};

}  // namespace

void Filtre(Texte& t) {
    // One attribute per unit, all cleared before the analysis, because MetsStyle writes by index
    // and does not grow the array.
    t.attributs.assign(t.unites.size(), 0u);
    Analyseur(t, 0, t.unites.size()).Analyse();
}

}  // namespace reference
