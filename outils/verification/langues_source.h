// The languages a source is checked in, as check and the language server
// both give them: its main language, the stretches of its switches, and
// the French spacing babel adds itself.
#pragma once

#include <string>

#include "sources.h"

namespace verification {

// Sets the main language of s (forcee, else detectee, the one it or its
// root declares, else the one its prose gives, else French), the language
// of each paragraph (cut where a switch changes it) and its French spacing
// (its own, else its root's when detectee is French and s declares none).
// Gives the language guessed from the prose, empty when none was.
std::string AttribueLangues(Source& s, const std::string& forcee, const std::string& detectee);

}  // namespace verification
