// UTF-8 decoding and encoding for the tools and tests.
#include "utf.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kvo {

namespace {

// True if the eight bytes at o are all ASCII.
bool HuitAscii(const unsigned char* o) {
    uint64_t mot;
    std::memcpy(&mot, o, sizeof mot);
    return (mot & 0x8080808080808080ull) == 0;
}

// Widens the ASCII bytes at the start of [o, o + n) sixteen at a time into
// d, which has room for n units; gives how many it did.
size_t ElargisAscii(const unsigned char* o, size_t n, char16_t* d) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 8), _mm_unpackhi_epi8(v, zero));
        // Past the first byte that is not ASCII the units written are
        // scrap, overwritten by what follows.
        if (const unsigned nonAscii = static_cast<unsigned>(_mm_movemask_epi8(v)))
            return i + static_cast<size_t>(__builtin_ctz(nonAscii));
    }
#else
    (void)o;
    (void)n;
    (void)d;
#endif
    return i;
}

}  // namespace

// ASCII sixteen or eight bytes at a time, other sequences one by one.
size_t DecodeUtf8Dans(const char* octets, size_t n, char16_t* d, size_t& lus) {
    const auto* o = reinterpret_cast<const unsigned char*>(octets);
    size_t i = 0, j = 0;
    lus = n;
    while (i < n) {
        if (const size_t k = ElargisAscii(o + i, n - i, d + j)) {
            i += k;
            j += k;
            continue;
        }
        if (i + 8 <= n && HuitAscii(o + i)) {
            for (size_t k = 0; k < 8; ++k) d[j + k] = o[i + k];
            i += 8;
            j += 8;
            continue;
        }
        const unsigned char b = o[i];
        if (b < 0x80) {
            d[j++] = b;
            ++i;
            continue;
        }
        size_t longueur;
        char32_t c, minimum;
        if (b >= 0xC2 && b <= 0xDF) { longueur = 2; c = b & 0x1F; minimum = 0x80; }
        else if (b >= 0xE0 && b <= 0xEF) { longueur = 3; c = b & 0x0F; minimum = 0x800; }
        else if (b >= 0xF0 && b <= 0xF4) { longueur = 4; c = b & 0x07; minimum = 0x10000; }
        else break;
        if (n - i < longueur) break;
        size_t k = 1;
        for (; k < longueur && (o[i + k] & 0xC0) == 0x80; ++k) c = (c << 6) | (o[i + k] & 0x3F);
        if (k < longueur || c < minimum || c > 0x10FFFF || EstSurrogat(c)) break;
        if (c >= 0x10000) {  // four bytes become two code units
            c -= 0x10000;
            d[j++] = static_cast<char16_t>(0xD800 + (c >> 10));
            d[j++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            d[j++] = static_cast<char16_t>(c);
        }
        i += longueur;
    }
    if (i < n) lus = i;
    return j;
}

// Writes straight into a buffer sized for the worst case (one code unit per
// byte), then cuts it to size.
bool DecodeUtf8(std::string_view octets, std::u16string& sortie, size_t* erreur) {
    sortie.resize(octets.size());
    size_t lus = 0;
    sortie.resize(DecodeUtf8Dans(octets.data(), octets.size(), sortie.data(), lus));
    if (lus < octets.size() && erreur) *erreur = lus;
    return lus == octets.size();
}

namespace {

// The code point at unites[i], a lone surrogate standing for U+FFFD.
char32_t PointOuRemplacement(std::u16string_view unites, size_t i, size_t& pas) {
    const char32_t c = PointDeCode(unites, i, pas);
    return EstSurrogat(c) ? 0xFFFD : c;
}

}  // namespace

void AjouteUtf8(char32_t c, std::string& sortie) {
    char octets[4];
    sortie.append(octets, static_cast<size_t>(EcritUtf8(c, octets) - octets));
}

// Two passes: the exact length, then the bytes written in place.
std::string EncodeUtf8(std::u16string_view unites) {
    size_t total = 0;
    for (size_t i = 0, pas = 1; i < unites.size(); i += pas) total += LongueurUtf8(PointOuRemplacement(unites, i, pas));
    std::string sortie(total, '\0');
    char* d = sortie.data();
    for (size_t i = 0, pas = 1; i < unites.size(); i += pas) d = EcritUtf8(PointOuRemplacement(unites, i, pas), d);
    return sortie;
}

}  // namespace kvo
