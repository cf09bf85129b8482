// gInfoUniCaractere: the whitespace and line-break flags of every code unit.
#include "info_uni_caractere.h"

#include <array>

namespace kvo {
namespace {

constexpr uint32_t DonneDrapeaux(unsigned c) {
    uint32_t d = 0;
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20) d |= INFO_BLANC;
    if (c == 0x0A || c == 0x0D) d |= INFO_SAUT_DE_LIGNE;
    return d;
}

}  // namespace

// Only the first 0x80 entries carry flags; the rest are zero-initialised.
const InfoUniCaractere gInfoUniCaractere[0x10000] = {
#define L4(n) {DonneDrapeaux(n)}, {DonneDrapeaux(n + 1)}, {DonneDrapeaux(n + 2)}, {DonneDrapeaux(n + 3)}
#define L16(n) L4(n), L4(n + 4), L4(n + 8), L4(n + 12)
    L16(0x00), L16(0x10), L16(0x20), L16(0x30), L16(0x40), L16(0x50), L16(0x60), L16(0x70),
#undef L16
#undef L4
};

}  // namespace kvo
