// Test helpers: the rows of a vocabulary as text, one row a line, every
// field that matters, for comparisons that show what differs.
#pragma once

#include <string>

#include "analyser/vocabulaire.h"
#include "host/utf.h"

namespace aide {

inline const char* Nom(Vocabulaire::Argument a) {
    using Argument = Vocabulaire::Argument;
    switch (a) {
        case Argument::PROSE: return "prose";
        case Argument::HORS_PROSE: return "not-prose";
        case Argument::MASQUE: return "hidden";
    }
    return "?";
}

// Every field that matters, on one line: `suivants` only when further
// groups are arguments, `argumentVerbatim` only for a verbatim row.
// By append: GCC 12 at -O3 takes `literal + temporary` for an overlapping
// copy.
inline std::string Decris(const Vocabulaire::Commande& c) {
    std::string s = kvo::EncodeUtf8(c.nom);
    s.append(" args=[");
    for (size_t i = 0; i < c.arguments.size(); ++i) s.append(i ? "," : "").append(Nom(c.arguments[i]));
    s.append("] more=").append(c.argumentsFinis ? "none" : Nom(c.suivants));
    if (c.optionsVisibles) s.append(" options");
    if (c.blancsAvantArguments) s.append(" spaced");
    if (c.calques) s.append(" overlays");
    if (c.paragraphe) s.append(" paragraph");
    if (c.style) s.append(" style=").append(std::to_string(c.style));
    if (c.declaration) s.append(" declaration=").append(std::to_string(c.declaration));
    if (!c.remplacement.empty() || c.styleRemplacement)
        s.append(" replacement=").append(kvo::EncodeUtf8(c.remplacement)).append("/").append(
            std::to_string(c.styleRemplacement));
    if (c.verbatim) s.append(" verbatim=").append(Nom(c.argumentVerbatim));
    if (c.lettre) s.append(" letter");
    if (!c.accent.empty() || !c.compositions.empty())
        s.append(" accent=").append(kvo::EncodeUtf8(c.accent)).append("/").append(kvo::EncodeUtf8(c.compositions));
    return s;
}

inline std::string Decris(const Vocabulaire::Environnement& e) {
    return kvo::EncodeUtf8(e.nom) + (e.masque ? " hidden" : "") + " args=" + std::to_string(e.argumentsMasques);
}

// All the rows of a vocabulary, one a line, commands first.
inline std::string Decris(const Vocabulaire& v) {
    std::string s;
    for (const Vocabulaire::Commande& c : v.Commandes()) s += Decris(c) + "\n";
    for (const Vocabulaire::Environnement& e : v.Environnements()) s += "env " + Decris(e) + "\n";
    return s;
}

}  // namespace aide
