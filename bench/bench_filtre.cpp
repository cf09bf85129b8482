// Speed of Filtrer by input family, against a plain copy of the same buffer.
//
// Each family is filtered at one or more sizes; for each, a plain copy of the
// same UTF-16 buffer is timed in the same run (the memory-speed floor). The
// usual Google Benchmark lines come first, then a summary table: ns per code
// unit, code units per second, the copy's ns per code unit and the ratio
// (medians when run with --benchmark_repetitions).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "analyser/analyseur.h"
#include "analyser/vocabulaire.h"
#include "bench/corpus.h"
#include "host/utf.h"
#include "vocabulaire/fourni.h"

namespace {

using Texte = ChaineTemplateAvecAttributs<ChaineN>;

// Gives exactly n code units by repeating motif and cutting the last copy. An n of zero gives an
// empty string; for any other n, motif must not be empty, or the loop never ends.
std::u16string Repete(std::u16string_view motif, size_t n) {
    std::u16string s;
    // The loop stops at the first length that reaches n, so it overshoots by less than one motif,
    // and this reserve spares it any reallocation.
    s.reserve(n + motif.size());
    while (s.size() < n) s += motif;
    // The cut falls wherever n does, even inside a command. For n = 999,998 and the six units of
    // `\bf a `, 166,667 copies make 1,000,002 units, and the last copy is cut down to `\b`.
    s.resize(n);
    return s;
}

// A French article of the usual make-up: paragraphs, headings, emphasis,
// accents, quotes, a few citations, inline maths and comments.
std::u16string ArticleFrancais(size_t n) {
    static const std::u16string paragraphe =
        u"\\section{Les résultats de l'étude}\n"
        u"Nous présentons ici les résultats obtenus au cours de l'année, qui confirment \\emph{en partie}\n"
        u"les hypothèses formulées dans l'introduction~\\cite{durand2020}. L'échantillon, composé de\n"
        u"$n = 120$ participants, a été réparti en deux groupes --- l'un témoin, l'autre expérimental ---\n"
        u"selon la méthode décrite par Martin \\textit{et al.} (voir la section~\\ref{sec:methode}).\n"
        u"Les participants ont répondu à un questionnaire : \\og pensez-vous que la mesure soit utile ?\\fg{}\n"
        u"% Vérifier les chiffres avec l'équipe.\n"
        u"La différence entre les deux groupes est nette et le \\textbf{taux de réussite} passe de\n"
        u"42~\\% à 67~\\%, ce qui dépasse largement ce que l'on pouvait attendre d'un tel dispositif.\n\n";
    return Repete(paragraphe, n);
}

// Mixes inline formulas, display environments and `\[ … \]` with little prose between them, so
// that most of the text is maths.
std::u16string MathsDenses(size_t n) {
    static const std::u16string motif =
        u"Soit $f(x) = \\sum_{k=0}^{n} a_k x^k$ et $\\alpha \\in \\mathbb{R}$ ; alors\n"
        u"\\begin{equation}\n  \\int_0^1 f(x)\\,dx = \\frac{a_0}{1} + \\frac{a_1}{2} + \\cdots\n\\end{equation}\n"
        u"\\[ \\lim_{n \\to \\infty} \\left( 1 + \\frac{1}{n} \\right)^n = e \\]\n"
        u"et pour tout $\\varepsilon > 0$ il existe $\\delta$ tel que $|x - y| < \\delta \\implies "
        u"|f(x) - f(y)| < \\varepsilon$, avec $x_{i,j}^{2} \\leq \\beta^\\gamma$.\n"
        u"\\begin{align*} a &= b + c \\\\ d &= e \\cdot f \\end{align*}\n";
    return Repete(motif, n);
}

// Takes real documents when the corpus yields some, else the generated article. origine says which
// one was used and is printed above the summary, as figures from the two are not comparable.
std::u16string CorpusOuArticle(size_t limite, std::string& origine) {
    std::u16string s = banc::DocumentsFermes(FILTRE_CORPUS_PAR_DEFAUT, limite, origine);
    if (!s.empty()) return s;
    origine = "generated French article";
    return ArticleFrancais(limite);
}

// Every symbol command, each followed by a space, over and over.
std::u16string TousLesSymboles(size_t n) {
    std::vector<std::u16string> noms;
    for (const auto& [cle, valeur] : Analyseur::SYMBOLES) noms.emplace_back(cle.Vue());
    // Sorted so that the text depends on the set of names alone, not on the order in which the
    // table iterates.
    std::sort(noms.begin(), noms.end());
    std::u16string motif;
    for (const auto& nom : noms) {
        motif += u'\\';
        motif += nom;
        motif += u' ';
    }
    return Repete(motif, n);
}

// Builds k openers, the middle, then k closers. n must be at least the length of milieu, since the
// subtraction is unsigned and would wrap round.
std::u16string Imbrique(std::u16string_view ouvrant, std::u16string_view milieu, std::u16string_view fermant, size_t n) {
    // The division rounds down, so the result may fall short of n: with n = 10,000, a middle of
    // one unit and one-unit delimiters, k is 9,999 / 2 = 4,999 and the text has 9,999 units.
    const size_t k = (n - milieu.size()) / (ouvrant.size() + fermant.size());
    std::u16string s = Repete(ouvrant, k * ouvrant.size());
    s += milieu;
    // Both lengths are whole multiples of their motif, so Repete cuts nothing here and every
    // opener keeps its closer.
    s += Repete(fermant, k * fermant.size());
    return s;
}

// A named generator of text. fabrique takes the nominal size; it is a plain function pointer, so a
// lambda given for it may not capture.
struct Famille {
    const char* nom;
    std::u16string (*fabrique)(size_t);
};

// Each text repeats one construct up to the size asked for, to show whether the cost per code unit
// stays flat as the text grows. The names become benchmark names and summary keys, so they must
// differ from one another and from "prose" and "maths". Generators that add a fixed prefix or
// suffix take its length off n first, four units for `\foo` and two for a pair of braces, so n
// must be larger than that.
const Famille ADVERSES[] = {
    {"accolades_imbriquees", [](size_t n) { return Imbrique(u"{", u"a", u"}", n); }},
    {"crochets_apres_commande", [](size_t n) { return u"\\foo" + Imbrique(u"[", u"x", u"]", n - 4); }},
    {"declarations_bf", [](size_t n) { return u"{" + Repete(u"\\bf a ", n - 2) + u"}"; }},
    {"groupes_non_fermes", [](size_t n) { return Repete(u"{\\begin{equation} x}{\\[ y}{$ z}", n); }},
    {"barres_obliques", [](size_t n) { return Repete(u"\\", n); }},
    {"commentaire_par_ligne", [](size_t n) { return Repete(u"du texte \\emph{ici} % et une note\n", n); }},
    {"sans_saut_de_ligne", [](size_t n) { return Repete(u"une phrase sans fin, l'\\emph{autre} mot ", n); }},
    {"tous_les_symboles", TousLesSymboles},
};

// How many copies of a text of n code units make one timed batch: enough
// that the pause around their preparation is lost in the measure.
size_t TailleDeLot(size_t n) { return std::max<size_t>(1, 1000000 / std::max<size_t>(n, 1)); }

// unitesParIteration covers the whole batch, not one text. The library multiplies it by the number
// of iterations and divides by the time; the inverted counter turns that into time per unit. One
// million units in 2 ms give 0.001 / 0.002 = 0.5, inverted to 2 ns per unit.
void Compte(benchmark::State& etat, size_t unitesParIteration) {
    const double unites = static_cast<double>(unitesParIteration);
    etat.counters["unites/s"] = benchmark::Counter(unites, benchmark::Counter::kIsIterationInvariantRate);
    etat.counters["ns/unite"] = benchmark::Counter(
        unites * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// FiltrerEnParallele on all cores, on fresh copies of the source.
// LIRE_STYLES: the attribute runs are read back after each call, as a
// checker reads them. SUR_UN_FIL: Filtrer, on the calling thread alone.
// VOCABULAIRE: Filtrer with a vocabulary of 2,000 rows, none of which the
// text uses but the built-in table's, which it holds too. FOURNI: Filtrer
// with the command's bundled vocabulary, whose rows the text does use.
enum class Mode { FILTRER, LIRE_STYLES, SUR_UN_FIL, VOCABULAIRE, FOURNI };

// Built on the first call, then shared by every later one.
const Vocabulaire& DeuxMilleLignes() {
    static const Vocabulaire v = [] {
        Vocabulaire r = Vocabulaire::Integre();
        // The bound is the number of rows held, not i: a generated name that is already there
        // replaces its row and does not count, so the loop goes on until there are 2,000 distinct
        // names.
        for (int i = 0; r.Commandes().size() < 2000; ++i) {
            Vocabulaire::Commande c;
            c.nom = u"macro";
            // Writes i in base 26, lowest digit first, after the five letters of "macro". The size
            // test forces one digit when i is 0: 0 gives "macroa", 25 "macroz" and 26 "macroab".
            // Different values of i give different names.
            for (int k = i; k > 0 || c.nom.size() == 5; k /= 26) c.nom += static_cast<char16_t>(u'a' + k % 26);
            c.arguments = {i % 3 == 0 ? Vocabulaire::Argument::PROSE : Vocabulaire::Argument::MASQUE};
            c.argumentsFinis = i % 2 == 0;
            r.Ajoute(std::move(c));
        }
        return r;
    }();
    return v;
}

// One iteration filters a batch of lot copies: 100 for a text of 10,000 units, one from 1,000,000
// units up. source is held by pointer and must outlive the run.
void Filtrer(benchmark::State& etat, const std::u16string* source, Mode mode) {
    const size_t lot = TailleDeLot(source->size());
    const ChaineN original(*source);
    std::vector<Texte> textes;
    for (auto _ : etat) {
        etat.PauseTiming();
        // The texts of the previous iteration have already been filtered, so they are replaced by
        // unfiltered ones while the clock is stopped.
        textes.assign(lot, Texte(original));
        etat.ResumeTiming();
        for (Texte& t : textes) {
            if (mode == Mode::SUR_UN_FIL) AnalyseurLatex::Filtrer(t);
            else if (mode == Mode::VOCABULAIRE) AnalyseurLatex::Filtrer(t, DeuxMilleLignes());
            else if (mode == Mode::FOURNI) AnalyseurLatex::Filtrer(t, outils::VocabulaireFourni());
            else AnalyseurLatex::FiltrerEnParallele(t, std::thread::hardware_concurrency());
            // Without DoNotOptimize the compiler could drop a read whose result is unused.
            if (mode == Mode::LIRE_STYLES) benchmark::DoNotOptimize(t.DonnePlagesAttributs());
        }
        benchmark::ClobberMemory();
    }
    Compte(etat, lot * source->size());
}

// Uses the same batch size as Filtrer, so that an iteration of either covers the same number of
// units. The target is allocated once, outside the timing.
void Copier(benchmark::State& etat, const std::u16string* source) {
    const size_t lot = TailleDeLot(source->size());
    std::vector<char16_t> cible(source->size());
    for (auto _ : etat) {
        for (size_t i = 0; i < lot; ++i) {
            std::memcpy(cible.data(), source->data(), source->size() * sizeof(char16_t));
            // Inside the inner loop, so that each copy has to reach memory; otherwise successive
            // copies to the same target could be merged into one.
            benchmark::ClobberMemory();
        }
    }
    Compte(etat, lot * source->size());
}

// Keeps every run's figures for the summary table.
class Collecteur : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions, the median (reported last) is kept.
        for (const Run& r : runs) {
            const bool mediane = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            // run_name does not carry the aggregate's suffix, so the median lands on the key of
            // its own repetitions and overwrites them. Failed runs are left out, and the summary
            // then finds no figure for them.
            if (!r.error_occurred && (r.run_type == Run::RT_Iteration || mediane))
                nsParUnite[r.run_name.str()] = r.counters.at("ns/unite");
        }
    }
    std::map<std::string, double> nsParUnite;
};

struct Ligne {
    std::string famille;
    size_t taille;   // the nominal size; the text may be a few code units shorter
    size_t unites;   // its exact length
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string origine;
    std::vector<std::pair<Ligne, std::u16string>> entrees;
    // Prose comes first because the summary reads its figures before it can compare the other
    // families with them. Its nominal size is 0, as the corpus decides its length.
    entrees.push_back({{"prose", 0, 0}, CorpusOuArticle(30'000'000, origine)});
    entrees.push_back({{"maths", 1'000'000, 0}, MathsDenses(1'000'000)});
    // Sizes go up, so that the summary meets the 10,000 row of a family before the rows compared
    // with it.
    for (const Famille& f : ADVERSES)
        for (size_t n : {10'000, 100'000, 1'000'000}) entrees.push_back({{f.nom, n, 0}, f.fabrique(n)});

