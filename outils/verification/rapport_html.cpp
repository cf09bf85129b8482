// The HTML report: one self-contained page, no script, with the source of
// every file checked, line-numbered, each finding's span marked by kind
// with its message, rule and suggestions on hover and in a list beside it,
// the parts the filter masked (and so were not checked) faint, and the
// count of each rule at the top.
#include <algorithm>
#include <map>
#include <string>

#include "host/utf.h"
#include "outils/sorties.h"
#include "rapport.h"

namespace verification {
namespace {

constexpr const char* STYLE = R"(<style>
body { font-family: sans-serif; color: #222; margin: 0 auto; padding: 0 1em 2em; max-width: 90em; }
h1 { font-size: 1.3em; } h2 { font-size: 1.05em; border-bottom: 1px solid #ccc; padding-top: .5em; }
.aide, .nb { color: #555; font-size: .85em; font-weight: normal; }
table { border-collapse: collapse; font-size: .85em; }
td, th { text-align: left; padding: .1em .8em .1em 0; border-bottom: 1px solid #eee; }
td.n { text-align: right; }
.corps { display: grid; grid-template-columns: minmax(0, 1fr) minmax(14em, 26em); gap: 1.5em; align-items: start; }
.source { font-family: monospace; font-size: .85em; line-height: 1.3; counter-reset: l; }
.l { white-space: pre-wrap; overflow-wrap: anywhere; counter-increment: l; padding-left: 5em; text-indent: -5em;
     padding-bottom: .15em; content-visibility: auto; contain-intrinsic-size: auto 1.45em; }
.l::before { content: counter(l); display: inline-block; width: 4.2em; margin-right: .8em; text-align: right;
             color: #aaa; text-indent: 0; }
.m { opacity: .4; }
.g-spelling { --k: #c62828; } .g-grammar { --k: #1565c0; } .g-typography { --k: #2e7d32; } .g-style { --k: #8e24aa; }
.g-markup { --k: #ef6c00; }
mark.c { background: none; color: inherit; text-decoration: underline wavy var(--k); text-decoration-skip-ink: none; }
mark.c:hover { background: #ffe082; }
.liste { position: sticky; top: 0; max-height: 100vh; overflow: auto; margin: 0; padding: 0 0 0 .2em;
         list-style: none; font-size: .85em; }
.liste li { border-left: 3px solid var(--k); padding: .1em .4em; margin-bottom: .35em; }
.liste b { font-weight: normal; color: #666; }
.sug { color: #2e7d32; }
:target { outline: 2px solid #ffb300; }
</style>
)";

void Echappe(std::string_view utf8, std::string& sortie) { outils::AjouteEchappeHtml(utf8, sortie); }

std::string Identifiant(size_t fichier, size_t offset) {
    std::string id = "f";
    return id.append(std::to_string(fichier)).append("-o").append(std::to_string(offset));
}

// What hovering a finding shows: [checker/rule] message, its suggestions.
std::string Bulle(const Constatation& c) {
    std::string b = "[";
    b.append(c.verificateur).append("/").append(c.regle).append("] ").append(c.message);
    if (!c.suggestions.empty()) {
        b += "\nSuggestions: ";
        for (size_t i = 0; i < c.suggestions.size(); ++i) b.append(i ? ", " : "").append(c.suggestions[i]);
    }
    return b;
}

// The source of one file, line by line: a run of code units with the same
// findings over it and the same masking is one element, with the kinds of
// all those findings as its classes (the last in the style sheet colours it).
class SourceMarquee {
public:
    SourceMarquee(const FichierVerifie& f, size_t numero) : f_(f), numero_(numero) {
        const size_t n = f.texte.size();
        for (const Constatation& c : f.constatations) {
            const size_t debut = std::min(c.source.debut, n);
            fins_.push_back(std::min(std::max(c.source.fin, debut + 1), n));  // an empty span still shows
            bulles_.push_back(Bulle(c));
        }
    }

    std::string Produis() {
        sortie_ = "<div class=\"source\">\n<div class=\"l\">";
        const size_t n = f_.texte.size();
        size_t debut = 0;  // of the run being read
        for (size_t i = 0; i < n; ++i) {
            if (Change(i)) {
                Ecris(debut, i);
                debut = i;
                MetsAJour(i);
            }
            if (f_.texte[i] == u'\n') {
                Ecris(debut, i);
                sortie_ += i + 1 < n ? "</div>\n<div class=\"l\">" : "</div>";  // no empty line after the last
                debut = i + 1;
            }
        }
        if (n == 0 || f_.texte.back() != u'\n') {
            Ecris(debut, n);
            sortie_ += "</div>";
        }
        sortie_ += "\n</div>\n";
        return std::move(sortie_);
    }

private:
    bool Masque(size_t i) const { return f_.masques && i < f_.masques->size() && (*f_.masques)[i]; }

    // Whether the findings over i or its masking differ from those before it.
    bool Change(size_t i) const {
        if (i == 0) return true;  // the state of the first run is set there
        if (Masque(i) != Masque(i - 1)) return true;
        if (prochaine_ < fins_.size() && f_.constatations[prochaine_].source.debut <= i) return true;
        return std::any_of(actives_.begin(), actives_.end(), [&](size_t k) { return fins_[k] <= i; });
    }

    void MetsAJour(size_t i) {
        std::erase_if(actives_, [&](size_t k) { return fins_[k] <= i; });
        while (prochaine_ < fins_.size() && f_.constatations[prochaine_].source.debut <= i)
            actives_.push_back(prochaine_++);
        masque_ = Masque(i);
    }

    // The code units [d, f) of one run, without the line end. The run where
    // findings start carries the anchor the list links to, even when empty.
    void Ecris(size_t d, size_t f) {
        std::string texte;
        for (size_t i = d; i < f; ++i) {
            const char16_t c = f_.texte[i];
            if (c == u'\r' && i + 1 < f_.texte.size() && f_.texte[i + 1] == u'\n') continue;
            if (c == u'\r') {
                kvo::AjouteUtf8(0x240D, texte);  // a lone CR would end the line in the browser
                continue;
            }
            const size_t l = kvo::EstPaire(f_.texte, i) && i + 1 < f ? 2 : 1;
            texte += kvo::EncodeUtf8(f_.texte.substr(i, l));
            i += l - 1;
        }
        const bool ancre = CommenceEn(d);
        if (texte.empty() && !ancre) return;
        if (actives_.empty()) {
            if (masque_) sortie_ += "<span class=\"m\">";
            Echappe(texte, sortie_);
            if (masque_) sortie_ += "</span>";
            return;
        }
        std::string classes = "c";
        for (size_t k : actives_) {
            const std::string genre = std::string(" g-").append(GenreDe(f_.constatations[k]));
            if (classes.find(genre) == std::string::npos) classes += genre;
        }
        sortie_.append("<mark class=\"").append(classes).append(masque_ ? " m" : "");
        sortie_ += "\" data-f=\"";
        std::string bulle;
        for (size_t k : actives_) {
            sortie_.append(k == actives_.front() ? "" : " ").append(std::to_string(k + 1));
            bulle.append(bulle.empty() ? "" : "\n").append(bulles_[k]);
        }
        sortie_ += "\" title=\"";
        Echappe(bulle, sortie_);
        sortie_ += "\"";
        if (ancre) sortie_.append(" id=\"").append(Identifiant(numero_, d)).append("\"");
        sortie_ += ">";
        Echappe(texte, sortie_);
        sortie_ += "</mark>";
    }

    // Whether a finding over the run starts at d.
    bool CommenceEn(size_t d) const {
        return std::any_of(actives_.begin(), actives_.end(),
                           [&](size_t k) { return f_.constatations[k].source.debut == d; });
    }

    const FichierVerifie& f_;
    size_t numero_;
    std::vector<size_t> fins_;
    std::vector<std::string> bulles_;
    std::vector<size_t> actives_;  // the findings over the run, in order
    size_t prochaine_ = 0;         // the next finding to start
    bool masque_ = false;
    std::string sortie_;
};

// The list beside the source: each finding, its place a link to its span.
std::string Liste(const FichierVerifie& f, size_t numero) {
    const Positions positions(f.texte);
    std::string s = "<ol class=\"liste\">\n";
    for (const Constatation& c : f.constatations) {
        const LigneColonne lc = positions.Donne(c.source.debut);
        s.append("<li class=\"g-").append(GenreDe(c)).append("\"><a href=\"#");
        s.append(Identifiant(numero, std::min(c.source.debut, f.texte.size())));
        s.append("\">").append(std::to_string(lc.ligne)).append(":").append(std::to_string(lc.colonne));
        s.append("</a> <b>");
        Echappe(c.verificateur + "/" + c.regle, s);
        s += "</b> ";
        Echappe(c.message, s);
        if (!c.suggestions.empty()) {
            s += " <span class=\"sug\">→ ";
            for (size_t i = 0; i < c.suggestions.size(); ++i) Echappe((i ? ", " : "") + c.suggestions[i], s);
            s += "</span>";
        }
        s += "</li>\n";
    }
    return s + "</ol>\n";
}

class RapportHtml : public Rapport {
public:
    explicit RapportHtml(Ecrivain ecris) : ecris_(std::move(ecris)) {}

    void Ajoute(FichierVerifie f) override { fichiers_.push_back(std::move(f)); }

    void Termine() override {
        std::string page = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                           "<meta http-equiv=\"Content-Security-Policy\" content=\"";
        page.append(outils::POLITIQUE_HTML).append("\">\n<title>filtre-latex check</title>\n").append(STYLE);
        page += "</head>\n<body>\n";
        page += Entete();
        for (size_t i = 0; i < fichiers_.size(); ++i) {
            const FichierVerifie& f = fichiers_[i];
            page.append("<section id=\"f").append(std::to_string(i + 1)).append("\">\n<h2>");
            Echappe(f.nom, page);
            page.append(" <span class=\"nb\">").append(std::to_string(f.constatations.size()));
            page.append(" findings</span></h2>\n<div class=\"corps\">\n");
            page += SourceMarquee(f, i + 1).Produis();
            page += Liste(f, i + 1);
            page += "</div>\n</section>\n";
        }
        page += "</body>\n</html>\n";
        ecris_(page);
    }

private:
    // The totals, the count of each rule, most frequent first, and the files.
    std::string Entete() const {
        std::map<std::string, std::pair<size_t, std::string_view>> parRegle;
        size_t total = 0;
        for (const FichierVerifie& f : fichiers_)
            for (const Constatation& c : f.constatations) {
                auto& [nombre, genre] = parRegle[c.verificateur + "/" + c.regle];
                ++nombre;
                genre = GenreDe(c);
                ++total;
            }
        std::vector<std::pair<std::string, std::pair<size_t, std::string_view>>> regles(parRegle.begin(), parRegle.end());
        std::stable_sort(regles.begin(), regles.end(),
                         [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
        std::string s = "<header>\n<h1>filtre-latex check</h1>\n<p>";
        s.append(std::to_string(total)).append(total == 1 ? " finding in " : " findings in ");
        s.append(std::to_string(fichiers_.size())).append(fichiers_.size() == 1 ? " file." : " files.");
        s += " <span class=\"aide\">Hover a marked span for its finding; faint text was masked by the "
             "filter and not checked.</span></p>\n<table class=\"regles\">\n<tr><th>Rule</th><th>Kind</th>"
             "<th>Findings</th></tr>\n";
        for (const auto& [regle, compte] : regles) {
            s.append("<tr class=\"g-").append(compte.second).append("\"><td>");
            Echappe(regle, s);
            s.append("</td><td>").append(compte.second).append("</td><td class=\"n\">");
            s.append(std::to_string(compte.first)).append("</td></tr>\n");
        }
        s += "</table>\n<ul class=\"fichiers\">\n";
        for (size_t i = 0; i < fichiers_.size(); ++i) {
            s.append("<li><a href=\"#f").append(std::to_string(i + 1)).append("\">");
            Echappe(fichiers_[i].nom, s);
            s.append("</a> ").append(std::to_string(fichiers_[i].constatations.size())).append("</li>\n");
        }
        return s + "</ul>\n</header>\n";
    }

    Ecrivain ecris_;
    std::vector<FichierVerifie> fichiers_;
};

}  // namespace

std::unique_ptr<Rapport> CreeRapportHtml(Ecrivain ecris) { return std::make_unique<RapportHtml>(std::move(ecris)); }

}  // namespace verification
