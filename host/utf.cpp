// UTF-8 decoding and encoding for the tools and tests.
#include "utf.h"

namespace kvo {

bool DecodeUtf8(std::string_view octets, std::u16string& sortie, size_t* erreur) {
    sortie.clear();
    sortie.reserve(octets.size());
    const auto* o = reinterpret_cast<const unsigned char*>(octets.data());
    const size_t n = octets.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = o[i];
        if (b < 0x80) {
            sortie.push_back(b);
            ++i;
            continue;
        }
        size_t longueur;
        char32_t c, minimum;
        if (b >= 0xC2 && b <= 0xDF) { longueur = 2; c = b & 0x1F; minimum = 0x80; }
        else if (b >= 0xE0 && b <= 0xEF) { longueur = 3; c = b & 0x0F; minimum = 0x800; }
        else if (b >= 0xF0 && b <= 0xF4) { longueur = 4; c = b & 0x07; minimum = 0x10000; }
        else { if (erreur) *erreur = i; return false; }
        if (n - i < longueur) { if (erreur) *erreur = i; return false; }
        for (size_t k = 1; k < longueur; ++k) {
            if ((o[i + k] & 0xC0) != 0x80) { if (erreur) *erreur = i; return false; }
            c = (c << 6) | (o[i + k] & 0x3F);
        }
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            if (erreur) *erreur = i;
            return false;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            sortie.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            sortie.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            sortie.push_back(static_cast<char16_t>(c));
        }
        i += longueur;
    }
    return true;
}

void AjouteUtf8(char32_t c, std::string& sortie) {
    if (c < 0x80) {
        sortie.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        sortie.push_back(static_cast<char>(0xC0 | (c >> 6)));
        sortie.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        sortie.push_back(static_cast<char>(0xE0 | (c >> 12)));
        sortie.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        sortie.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        sortie.push_back(static_cast<char>(0xF0 | (c >> 18)));
        sortie.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        sortie.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        sortie.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string EncodeUtf8(std::u16string_view unites) {
    std::string sortie;
    sortie.reserve(unites.size());
    for (size_t i = 0; i < unites.size(); ++i) {
        const char32_t u = unites[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < unites.size() && unites[i + 1] >= 0xDC00 &&
            unites[i + 1] <= 0xDFFF) {
            AjouteUtf8(0x10000 + ((u - 0xD800) << 10) + (unites[i + 1] - 0xDC00), sortie);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AjouteUtf8(0xFFFD, sortie);
        } else {
            AjouteUtf8(u, sortie);
        }
    }
    return sortie;
}

}  // namespace kvo
