// Reading an input file (or standard input) and decoding it to UTF-16.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/chaine_attributs.h"

namespace outils {

// How the bytes of a file are turned into characters. Auto: UTF-8 when the
// bytes are valid UTF-8, else the encoding declared with inputenc, else
// Windows-1252 (with a warning).
enum class Codage { Auto, Utf8, Latin1, Latin9, Cp1252 };

// "auto", "utf-8", "latin-1", "latin-9", "cp1252" (case-insensitive).
std::optional<Codage> CodageDeNom(std::string_view nom);
const char* NomCodage(Codage codage);

// The encoding a document declares with \usepackage[…]{inputenc}, when it
// is one of the single-byte encodings we read (latin1, isolatin, latin9,
// ansinew, cp1252), read from the preamble as LisPreambule reads it.
std::optional<Codage> CodageDeclare(std::string_view octets);

// One byte, one UTF-16 code unit, so byte offsets stay code unit offsets.
// codage is Latin1, Latin9 or Cp1252; the five bytes cp1252 leaves
// undefined become the C1 code points of the same value.
std::u16string DecodeUnOctet(std::string_view octets, Codage codage);

struct Decodage {
    std::u16string unites;
    Codage utilise = Codage::Utf8;
    // Set when Auto fell back to Windows-1252: the byte offset of the
    // first sequence that is not UTF-8.
    std::optional<size_t> repliDepuis;
};

// Decodes octets as asked. Fails only for Utf8 on bytes that are not
// UTF-8, giving the byte offset of the first bad sequence in *erreur.
bool Decode(std::string_view octets, Codage demande, Decodage& resultat, size_t* erreur);

struct Document {
    std::string nom;  // the path as given, or "-"
    size_t octets = 0;  // the size of the file read
    kvo::ChaineTemplateAvecAttributs<kvo::ChaineN> texte;
};

// Reads the bytes of nom ("-" for standard input). On failure gives false
// with a message that names the file and says why.
bool LisOctets(const std::string& nom, std::string& octets, std::string& erreur);

// Reads and decodes nom ("-" for standard input). On failure gives false
// with a message that names the file and says why. A warning about the
// encoding (the fallback to Windows-1252) goes to *avertissement, or to
// standard error when avertissement is null.
bool LisDocument(const std::string& nom, Document& document, std::string& erreur,
                 Codage codage = Codage::Auto, std::string* avertissement = nullptr);

// The same from the open descriptor fd. taille is the size expected (what
// fstat gave, 0 when unknown), by which room is reserved for the text; the
// file may turn out longer or shorter.
bool LisDocument(int fd, const std::string& nom, size_t taille, Document& document, std::string& erreur,
                 Codage codage = Codage::Auto, std::string* avertissement = nullptr);

// Called when the process starts: remembers whether standard input was
// closed, and puts /dev/null on closed standard descriptors so that files
// opened later never take their numbers.
void NoteDescripteursStandard();
bool EntreeStandardFermee();
bool SortieStandardFermee();

}  // namespace outils