    std::vector<Ligne> lignes;
    // Registration keeps pointers to the texts. entrees must therefore be complete by now, since
    // growing it could move them, and must live until the benchmarks have run.
    for (auto& [ligne, texte] : entrees) {
        ligne.unites = texte.size();
        const std::string nom = ligne.famille + "/" + std::to_string(ligne.unites);
        // Real time, because the work is spread over several threads and the calling thread's CPU
        // time would miss part of it. This also adds "/real_time" to the name, which the lookups
        // below rely on.
        benchmark::RegisterBenchmark(("Filtrer/" + nom).c_str(), Filtrer, &texte, Mode::FILTRER)->UseRealTime();
        benchmark::RegisterBenchmark(("Copier/" + nom).c_str(), Copier, &texte)->UseRealTime();
        if (ligne.famille == "prose") {
            benchmark::RegisterBenchmark(("FiltrerSurUnFil/" + nom).c_str(), Filtrer, &texte, Mode::SUR_UN_FIL)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("FiltrerFourni/" + nom).c_str(), Filtrer, &texte, Mode::FOURNI)
                ->UseRealTime();
        }
        // The middle size is skipped: the growth column needs only the smallest and the largest.
        if (ligne.famille == "prose" || ligne.taille != 100'000)
            benchmark::RegisterBenchmark(("FiltrerVocabulaire/" + nom).c_str(), Filtrer, &texte, Mode::VOCABULAIRE)
                ->UseRealTime();
        if (ligne.famille == "prose" || (ligne.famille == "declarations_bf" && ligne.taille == 1'000'000))
            benchmark::RegisterBenchmark(("FiltrerEtLireStyles/" + nom).c_str(), Filtrer, &texte, Mode::LIRE_STYLES)
                ->UseRealTime();
        lignes.push_back(ligne);
    }
    Collecteur collecteur;
    benchmark::RunSpecifiedBenchmarks(&collecteur);

