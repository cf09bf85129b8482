// Strings written as JSON by hand: the bytes nlohmann's dump gives, for
// plain text, the characters JSON escapes, and UTF-8 that is not well formed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "outils/lsp/publication.h"

namespace {

TEST(Publication, StringsAsNlohmannDumpsThem) {
    const std::string cas[] = {
        "",
        "mot",
        "l'élève « écrit » 😀",
        "a \"quote\" and a \\ backslash",
        "tab\there, line\nend, bell\x07, \x1f",
        "\x7f",
        "lone continuation \x80 byte",
        "truncated \xc3",
        "overlong \xc0\xaf and \xe0\x80\xaf",
        "surrogate \xed\xa0\x80",
        "past U+10FFFF \xf4\x90\x80\x80",
        "4 bytes \xf0\x9f\x98\x80 then cut \xf0\x9f\x98",
    };
    for (const std::string& s : cas) {
        std::string ecrit = "[";
        lsp::EcrisChaine(ecrit, s);
        EXPECT_EQ(ecrit.substr(1),
                  nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
            << s;
    }
}

}  // namespace
