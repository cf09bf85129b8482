// Conversions between UTF-8 bytes and UTF-16 code units.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kvo {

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
