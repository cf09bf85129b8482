// The text of an open document in UTF-16, as the client sees it: positions
// are (line, character) with characters counted in UTF-16 code units.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lsp {

struct Position {
    size_t ligne = 0;
    size_t caractere = 0;
    bool operator==(const Position&) const = default;
};

// The length of the longest start a and b share, and of the longest end
// they share: compared a block at a time, since after an edit they share
// most of a long text.
size_t DebutCommun(std::u16string_view a, std::u16string_view b);
size_t FinCommune(std::u16string_view a, std::u16string_view b);

// What an edit changed from ancien to neuf: [debut, finAncienne) of ancien
// is [debut, finNeuve) of neuf, around the longest start and end they share.
struct Edition {
    size_t debut = 0, finAncienne = 0, finNeuve = 0;
};
Edition TrouveEdition(std::u16string_view ancien, std::u16string_view neuf);

class TexteOuvert {
public:
    TexteOuvert() = default;
    explicit TexteOuvert(std::u16string texte) { Remplace(std::move(texte)); }

    const std::u16string& Unites() const { return texte_; }
    void Remplace(std::u16string texte);

    // The offset of p. A character past the end of its line stands for the
    // line's end; a line past the last has no offset, except line N,
    // character 0, the end of a text of N lines.
    std::optional<size_t> Offset(Position p) const;
    // The position of an offset (clamped to the text).
    Position PositionDe(size_t offset) const;

    // Replaces [debut, fin) by texte. False, text unchanged, when the range
    // does not lie in the text or is reversed.
    bool Applique(Position debut, Position fin, const std::u16string& texte);

private:
    // The end of line i, before its line break.
    size_t FinLigne(size_t i) const;

    std::u16string texte_;
    std::vector<size_t> debutsLignes_{0};  // lines end at LF, CR LF or a lone CR
};

}  // namespace lsp
