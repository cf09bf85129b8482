// AnalyseBloc: the scanner, the one place that dispatches on a code unit.
#include "analyseur_latex.h"
#include "host/info_uni_caractere.h"
#include "porte_typographie.h"

#include <array>
#include <cstdint>

namespace {

// One bit per code unit: set for the code units that some branch of
// TraiteCode takes, clear for those it only steps over (letters, digits,
// most punctuation, every non-ASCII character but whitespace). Built from
// the host's character table, which is constant-initialised.
class CodesPris {
public:
    CodesPris() {
        for (unsigned c = 0; c < 0x10000; ++c) {
            const auto u = static_cast<char16_t>(c);
            const bool pris = u == u'\\' || u == u'{' || u == u'$' || u == u'^' || u == u'_' ||
                              (kvo::gInfoUniCaractere[u].drapeaux & kvo::INFO_BLANC) || EstOuvreurDeConversion(u);
            if (pris) mots_[c >> 6] |= uint64_t{1} << (c & 63);
        }
    }
    bool Contient(char16_t c) const { return (mots_[c >> 6] >> (c & 63)) & 1; }

private:
    std::array<uint64_t, 0x10000 / 64> mots_{};
};

const CodesPris CODES_PRIS;

bool EstBlanc(char16_t c) { return kvo::gInfoUniCaractere[c].drapeaux & kvo::INFO_BLANC; }

}  // namespace

// Scans [debut, fin). A visible group does not recurse: TraiteBloc pushes
// its inside on the explicit stack, the handler that asked for it stops, and
// this loop scans the inside before it resumes the enclosing range where the
// handler left it (for a command, in the middle of its arguments). The
// order of the edits is exactly that of a recursive scan, at any depth.
void AnalyseurLatex::AnalyseBloc() {
    std::vector<Cadre> pile;
    pile_ = &pile;
    pile.push_back({debut, fin, debut});
    while (!pile.empty()) {
        niveau_ = pile.size();
        Cadre& cadre = pile.back();
        debut = cadre.debut;
        fin = cadre.fin;
        size_t p = cadre.pos;
        if (!suites_.empty() && suites_.back().niveau == niveau_) {
            const SuiteCommande suite = suites_.back().suite;
            suites_.pop_back();
            PoursuisArguments(suite, p);
        }
        while (!EstBlocOuvert() && (p = SauteLaProse(p)) < fin) TraiteCode(p);
        if (EstBlocOuvert()) {
            pile[niveau_ - 1].pos = p;
            if (suiteEnAttente_.enAttente) suites_.push_back({niveau_, suiteEnAttente_});
            suiteEnAttente_ = {};
        } else {
            pile.pop_back();
        }
    }
    pile_ = nullptr;
}

// The first position at or after pos, or fin, whose code unit some handler
// takes: the run before it would only be stepped over one code unit at a
// time, and is stepped over at once. A lone space between words is part of
// the run: TraiteBlancs leaves a space that no whitespace follows as it is.
size_t AnalyseurLatex::SauteLaProse(size_t pos) const {
    for (;;) {
        while (pos < fin && !CODES_PRIS.Contient(static_cast<char16_t>(texte[pos]))) ++pos;
        if (pos < fin && texte[pos] == L' ' && (pos + 1 == fin || !EstBlanc(static_cast<char16_t>(texte[pos + 1])))) {
            ++pos;
            continue;
        }
        return pos;
    }
}

// Hands the code unit at pos to the first handler that takes it; every
// branch leaves pos further on.
void AnalyseurLatex::TraiteCode(size_t& pos) {
    int nbArguments = 0;
    const wchar_t c = texte[pos];
    switch (c) {
        case L'\\':
            TraiteCommande(pos, 0);
            break;
        case L'{':
            TraiteBloc(&COMMANDE_GROUPE, pos, nbArguments);
            break;
        case L'$':
            if (!FiltreBaliseALaPos(BALISE_DOLLAR, pos)) ++pos;
            break;
        case L'^':
        case L'_':
            TraiteIndiceOuExposant(pos);
            break;
        default:
            if (kvo::gInfoUniCaractere[static_cast<char16_t>(c)].drapeaux & kvo::INFO_BLANC)
                TraiteBlancs(pos);
            else if (!AutresConversions(pos))
                ++pos;
    }
}
