// The output formats of the command line.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lecture.h"

namespace outils {

// One line: {"file": …, "length": …, "text": …, "styles": [[start, end, bits], …]}
std::string FormateJson(const Document& document);

// The same object, indented over several lines.
std::string FormateJsonIndente(const Document& document);
// Either, handed to ecris in pieces of about 1 MB without building the
// whole, the style runs read from the document's spans as they are written;
// stops at the first piece ecris refuses (false).
bool EcrisJson(const Document& document, bool indente, const std::function<bool(std::string_view)>& ecris);

// The text as the checker reads it: masks removed, UTF-8.
std::string FormateTexte(const Document& document);
// The same bytes handed to ecris in pieces of at most about 1 MB, without
// building the whole; stops at the first piece ecris refuses (false). A big
// text is encoded on up to taches threads (four at most).
bool EcrisTexte(const Document& document, const std::function<bool(std::string_view)>& ecris, unsigned taches = 1);
// The same for any code units. Without ssse3, only the code that runs on
// processors that lack SSSE3 is used (to test it where they have it).
bool EcrisTexte(std::u16string_view unites, const std::function<bool(std::string_view)>& ecris, bool ssse3);

// The HTML page of a run: DebutHtml, one FormateHtml per file, FinHtml.
// source is the text of the document before it was filtered.
std::string DebutHtml();
std::string FormateHtml(const Document& document, std::u16string_view source);
// The same handed to ecris in pieces of about 1 MB; stops at the first piece
// ecris refuses (false).
bool EcrisHtml(const Document& document, std::u16string_view source,
               const std::function<bool(std::string_view)>& ecris);
std::string FinHtml();

// The security policy of every page the tools write: no script, no request,
// only the style sheet inside the page.
inline constexpr const char* POLITIQUE_HTML = "default-src 'none'; style-src 'unsafe-inline'";
// Appends UTF-8 text with every character that means something in HTML
// escaped (also in attribute values); control characters are shown as
// their control pictures, but tab, line feed and carriage return.
void AjouteEchappeHtml(std::string_view utf8, std::string& sortie);

// Appends s as the body of a JSON string (without the quotes). Lone
// surrogates are written as their \uXXXX escape.
void AjouteChaineJson(std::u16string_view s, std::string& sortie);
// Bytes that are not UTF-8 (a file name may hold any) are written as U+FFFD.
void AjouteChaineJson(std::string_view octets, std::string& sortie);

// octets with U+FFFD for each sequence that is not UTF-8.
std::string Utf8Valide(std::string_view octets);

}  // namespace outils
