// gInfoUniCaractere: one record of character properties per UTF-16 code unit.
#pragma once

#include <cstdint>

namespace kvo {

constexpr uint32_t INFO_BLANC = 0x20000;           // whitespace
constexpr uint32_t INFO_SAUT_DE_LIGNE = 0x100000;  // line break

struct InfoUniCaractere {
    uint32_t drapeaux;
};

// Indexed by the code unit, 0 to 0xFFFF. Only ASCII whitespace is flagged:
// the no-break and thin spaces (U+00A0, U+2009, U+202F) are characters the
// checker must see, so they carry neither flag.
extern const InfoUniCaractere gInfoUniCaractere[0x10000];

}  // namespace kvo
