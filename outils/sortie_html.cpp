// HTML output: one self-contained page showing what the checker reads,
// with the styles rendered, the source line:column of every visible
// character on hover, and a switch that shows the masked code in place.
#include <string>

#include "analyser/analyseur_latex.h"
#include "host/utf.h"
#include "sorties.h"

namespace outils {
namespace {

constexpr const char* DEBUT_PAGE = R"(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="@">
<title>filtre-latex</title>
<style>
body { font-family: Georgia, serif; max-width: 48em; margin: 1em auto; padding: 0 1em; line-height: 1.5; }
h2 { font-family: sans-serif; font-size: 1em; border-bottom: 1px solid #ccc; }
.aide { font-family: sans-serif; font-size: .85em; color: #555; }
.np { color: #1565c0; }
.m { display: none; color: #999; opacity: .6; font-family: monospace; font-size: .85em; font-style: normal; font-weight: normal; }
#masques:checked ~ main .m { display: inline; }
main span[title]:hover { background: #ffe082; }
</style>
</head>
<body>
<input type="checkbox" id="masques"><label for="masques">Show the masked code</label>
<p class="aide">The text as the checker reads it: <em>italic</em>, <strong>bold</strong>, <sup>superscript</sup> and <sub>subscript</sub> as such, <span class="np">not prose (maths, citation keys)</span> in colour. Hover a character for its source line:column.</p>
<main>
)";

constexpr const char* FIN_PAGE = "</main>\n</body>\n</html>\n";

// The tags of the style bits, in the order they are opened.
struct Balise {
    unsigned bit;
    const char* ouvre;
    const char* ferme;
};
constexpr Balise BALISES[] = {{STYLE_ITALIQUE, "<em>", "</em>"},
                              {STYLE_GRAS, "<strong>", "</strong>"},
                              {STYLE_EXPOSANT, "<sup>", "</sup>"},
                              {STYLE_INDICE, "<sub>", "</sub>"},
                              {STYLE_HORS_PROSE, "<span class=\"np\">", "</span>"}};

}  // namespace

void AjouteEchappeHtml(std::string_view utf8, std::string& sortie) {
    for (char o : utf8) {
        const auto c = static_cast<unsigned char>(o);
        switch (c) {
            case '&': sortie += "&amp;"; break;
            case '<': sortie += "&lt;"; break;
            case '>': sortie += "&gt;"; break;
            case '"': sortie += "&quot;"; break;
            case '\'': sortie += "&#39;"; break;
            case '\t': case '\n': case '\r': sortie.push_back(o); break;
            default:
                if (c < 0x20) kvo::AjouteUtf8(0x2400 + c, sortie);
                else if (c == 0x7F) kvo::AjouteUtf8(0x2421, sortie);
                else sortie.push_back(o);
        }
    }
}

namespace {

bool EstBlanc(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// The page is handed on each time it passes this, so that a long text's page
// (some 30 bytes per character) is never held whole.
constexpr size_t MORCEAU = size_t{1} << 20;

class PageFichier {
public:
    PageFichier(const Document& document, std::u16string_view source)
        : texte_(document.texte.Vue()), document_(document), source_(source), styles_(document.texte) {}

    bool Produis(const std::function<bool(std::string_view)>& ecris) {
        ecris_ = &ecris;
        sortie_ = "<section>\n<h2>";
        AjouteEchappeHtml(Utf8Valide(document_.nom), sortie_);
        sortie_ += "</h2>\n<p>";
        for (size_t i = 0; i < texte_.size() && !refuse_;) {
            i = texte_[i] == AnalyseurLatex::CAR_MASQUE ? Masques(i) : Visible(i);
            Verse();
        }
        if (refuse_) return false;
        FermeStyles();
        sortie_ += "</p>\n</section>\n";
        return ecris(sortie_);
    }

private:
    // Moves the source position over the code unit at i.
    void Passe(size_t i) {
        const char16_t c = i < source_.size() ? source_[i] : u' ';
        if (c == u'\n') {
            ++ligne_;
            colonne_ = 1;
        } else if (!(kvo::EstSurrogatBas(c) && i > 0 && kvo::EstSurrogatHaut(source_[i - 1]))) {
            ++colonne_;
        }
    }

    // The page so far handed on once it holds a piece.
    void Verse() {
        if (sortie_.size() < MORCEAU || refuse_) return;
        refuse_ = !(*ecris_)(sortie_);
        sortie_.clear();
    }

    // The run of masks from i, as the source code it hides, encoded by
    // slices that never end between the two halves of a pair.
    size_t Masques(size_t i) {
        size_t j = i;
        while (j < texte_.size() && texte_[j] == AnalyseurLatex::CAR_MASQUE) Passe(j++);
        sortie_ += "<span class=\"m\">";
        const std::u16string_view cache = source_.substr(std::min(i, source_.size()), j - std::min(i, j));
        for (size_t k = 0; k < cache.size() && !refuse_;) {
            size_t n = std::min(cache.size() - k, MORCEAU / 8);
            if (n > 1 && k + n < cache.size() && kvo::EstSurrogatHaut(cache[k + n - 1])) --n;
            AjouteEchappeHtml(kvo::EncodeUtf8(cache.substr(k, n)), sortie_);
            k += n;
            Verse();
        }
        sortie_ += "</span>";
        return j;
    }

    // The visible character at i (two code units for a surrogate pair).
    size_t Visible(size_t i) {
        const char16_t c = texte_[i];
        const size_t longueur = kvo::EstPaire(texte_, i) ? 2 : 1;
        if (c == u'\n') ++finsDeLigne_;
        if (!EstBlanc(c)) {
            if (finsDeLigne_ >= 2 && contenu_) {
                FermeStyles();
                sortie_ += "</p>\n<p>";
            }
            finsDeLigne_ = 0;
            contenu_ = true;
        }
        const unsigned bits = styles_.Bits(i);
        if (bits != ouverts_) {
            FermeStyles();
            OuvreStyles(bits);
        }
        sortie_ += "<span title=\"" + std::to_string(ligne_) + ":" + std::to_string(colonne_) + "\">";
        AjouteEchappeHtml(kvo::EncodeUtf8(texte_.substr(i, longueur)), sortie_);
        sortie_ += "</span>";
        for (size_t k = 0; k < longueur; ++k) Passe(i + k);
        return i + longueur;
    }

    void OuvreStyles(unsigned bits) {
        for (const Balise& b : BALISES)
            if (bits & b.bit) sortie_ += b.ouvre;
        ouverts_ = bits;
    }

    void FermeStyles() {
        for (size_t k = std::size(BALISES); k-- > 0;)
            if (ouverts_ & BALISES[k].bit) sortie_ += BALISES[k].ferme;
        ouverts_ = 0;
    }

    std::u16string_view texte_;
    const Document& document_;
    std::u16string_view source_;
    AnalyseurLatex::Texte::LecteurDePlages styles_;  // the style runs, swept as the page is written
    std::string sortie_;
    const std::function<bool(std::string_view)>* ecris_ = nullptr;
    bool refuse_ = false;  // ecris refused a piece
    size_t ligne_ = 1, colonne_ = 1, finsDeLigne_ = 0;
    unsigned ouverts_ = 0;
    bool contenu_ = false;
};

}  // namespace

std::string DebutHtml() {
    std::string page = DEBUT_PAGE;
    return page.replace(page.find('@'), 1, POLITIQUE_HTML);
}

std::string FormateHtml(const Document& document, std::u16string_view source) {
    std::string page;
    EcrisHtml(document, source, [&](std::string_view morceau) {
        page += morceau;
        return true;
    });
    return page;
}

bool EcrisHtml(const Document& document, std::u16string_view source,
               const std::function<bool(std::string_view)>& ecris) {
    return PageFichier(document, source).Produis(ecris);
}

std::string FinHtml() { return FIN_PAGE; }

}  // namespace outils
