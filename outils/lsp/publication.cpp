/*
 * Appends diagnostics to the caller's string and keeps no state of its own. A diagnostic is
 * complete only when EcrisDebutDiagnostic is followed by EcrisFinDiagnostic: the first leaves the
 * object open after its message, the second adds the range, severity and source, then closes it.
 * Text values go through EcrisChaine, which scans each one first and leaves to nlohmann those it
 * cannot copy nearly as they are.
 */
#include "publication.h"

#include <nlohmann/json.hpp>

namespace lsp {
namespace {

// Whether s is well-formed UTF-8 with no control character: then it is
// written as it is, but for quotes and backslashes.
bool EstSimple(std::string_view s) {
    // False past the end of s, so a sequence cut short there is refused instead of read beyond the
    // text.
    const auto suite = [&](size_t i, unsigned char bas, unsigned char haut) {
        return i < s.size() && static_cast<unsigned char>(s[i]) >= bas && static_cast<unsigned char>(s[i]) <= haut;
    };
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20) return false;
        if (c < 0x80) {
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (!suite(i + 1, 0x80, 0xBF)) return false;
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            // E0: no overlong form; ED: no surrogate.
            if (!suite(i + 1, c == 0xE0 ? 0xA0 : 0x80, c == 0xED ? 0x9F : 0xBF) || !suite(i + 2, 0x80, 0xBF))
                return false;
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            // F0 needs 90 or more, else the form is overlong; F4 stops at 8F, since the last code
            // point, U+10FFFF, is F4 8F BF BF.
            if (!suite(i + 1, c == 0xF0 ? 0x90 : 0x80, c == 0xF4 ? 0x8F : 0xBF) || !suite(i + 2, 0x80, 0xBF) ||
                !suite(i + 3, 0x80, 0xBF))
                return false;
            i += 4;
        } else {
            // A stray continuation byte, C0 or C1 (overlong forms only), or F5 and above.
            return false;
        }
    }
    return true;
}

// The keys go in alphabetical order, as nlohmann sorts them: character before line here, end
// before start in the range.
void EcrisPosition(std::string& sortie, Position p) {
    sortie.append("{\"character\":").append(std::to_string(p.caractere));
    sortie.append(",\"line\":").append(std::to_string(p.ligne)).push_back('}');
}

}  // namespace

void EcrisChaine(std::string& sortie, std::string_view s) {
    if (!EstSimple(s)) {
        // With replace, invalid bytes become U+FFFD; the default handler would throw.
        sortie.append(nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        return;
    }
    sortie.push_back('"');
    for (const char c : s) {
        if (c == '"' || c == '\\') sortie.push_back('\\');
        sortie.push_back(c);
    }
    sortie.push_back('"');
}

void EcrisDebutDiagnostic(std::string& sortie, const verification::Constatation& c) {
    sortie.append("{\"code\":");
    EcrisChaine(sortie, c.regle);
    sortie.append(",\"data\":{\"checker\":");
    EcrisChaine(sortie, c.verificateur);
    sortie.append(",\"rule\":");
    EcrisChaine(sortie, c.regle);
    sortie.append(",\"suggestions\":[");
    for (size_t i = 0; i < c.suggestions.size(); ++i) {
        if (i > 0) sortie.push_back(',');
        EcrisChaine(sortie, c.suggestions[i]);
    }
    sortie.append("],\"word\":");
    EcrisChaine(sortie, c.mot);
    sortie.append("},\"message\":");
    EcrisChaine(sortie, c.message);
}

void EcrisFinDiagnostic(std::string& sortie, Position debut, Position fin, int severite) {
    sortie.append(",\"range\":{\"end\":");
    EcrisPosition(sortie, fin);
    sortie.append(",\"start\":");
    EcrisPosition(sortie, debut);
    sortie.append("},\"severity\":").append(std::to_string(severite));
    sortie.append(",\"source\":\"filtre-latex\"}");
}

}  // namespace lsp
