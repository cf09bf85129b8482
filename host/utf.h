// Conversions between UTF-8 bytes and UTF-16 code units, and the small
// helpers every reader and writer of UTF-16 shares.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kvo {

constexpr bool EstSurrogat(char32_t u) { return u >= 0xD800 && u <= 0xDFFF; }
constexpr bool EstSurrogatHaut(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool EstSurrogatBas(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The code point of the pair haut, bas.
constexpr char32_t Combine(char32_t haut, char32_t bas) { return 0x10000 + ((haut - 0xD800) << 10) + (bas - 0xDC00); }

// True when s[i], s[i + 1] is a surrogate pair: one character, two code units.
constexpr bool EstPaire(std::u16string_view s, size_t i) {
    return i + 1 < s.size() && EstSurrogatHaut(s[i]) && EstSurrogatBas(s[i + 1]);
}

// The code point that starts at s[i], and in pas how many code units it
// takes. A lone surrogate is given as itself, one unit long.
constexpr char32_t PointDeCode(std::u16string_view s, size_t i, size_t& pas) {
    pas = EstPaire(s, i) ? 2 : 1;
    return pas == 2 ? Combine(s[i], s[i + 1]) : s[i];
}

// How many bytes the UTF-8 form of c takes.
constexpr size_t LongueurUtf8(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// Writes the UTF-8 form of c (at most U+10FFFF) at d; gives the end of what
// it wrote.
inline char* EcritUtf8(char32_t c, char* d) {
    if (c < 0x80) {
        *d++ = static_cast<char>(c);
        return d;
    }
    if (c < 0x800) {
        *d++ = static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        *d++ = static_cast<char>(0xE0 | (c >> 12));
        *d++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
        *d++ = static_cast<char>(0xF0 | (c >> 18));
        *d++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *d++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    *d++ = static_cast<char>(0x80 | (c & 0x3F));
    return d;
}

// Strict UTF-8 decoding (no overlong forms, no encoded surrogates, nothing
// above U+10FFFF). On failure gives false with the byte offset of the first
// sequence that is not UTF-8 in *erreur; sortie is then unspecified.
bool DecodeUtf8(std::string_view octets, std::u16string& sortie, size_t* erreur);

// The same into d, which has room for n code units; gives how many it
// wrote. lus is set to n, or to the byte offset of the first sequence that
// is not UTF-8 or is cut short by the end, where decoding stopped (the
// units before it are written).
size_t DecodeUtf8Dans(const char* octets, size_t n, char16_t* d, size_t& lus);

// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view unites);

// Appends the UTF-8 form of one code point to sortie.
void AjouteUtf8(char32_t c, std::string& sortie);

}  // namespace kvo
