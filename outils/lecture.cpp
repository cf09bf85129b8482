// Reading input files: bytes, then decoding by the encoding rules of the
// command line.
#include "lecture.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/utf.h"
#include "preambule.h"

namespace outils {
namespace {

bool gEntreeFermee = false;
bool gSortieFermee = false;

// Windows-1252 from 0x80 to 0x9F; the undefined bytes keep their value.
constexpr char16_t CP1252_80_9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The eight bytes where ISO 8859-15 differs from ISO 8859-1.
char16_t Latin9(unsigned char o) {
    switch (o) {
        case 0xA4: return 0x20AC;  // €
        case 0xA6: return 0x0160;  // Š
        case 0xA8: return 0x0161;  // š
        case 0xB4: return 0x017D;  // Ž
        case 0xB8: return 0x017E;  // ž
        case 0xBC: return 0x0152;  // Œ
        case 0xBD: return 0x0153;  // œ
        case 0xBE: return 0x0178;  // Ÿ
        default: return o;
    }
}

struct NomDeCodage {
    const char* nom;
    Codage codage;
};
constexpr NomDeCodage NOMS_CODAGES[] = {
    {"auto", Codage::Auto}, {"utf-8", Codage::Utf8}, {"latin-1", Codage::Latin1},
    {"latin-9", Codage::Latin9}, {"cp1252", Codage::Cp1252}};

// inputenc option names of the encodings we read.
constexpr NomDeCodage OPTIONS_INPUTENC[] = {
    {"latin1", Codage::Latin1}, {"isolatin", Codage::Latin1}, {"latin9", Codage::Latin9},
    {"ansinew", Codage::Cp1252}, {"cp1252", Codage::Cp1252}};

bool EgalSansCasse(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string MessageErrno(const std::string& nom) { return nom + ": " + std::strerror(errno); }

// Reads from fd into [o, o + n) until it is full or the file ends; gives in
// lus how many bytes came.
bool LisAuPlus(int fd, const std::string& nom, char* o, size_t n, size_t& lus, std::string& erreur) {
    lus = 0;
    while (lus < n) {
        const ssize_t k = read(fd, o + lus, n - lus);
        if (k == 0) return true;
        if (k < 0) {
            if (errno == EINTR) continue;
            erreur = MessageErrno(nom);
            return false;
        }
        lus += static_cast<size_t>(k);
    }
    return true;
}

bool LisDescripteur(int fd, const std::string& nom, std::string& octets, std::string& erreur) {
    char tampon[1 << 16];
    for (;;) {
        const ssize_t lu = read(fd, tampon, sizeof tampon);
        if (lu == 0) return true;
        if (lu < 0) {
            if (errno == EINTR) continue;
            erreur = MessageErrno(nom);
            return false;
        }
        octets.append(tampon, static_cast<size_t>(lu));
    }
}

bool EstFerme(int fd) { return fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

// One byte, one unit, from the n bytes at octets into d.
void DecodeUnOctetDans(const char* octets, size_t n, char16_t* d, Codage codage) {
    for (size_t i = 0; i < n; ++i) {
        const auto o = static_cast<unsigned char>(octets[i]);
        if (codage == Codage::Latin9) d[i] = Latin9(o);
        else if (codage == Codage::Cp1252 && o >= 0x80 && o <= 0x9F) d[i] = CP1252_80_9F[o - 0x80];
        else d[i] = o;
    }
}

// Opens nom ("-": standard input, already open) for reading. taille is
// what is left to read as far as fstat knows, 0 when it cannot know (a
// pipe, a terminal, a file of the proc filesystem).
bool OuvreEntree(const std::string& nom, int& fd, size_t& taille, std::string& erreur) {
    taille = 0;
    if (nom == "-") {
        if (gEntreeFermee) {
            erreur = "-: standard input is closed";
            return false;
        }
        fd = STDIN_FILENO;
    } else {
        fd = open(nom.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            erreur = MessageErrno(nom);
            return false;
        }
    }
    struct stat etat{};
    if (fstat(fd, &etat) != 0) {
        if (fd == STDIN_FILENO) return true;  // read as it comes
        erreur = MessageErrno(nom);
        close(fd);
        return false;
    }
    if (S_ISDIR(etat.st_mode) && fd != STDIN_FILENO) {
        erreur = nom + ": is a directory (use -r to filter the .tex files below it)";
        close(fd);
        return false;
    }
    if (S_ISREG(etat.st_mode)) {
        // Standard input may have been read in part already.
        const off_t deja = fd == STDIN_FILENO ? lseek(fd, 0, SEEK_CUR) : 0;
        if (deja >= 0 && deja < etat.st_size) taille = static_cast<size_t>(etat.st_size - deja);
    }
    return true;
}

}  // namespace

std::optional<Codage> CodageDeNom(std::string_view nom) {
    for (const NomDeCodage& n : NOMS_CODAGES)
        if (EgalSansCasse(nom, n.nom)) return n.codage;
    return std::nullopt;
}

const char* NomCodage(Codage codage) {
    for (const NomDeCodage& n : NOMS_CODAGES)
        if (n.codage == codage) return n.nom;
    return "?";
}

// The first \usepackage of inputenc with an option we read; inputenc
// takes the last of its options.
std::optional<Codage> CodageDeclare(std::string_view octets) {
    for (const Paquets& p : LisPreambule(octets).paquets) {
        if (!p.Charge("inputenc")) continue;
        std::optional<Codage> trouve;
        for (const std::string& option : p.options)
            for (const NomDeCodage& n : OPTIONS_INPUTENC)
                if (option == n.nom) trouve = n.codage;
        if (trouve) return trouve;
    }
    return std::nullopt;
}

std::u16string DecodeUnOctet(std::string_view octets, Codage codage) {
    std::u16string unites(octets.size(), u'\0');
    DecodeUnOctetDans(octets.data(), octets.size(), unites.data(), codage);
    return unites;
}

bool Decode(std::string_view octets, Codage demande, Decodage& resultat, size_t* erreur) {
    resultat.repliDepuis.reset();
    if (demande == Codage::Utf8 || demande == Codage::Auto) {
        size_t position = 0;
        resultat.unites.reserve(octets.size());
        if (kvo::DecodeUtf8(octets, resultat.unites, &position)) {
            resultat.utilise = Codage::Utf8;
            return true;
        }
        if (demande == Codage::Utf8) {
            if (erreur) *erreur = position;
            return false;
        }
        const std::optional<Codage> declare = CodageDeclare(octets);
        if (!declare) resultat.repliDepuis = position;
        demande = declare.value_or(Codage::Cp1252);
    }
    resultat.unites = DecodeUnOctet(octets, demande);
    resultat.utilise = demande;
    return true;
}

bool LisOctets(const std::string& nom, std::string& octets, std::string& erreur) {
    octets.clear();
    int fd = -1;
    size_t taille = 0;
    if (!OuvreEntree(nom, fd, taille, erreur)) return false;
    octets.reserve(taille);
    const bool ok = LisDescripteur(fd, nom, octets, erreur);
    if (fd != STDIN_FILENO) close(fd);
    return ok;
}

namespace {

std::string MessageBinaire(const std::string& nom, size_t nul) {
    return nom + ": binary file (NUL byte at byte offset " + std::to_string(nul) + "), not filtered";
}

void Remplis(Document& document, const std::string& nom, size_t octets, std::u16string unites) {
    document.nom = nom;
    document.octets = octets;
    // Built from the code units themselves (moved, not copied).
    document.texte = kvo::ChaineTemplateAvecAttributs<kvo::ChaineN>(std::move(unites));
}

// The document of the bytes of nom, all in hand.
bool DecodeDocument(const std::string& nom, const std::string& octets, Document& document, std::string& erreur,
                    Codage codage, std::string* avertissement) {
    if (const size_t nul = octets.find('\0'); nul != std::string::npos) {
        erreur = MessageBinaire(nom, nul);
        return false;
    }
    Decodage decodage;
    size_t position = 0;
    if (!Decode(octets, codage, decodage, &position)) {
        erreur = nom + ": invalid UTF-8 at byte offset " + std::to_string(position);
        return false;
    }
    if (decodage.repliDepuis) {
        const std::string message = nom + ": not UTF-8 (byte offset " + std::to_string(*decodage.repliDepuis) +
                                    ") and no encoding declared; read as cp1252";
        if (avertissement) *avertissement = message;
        else std::fprintf(stderr, "filtre-latex: warning: %s\n", message.c_str());
    }
    Remplis(document, nom, octets.size(), std::move(decodage.unites));
    return true;
}

}  // namespace

// Pieces of the file are read into one small buffer and decoded into
// another while they are in cache, then appended to the text, whose room is
// reserved from the size fstat gave: a file takes no memory but that of its
// text, written once. Bytes that are not UTF-8 under Auto or Utf8 send the
// whole to DecodeDocument, with the bytes decoded so far put back together
// (they are the UTF-8 form of the units they became).
bool LisDocument(int fd, const std::string& nom, size_t taille, Document& document, std::string& erreur,
                 Codage codage, std::string* avertissement) {
    constexpr size_t SEQUENCE_MAX = 4;
    // A small file takes buffers of its size (and one byte more, so that
    // its end is seen in the first piece), not of a whole piece.
    const size_t PIECE = taille > 0 ? std::min(size_t{1} << 16, taille + 1) : size_t{1} << 16;
    const bool utf8 = codage == Codage::Auto || codage == Codage::Utf8;
    std::u16string unites;
    unites.reserve(taille);
    // Left uninitialised: only what a short file fills is touched.
    const std::unique_ptr<char[]> octetsLus(new char[PIECE + SEQUENCE_MAX]);
    const std::unique_ptr<char16_t[]> unitesLues(new char16_t[PIECE + SEQUENCE_MAX]);
    char* const piece = octetsLus.get();
    char16_t* const decodes = unitesLues.get();
    std::optional<std::string> tout;  // all the bytes, once one is not UTF-8
    size_t n = 0, reste = 0;  // bytes read; those at the start of piece not yet decoded
    for (;;) {
        size_t lu = 0;
        if (!LisAuPlus(fd, nom, piece + reste, PIECE, lu, erreur)) return false;
        if (const void* nul = std::memchr(piece + reste, '\0', lu)) {
            erreur = MessageBinaire(nom, n + static_cast<size_t>(static_cast<const char*>(nul) - piece) - reste);
            return false;
        }
        n += lu;
        const size_t dispo = reste + lu;
        if (tout) {
            tout->append(piece + reste, lu);
        } else if (!utf8) {
            DecodeUnOctetDans(piece, lu, decodes, codage);
            unites.append(decodes, lu);
        } else {
            size_t lus = 0;
            unites.append(decodes, kvo::DecodeUtf8Dans(piece, dispo, decodes, lus));
            // What is left is a sequence cut by the end of the piece, taken
            // up with the next, or one that is not UTF-8.
            reste = dispo - lus;
            if (reste >= SEQUENCE_MAX || (lu == 0 && reste > 0)) {
                tout = kvo::EncodeUtf8(unites);
                tout->append(piece + lus, reste);
                reste = 0;
            } else {
                std::memmove(piece, piece + lus, reste);
            }
        }
        if (lu == 0) break;
    }
    if (tout) return DecodeDocument(nom, *tout, document, erreur, codage, avertissement);
    Remplis(document, nom, n, std::move(unites));
    return true;
}

bool LisDocument(const std::string& nom, Document& document, std::string& erreur, Codage codage,
                 std::string* avertissement) {
    int fd = -1;
    size_t taille = 0;
    if (!OuvreEntree(nom, fd, taille, erreur)) return false;
    const bool ok = LisDocument(fd, nom, taille, document, erreur, codage, avertissement);
    if (fd != STDIN_FILENO) close(fd);
    return ok;
}

void NoteDescripteursStandard() {
    gEntreeFermee = EstFerme(STDIN_FILENO);
    gSortieFermee = EstFerme(STDOUT_FILENO);
    for (int fd = 0; fd <= 2; ++fd) {
        if (!EstFerme(fd)) continue;
        const int nul = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (nul >= 0 && nul != fd) {
            dup2(nul, fd);
            close(nul);
        }
    }
}

bool EntreeStandardFermee() { return gEntreeFermee; }
bool SortieStandardFermee() { return gSortieFermee; }

}  // namespace outils
