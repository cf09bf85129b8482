// EcritDuCodeEntreBarres (barres.h): one pass over the text.
#include "barres.h"

#include <cstddef>

#include "vocabulaire/recherche.h"

namespace outils {
namespace {

constexpr size_t AUCUNE = static_cast<size_t>(-1);

bool EstFinDeLigne(char16_t c) { return c == u'\n' || c == u'\r'; }
bool OuvreUnMot(char16_t c) { return c == u' ' || c == u'\t' || c == u'(' || c == u'`' || c == u'\'' || c == u'"' || c == u'~'; }
bool FermeUnMot(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'.' || c == u',' || c == u';' || c == u':' || c == u'!' || c == u'?' ||
           c == u')' || c == u'\'' || c == u'~' || c == u'\\' || EstFinDeLigne(c);
}

// The longest inside of a pair, delimiters included.
constexpr size_t LONGUEUR_MAX = 200;

// Whether the bars at a and i, on one line, close to each other, are the
// ends of a word-like pair: a blank or an opening before a, no blank just
// inside, a blank or a punctuation mark after i.
bool FormentUnePaire(std::u16string_view s, size_t a, size_t i) {
    return i > a + 1 && i - a < LONGUEUR_MAX && s[a + 1] != u' ' && s[i - 1] != u' ' &&
           (a == 0 || OuvreUnMot(s[a - 1]) || EstFinDeLigne(s[a - 1])) && (i + 1 >= s.size() || FermeUnMot(s[i + 1])) &&
           s.substr(a, i - a).find(u'\n') == std::u16string_view::npos;
}

// As many pairs as the text can hold, comments and maths read as text: at
// least the pairs Compte finds.
size_t PairesAuPlus(std::u16string_view s) {
    size_t paires = 0;
    size_t a = AUCUNE;
    for (size_t i = TrouveUnite(s, 0, u'|'); i != std::u16string_view::npos; i = TrouveUnite(s, i + 1, u'|')) {
        if (a != AUCUNE && FormentUnePaire(s, a, i)) {
            ++paires;
            a = AUCUNE;
        } else {
            a = i;
        }
    }
    return paires;
}

bool EstEnvironnementMaths(std::u16string_view nom) {
    if (!nom.empty() && nom.back() == u'*') nom.remove_suffix(1);
    for (std::u16string_view m : {u"equation", u"align", u"gather", u"multline", u"eqnarray", u"displaymath", u"math"})
        if (nom == m) return true;
    return false;
}

class Compte {
public:
    explicit Compte(std::u16string_view s) : s_(s) {}

    bool Verdict() {
        for (size_t i = 0; i < s_.size();) i = Pas(i);
        return paires_ >= 4 && 4 * paires_ >= barres_;  // two bars a pair, half of them
    }

private:
    // Reads what stands at i, returns where the reading goes on.
    size_t Pas(size_t i) {
        const char16_t c = s_[i];
        if (EstFinDeLigne(c)) {
            enAttente_ = AUCUNE;
            // A blank line ends any maths left open.
            if (c == u'\n' && i + 1 < s_.size() && s_[i + 1] == u'\n') mathsEnLigne_ = mathsHorsTexte_ = false;
            return i + 1;
        }
        if (c == u'%') {
            while (i < s_.size() && !EstFinDeLigne(s_[i])) ++i;
            return i;
        }
        if (c == u'\\') return Controle(i);
        if (c == u'$') {
            if (i + 1 < s_.size() && s_[i + 1] == u'$') {
                if (!mathsEnLigne_) mathsHorsTexte_ = !mathsHorsTexte_;
                return i + 2;
            }
            if (!mathsHorsTexte_) mathsEnLigne_ = !mathsEnLigne_;
            return i + 1;
        }
        if (c == u'|' && !EnMaths()) Barre(i);
        return i + 1;
    }

    bool EnMaths() const { return mathsEnLigne_ || mathsHorsTexte_ || !finDesMaths_.empty(); }

    // At a backslash: maths opened or closed, or a command stepped over.
    size_t Controle(size_t i) {
        if (i + 1 >= s_.size()) return i + 1;
        const char16_t c = s_[i + 1];
        if (c == u'[' || c == u'(' || c == u']' || c == u')') {
            finDesMaths_ = c == u'[' || c == u'(' ? u"\\" : u"";
            return i + 2;
        }
        if (!EstLettreAscii(c)) return i + 2;  // \| \% \$
        size_t k = i + 1;
        while (k < s_.size() && EstLettreAscii(s_[k])) ++k;
        const std::u16string_view nom = s_.substr(i + 1, k - i - 1);
        if ((nom == u"begin" || nom == u"end") && k < s_.size() && s_[k] == u'{') {
            const size_t f = s_.find(u'}', k);
            if (f == std::u16string_view::npos) return k;
            const std::u16string_view env = s_.substr(k + 1, f - k - 1);
            if (EstEnvironnementMaths(env)) finDesMaths_ = nom == u"begin" ? env : u"";
            return f + 1;
        }
        return k;
    }

    // A bar outside maths: counted, and paired with the one before it on the
    // line when both are set apart as a word's ends.
    void Barre(size_t i) {
        ++barres_;
        if (enAttente_ != AUCUNE && FormentUnePaire(s_, enAttente_, i)) {
            ++paires_;
            enAttente_ = AUCUNE;
            return;
        }
        enAttente_ = i;
    }

    std::u16string_view s_;
    size_t barres_ = 0;
    size_t paires_ = 0;
    size_t enAttente_ = AUCUNE;  // the bar before, on this line, not paired
    bool mathsEnLigne_ = false;
    bool mathsHorsTexte_ = false;
    std::u16string_view finDesMaths_;  // a maths environment open, or "\\" for \( or \[
};

}  // namespace

bool EcritDuCodeEntreBarres(std::u16string_view source) {
    // Most texts cannot hold four pairs, and are not read further.
    if (PairesAuPlus(source) < 4) return false;
    return Compte(source).Verdict();
}

}  // namespace outils
