// UTF-8 over long texts: the bulk paths (sixteen or eight ASCII bytes at a time, the
// two-pass encoder) against a decoder that takes one code point at a time.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "host/utf.h"

namespace {

// A random text of code points, mostly ASCII, as UTF-16 and as UTF-8.
void TexteAleatoire(std::mt19937& gen, std::u16string& unites, std::string& octets) {
    const char32_t choix[] = {u'a', u' ', u'\n', u'\\', 0x7F, 0x80, 0xE9, 0x7FF, 0x800, 0x2014, 0xFFFD, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF};
    const size_t n = std::uniform_int_distribution<size_t>(0, 80)(gen);
    for (size_t i = 0; i < n; ++i) {
        const bool ascii = std::uniform_int_distribution<int>(0, 3)(gen) != 0;
        const char32_t c = ascii ? static_cast<char32_t>(std::uniform_int_distribution<int>(0, 0x7F)(gen))
                                 : choix[std::uniform_int_distribution<size_t>(0, std::size(choix) - 1)(gen)];
        kvo::AjouteUtf8(c, octets);
        if (c >= 0x10000) {
            unites.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            unites.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            unites.push_back(static_cast<char16_t>(c));
        }
    }
}

TEST(Utf8Lots, AllerRetour) {
    std::mt19937 gen(42);
    for (int i = 0; i < 5000; ++i) {
        std::u16string attendu;
        std::string octets;
        TexteAleatoire(gen, attendu, octets);
        std::u16string decode;
        ASSERT_TRUE(kvo::DecodeUtf8(octets, decode, nullptr)) << i;
        ASSERT_EQ(decode, attendu) << i;
        ASSERT_EQ(kvo::EncodeUtf8(decode), octets) << i;
    }
}

// A fault after a long ASCII run, at every offset of a sixteen-byte block.
TEST(Utf8Lots, ErreurApresAscii) {
    for (size_t avant = 0; avant < 40; ++avant) {
        for (const char* mauvais : {"\x80", "\xC3", "\xE2\x80", "\xED\xA0\x80", "\xF8"}) {
            const std::string octets = std::string(avant, 'x') + mauvais + std::string(10, 'y');
            std::u16string s;
            size_t erreur = 999;
            EXPECT_FALSE(kvo::DecodeUtf8(octets, s, &erreur)) << avant;
            EXPECT_EQ(erreur, avant) << avant << " " << mauvais;
        }
    }
}

}  // namespace
