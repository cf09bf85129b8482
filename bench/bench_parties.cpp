// Where filtering in parts starts to pay: corpus documents concatenated to
// given sizes, each filtered three ways, interleaved, on fresh copies:
//   un_fil    Filtrer: the plain scan on the calling thread;
//   filtrer   FiltrerEnParallele, which cuts a text of 2^18 code units or
//             more into parts of about 2^17 by itself, on as many threads
//             as the cores the process may use (up to 16);
//   parties   FiltrerEnParties cut into N parts of about equal size (N
//             threads): N is the number of cores the process may use
//             (run it under taskset -c 0-(N-1)), or --parties N.
// Prints one line per size and way: the best and the median time in ms.
// bench/parties.py runs it on 1, 2, 4, 8 and 15 cores and makes the table.
//
// Usage: bench_parties [--parties N] [--tailles 64K,1M,...] [--secondes S]
//                      [--ecris DIR]
//   --tailles   sizes in code units (K = 1024, M = 1024 K), each text cut at
//               the first line feed from there on
//   --secondes  time spent on each size and way, at least 5 runs (0.5)
//   --ecris     also writes each text as DIR/SIZE.tex (UTF-8), for a run
//               of the command line on the same input
// The documents are the .tex files of $FILTRE_CORPUS (default
// ../shared/corpus), UTF-8 or else Latin-1, in path order, those that leave
// the scan at the top level after them (as bench_filtre takes them), over
// and over up to the size.
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analyser/analyseur.h"
#include "bench/corpus.h"
#include "host/utf.h"

namespace {

using Texte = ChaineTemplateAvecAttributs<ChaineN>;

std::u16string Corpus(std::string& origine) {
    return banc::DocumentsFermes(FILTRE_CORPUS_PAR_DEFAUT, SIZE_MAX, origine);
}

// The corpus over and over, cut at the first line feed from n on.
std::u16string Prefixe(const std::u16string& corpus, size_t n) {
    std::u16string s;
    while (s.size() < n) s += corpus;
    const size_t fin = s.find(u'\n', n);
    s.resize(fin == std::u16string::npos ? s.size() : fin + 1);
    return s;
}

bool EstLettre(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'à' && c <= u'ÿ'); }

// A place to cut near ideale, on the analyser's rule of thumb: just after
// the first letter of a word, in a paragraph where no brace, bracket or $
// has been left open since the blank line before it (counted roughly,
// comments skipped). npos if none within a few paragraphs. Any place is
// exact; a bad one only makes a part be scanned again.
size_t PlaceDeCoupe(std::u16string_view t, size_t ideale, size_t plancher) {
    size_t i = ideale;
    while (i > plancher + 2 && !(t[i - 1] == u'\n' && t[i - 2] == u'\n')) --i;
    const size_t fin = std::min(t.size(), ideale + 65536);
    long profondeur = 0;
    bool maths = false;
    for (; i < fin; ++i) {
        const char16_t c = t[i];
        if (i >= ideale && profondeur == 0 && !maths && i >= 2 && EstLettre(c) && EstLettre(t[i - 1]) &&
            (t[i - 2] == u' ' || t[i - 2] == u'\n'))
            return i;
        if (c == u'\\') {
            ++i;  // the escaped code unit counts for nothing
        } else if (c == u'%') {
            while (i < fin && t[i] != u'\n') ++i;
        } else if (c == u'{' || c == u'[') {
            ++profondeur;
        } else if (c == u'}' || c == u']') {
            --profondeur;
        } else if (c == u'$') {
            maths = !maths;
        } else if (c == u'\n' && i > 0 && t[i - 1] == u'\n') {
            profondeur = 0;  // a blank line ends what a paragraph left open
            maths = false;
        }
    }
    return std::u16string_view::npos;
}

std::vector<size_t> Coupes(std::u16string_view t, unsigned parties) {
    std::vector<size_t> coupes;
    for (unsigned k = 1; k < parties; ++k) {
        const size_t p = PlaceDeCoupe(t, t.size() / parties * k, coupes.empty() ? 0 : coupes.back());
        if (p != std::u16string_view::npos && p < t.size() && (coupes.empty() || p > coupes.back())) coupes.push_back(p);
    }
    return coupes;
}

