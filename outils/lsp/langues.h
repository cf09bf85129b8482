// What the languages of an open document take from its whole text (the
// language it declares, babel's French spacing, the stretches of its
// switches), kept from one check to the next: an edit that only changes
// prose leaves them as they were, the stretches after it shifted.
#pragma once

#include <string>
#include <string_view>

#include "outils/verification/langues_source.h"

namespace lsp {

class LanguesSuivies {
public:
    // What LisLanguesDuTexte gives for source, filtered as filtre: read
    // again unless the edit since the last call only changed prose.
    const verification::LanguesDuTexte& Lis(std::u16string_view source, std::u16string_view filtre);
    // Whether the last call read the whole text again.
    bool Relues() const { return relues_; }

private:
    // The same languages for the new text, when the edit only changed prose.
    bool Decale(std::u16string_view source, std::u16string_view filtre);

    std::u16string source_, filtre_;
    verification::LanguesDuTexte langues_;
    bool lues_ = false, relues_ = false;
};

}  // namespace lsp
