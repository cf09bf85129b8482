// The files a LaTeX document is made of: the input commands of one file
// (\input, \include and \includeonly, \subfile, \import and \subimport),
// the files a root reaches through them, in the order LaTeX reads them, and
// the root of a file that is one part of a document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lecture.h"
#include "projet.h"

namespace outils {

enum class GenreInclusion : uint8_t {
    Input,       // \input{file}, \input file
    Include,     // \include{file}, subject to \includeonly
    Subfile,     // \subfile{file}: its own inputs are read from its folder first
    Import,      // \import{folder}{file}: folder from the root's folder
    SousImport,  // \subimport{folder}{file}: folder from the including file's
};

// One input command, as written.
struct Inclusion {
    GenreInclusion genre = GenreInclusion::Input;
    std::string commande;  // its name, without the backslash
    std::string dossier;   // the folder argument of \import and \subimport
    std::string fichier;   // the file argument, blanks trimmed
    size_t position = 0;   // of the backslash, in UTF-16 code units of the source
};

struct InclusionsFichier {
    std::vector<Inclusion> inclusions;                  // in the order of the text
    std::optional<std::vector<std::string>> seulement;  // the names of the last \includeonly
};

// The input commands of source (a file as read, before filtering) that
// LaTeX reads: those whose file argument the filter leaves as prose when
// that argument is taken for prose (visible, not marked not-prose). A command in a comment, a hidden
// environment (comment, verbatim…), a definition's body or a region the
// directives ignore is masked whole, and so left out. nom,
// options and projet are those the file is filtered with.
InclusionsFichier TrouveInclusions(std::u16string_view source, const std::string& nom,
                                   const OptionsVocabulaire& options, const Projet* projet);

struct OptionsInclusions {
    Codage codage = Codage::Auto;
    OptionsVocabulaire vocabulaire;
    bool horsDossier = false;  // --follow-outside: follow paths that leave the root's folder
};

struct FichierInclus {
    std::string nom;  // the root's as given, the others resolved from it
    size_t parent = SIZE_MAX;  // the index of the file that brings it in; SIZE_MAX for the root
    Document document;
};

struct DocumentEntier {
    // The root, then each file it reaches, depth first in the order of the
    // text, each once whatever the number of commands that bring it in.
    std::vector<FichierInclus> fichiers;
    // "FILE:LINE:COLUMN: …": a file not found or not readable, a cycle, a
    // path outside the root's folder, a path built by a macro.
    std::vector<std::string> avertissements;

    // The index of the file at chemin (compared by identity), if it was reached.
    std::optional<size_t> Indice(const std::string& chemin) const;
    // Whether the file at indice is the one at ancetre or is reached through it.
    bool Descend(size_t indice, size_t ancetre) const;
};

// The identity of the file at chemin: its path made canonical (absolute
// and normal when it does not exist), as files are compared.
std::string CleDeChemin(const std::filesystem::path& chemin);

// Reads racine and every file it reaches, with projet's rows (the root's
// project file). False, with erreur, when racine itself cannot be read.
bool LisDocumentEntier(const std::string& racine, const OptionsInclusions& o, const Projet* projet,
                       DocumentEntier& document, std::string& erreur);

// The root a magic comment names (`% !TEX root = ../these.tex`, the case
// of TEX free), read from the lines of source, relative to fichier's folder.
std::optional<std::string> RacineMagique(std::u16string_view source, const std::string& fichier);

// The root of fichier (source: its text as read), read whole in document
// with fichier's index in *indice: the magic comment's, else the main
// file named by `\documentclass[main]{subfiles}`; else, for a file with no
// \documentclass, the first .tex file with a class (subfiles aside) that
// reaches it, in its folder then in each folder above it up to the
// project's (the one that holds .filtre-latex.toml or .git; else the
// current folder when the file is below it, else the file's own folder
// alone), each folder's files in sorted order. False when fichier is its
// own root or none is found; a root named that cannot be read gives a
// warning in avertissements. True with *indice SIZE_MAX when a root named
// (magic comment, subfiles) does not reach fichier, with a warning.
// What the searches of one run have learnt, so that each folder is listed,
// and each root that can be one walked, once, whatever the number of files
// that look for their root.
struct MemoireRacines {
    std::map<std::filesystem::path, std::vector<std::filesystem::path>> possibles;  // by folder
    std::map<std::string, std::set<std::string>> atteints;  // by root: the files it reaches, by identity
};

bool TrouveRacine(const std::string& fichier, std::u16string_view source, const OptionsInclusions& o,
                  const Projet* projet, DocumentEntier& document, size_t& indice,
                  std::vector<std::string>& avertissements, MemoireRacines& memoire);

}  // namespace outils