size_t Taille(const std::string& s) {
    const char suffixe = s.empty() ? 0 : s.back();
    const size_t n = std::stoul(s);
    return suffixe == 'K' ? n << 10 : suffixe == 'M' ? n << 20 : n;
}

std::string Nom(size_t n) {
    if (n >= (1u << 20) && n % (1u << 20) == 0) return std::to_string(n >> 20) + "M";
    if (n >= 1024 && n % 1024 == 0) return std::to_string(n >> 10) + "K";
    return std::to_string(n);
}

unsigned CoeursPermis() {
    cpu_set_t jeu;
    CPU_ZERO(&jeu);
    if (sched_getaffinity(0, sizeof jeu, &jeu) != 0) return 1;
    return static_cast<unsigned>(CPU_COUNT(&jeu));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<size_t> tailles;
    for (const char* t : {"64K", "128K", "256K", "512K", "1M", "2M", "4M", "8M", "20M"}) tailles.push_back(Taille(t));
    unsigned parties = CoeursPermis();
    double secondes = 0.5;
    std::string ecris;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], valeur = argv[i + 1];
        if (option == "--parties") {
            parties = static_cast<unsigned>(std::max(1ul, std::stoul(valeur)));
        } else if (option == "--secondes") {
            secondes = std::stod(valeur);
        } else if (option == "--ecris") {
            ecris = valeur;
        } else if (option == "--tailles") {
            tailles.clear();
            for (size_t debut = 0; debut <= valeur.size();) {
                const size_t virgule = std::min(valeur.find(',', debut), valeur.size());
                tailles.push_back(Taille(valeur.substr(debut, virgule - debut)));
                debut = virgule + 1;
            }
        } else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    std::string origine;
    const std::u16string corpus = Corpus(origine);
    if (corpus.empty()) {
        std::fprintf(stderr, "no corpus: set FILTRE_CORPUS to a folder of .tex files\n");
        return 2;
    }
    std::printf("# %s; %u cores allowed, %u parts\n", origine.c_str(), CoeursPermis(), parties);
    std::printf("# %-6s %10s %-8s %6s %9s %9s\n", "size", "units", "way", "runs", "best ms", "median ms");
    using Horloge = std::chrono::steady_clock;
    for (const size_t taille : tailles) {
        const std::u16string s = Prefixe(corpus, taille);
        if (!ecris.empty()) std::ofstream(std::filesystem::path(ecris) / (Nom(taille) + ".tex"), std::ios::binary)
                                << kvo::EncodeUtf8(s);
        const ChaineN original(s);
        const std::vector<size_t> coupes = Coupes(s, parties);
        enum { UN_FIL, FILTRER, PARTIES, NB };
        const char* noms[NB] = {"un_fil", "filtrer", "parties"};
        std::vector<double> ms[NB];
        const auto fin = Horloge::now() + std::chrono::duration_cast<Horloge::duration>(
                                              std::chrono::duration<double>(secondes * static_cast<double>(NB)));
        // Interleaved: one run of each way, over and over, the first turned
        // each round.
        for (size_t tour = 0; tour < 5 || (tour < 1000 && Horloge::now() < fin); ++tour) {
            for (int k = 0; k < NB; ++k) {
                const int f = static_cast<int>((tour + static_cast<size_t>(k)) % NB);
                Texte texte{original};
                const auto t0 = Horloge::now();
                if (f == UN_FIL) AnalyseurLatex::Filtrer(texte);
                else if (f == FILTRER) AnalyseurLatex::FiltrerEnParallele(texte, CoeursPermis());
                else Analyseur::FiltrerEnParties(texte, coupes);
                ms[f].push_back(std::chrono::duration<double, std::milli>(Horloge::now() - t0).count());
            }
        }
        for (int f = 0; f < NB; ++f) {
            std::vector<double>& v = ms[f];
            std::sort(v.begin(), v.end());
            std::printf("%-8s %10zu %-8s %6zu %9.3f %9.3f", Nom(taille).c_str(), s.size(), noms[f], v.size(), v[0],
                        v[v.size() / 2]);
            if (f == PARTIES) std::printf("  (%zu parts)", coupes.size() + 1);
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