    std::printf("\nprose: %s; %u hardware threads\n", origine.c_str(), std::thread::hardware_concurrency());
    std::printf("%-26s %10s %10s %12s %10s %8s %10s %10s %10s\n", "family", "units", "ns/unit", "Munits/s",
                "copy ns/u", "ratio", "vs 10^4", "vs prose", "vs 1 thr.");
    std::map<std::string, double> aDixMille;
    double prose = 0, proseUnFil = 0;
    // Prints one row. 1e3 / ns turns nanoseconds per unit into millions of units per second: 2 ns
    // gives 500.
    const auto ligne = [&](const std::string& famille, size_t unites, double ns, double copie, const char* vs,
                           const char* vp, const char* vu) {
        std::printf("%-26s %10zu %10.3f %12.1f %10.4f %8.1f %10s %10s %10s\n", famille.c_str(), unites, ns, 1e3 / ns,
                    copie, ns / copie, vs, vp, vu);
    };
    for (const Ligne& l : lignes) {
        const std::string nom = l.famille + "/" + std::to_string(l.unites);
        const auto f = collecteur.nsParUnite.find("Filtrer/" + nom + "/real_time");
        const auto c = collecteur.nsParUnite.find("Copier/" + nom + "/real_time");
        // A benchmark left out by a command-line filter, or one that failed, has no figure; its
        // row is skipped.
        if (f == collecteur.nsParUnite.end() || c == collecteur.nsParUnite.end()) continue;
        if (l.famille == "prose") {
            prose = f->second;
            ligne(l.famille, l.unites, f->second, c->second, "", "", "");
            const auto u = collecteur.nsParUnite.find("FiltrerSurUnFil/" + nom + "/real_time");
            if (u != collecteur.nsParUnite.end()) {
                proseUnFil = u->second;
                ligne("prose, one thread", l.unites, u->second, c->second, "", "", "");
            }
            const auto b = collecteur.nsParUnite.find("FiltrerFourni/" + nom + "/real_time");
            // Compared with the single-thread figure, not the parallel one, because filtering with
            // a vocabulary is timed on one thread too.
            if (b != collecteur.nsParUnite.end() && proseUnFil > 0) {
                char vu[32];
                std::snprintf(vu, sizeof vu, "%.2fx", b->second / proseUnFil);
                ligne("prose, bundled vocabulary", l.unites, b->second, c->second, "", "", vu);
            }
            continue;
        }
        if (l.taille == 10'000) aDixMille[l.famille] = f->second;
        const auto base = aDixMille.find(l.famille);
        char vs[32] = "", vp[32] = "", vu[32] = "";
        // Close to 1.00x means linear time: 2.0 ns at 10,000 units and 2.2 ns at 1,000,000 give
        // 1.10x. The column stays blank for a family with no 10,000 row, such as maths.
        if (base != aDixMille.end() && l.taille != 10'000) std::snprintf(vs, sizeof vs, "%.2fx", f->second / base->second);
        if (prose > 0) std::snprintf(vp, sizeof vp, "%.1fx", f->second / prose);
        if (proseUnFil > 0) std::snprintf(vu, sizeof vu, "%.1fx", f->second / proseUnFil);
        ligne(l.famille, l.unites, f->second, c->second, vs, vp, vu);
    }
    for (const auto& [nom, ns] : collecteur.nsParUnite)
        if (nom.rfind("FiltrerEtLireStyles/", 0) == 0) std::printf("%s: %.3f ns/unit\n", nom.c_str(), ns);
    // With 2,000 rows: still linear, and the cost of the lookups on prose.
    std::printf("\nwith a vocabulary of 2,000 rows (one thread)\n%-26s %10s %10s %10s %12s\n", "family", "units",
                "ns/unit", "vs 10^4", "vs no vocab.");
    // Separate from aDixMille, so that growth is measured between runs that use the same
    // vocabulary.
    std::map<std::string, double> vocabulaireADixMille;
    for (const Ligne& l : lignes) {
        const std::string nom = l.famille + "/" + std::to_string(l.unites);
        const auto v = collecteur.nsParUnite.find("FiltrerVocabulaire/" + nom + "/real_time");
        if (v == collecteur.nsParUnite.end()) continue;
        if (l.taille == 10'000) vocabulaireADixMille[l.famille] = v->second;
        const auto base = vocabulaireADixMille.find(l.famille);
        char vs[32] = "", vu[32] = "";
        if (base != vocabulaireADixMille.end() && l.taille == 1'000'000)
            std::snprintf(vs, sizeof vs, "%.2fx", v->second / base->second);
        if (l.famille == "prose" && proseUnFil > 0) std::snprintf(vu, sizeof vu, "%.2fx", v->second / proseUnFil);
        std::printf("%-26s %10zu %10.3f %10s %12s\n", l.famille.c_str(), l.unites, v->second, vs, vu);
    }
    benchmark::Shutdown();
    return 0;
}
