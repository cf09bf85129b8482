// The open document's text: positions in UTF-16 over LF, CR LF and CR line
// ends, edits, and the kind of a rule, which gives a diagnostic's severity.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "outils/lsp/configuration.h"
#include "outils/lsp/texte.h"

namespace {

using lsp::Position;
using lsp::TexteOuvert;

TEST(TexteOuvert, OffsetsOfPositions) {
    // "é" one unit, "😀" two; lines end at CR LF, LF and a lone CR.
    const TexteOuvert t(u"é😀x\r\nab\ncd\ref");
    const struct {
        Position p;
        std::optional<size_t> offset;
    } cas[] = {
        {{0, 0}, 0},   {{0, 3}, 3},  {{0, 4}, 4},  // the character after the surrogate pair
        {{0, 99}, 4},                               // past the line's end: the end, before CR LF
        {{1, 0}, 6},   {{1, 2}, 8},  {{2, 0}, 9},  {{2, 2}, 11}, {{3, 0}, 12},
        {{3, 2}, 14},  {{4, 0}, 14},                // line N, character 0: the end of the text
        {{4, 1}, std::nullopt}, {{5, 0}, std::nullopt},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(t.Offset(c.p), c.offset) << c.p.ligne << ":" << c.p.caractere;
        if (c.offset && c.p.caractere < 99 && c.p.ligne < 4) {
            EXPECT_EQ(t.PositionDe(*c.offset), c.p) << *c.offset;
        }
    }
    EXPECT_EQ(t.PositionDe(14), (Position{3, 2}));
}

TEST(TexteOuvert, Edits) {
    TexteOuvert t(u"une\r\nfôte\n");
    ASSERT_TRUE(t.Applique({1, 1}, {1, 2}, u"au"));  // as Neovim sends a replacement
    EXPECT_EQ(t.Unites(), u"une\r\nfaute\n");
    ASSERT_TRUE(t.Applique({0, 3}, {1, 0}, u" "));  // across a CR LF
    EXPECT_EQ(t.Unites(), u"une faute\n");
    EXPECT_EQ(t.Offset({1, 0}), 10u);
    ASSERT_TRUE(t.Applique({1, 0}, {1, 0}, u"fin"));
    EXPECT_EQ(t.Unites(), u"une faute\nfin");
    EXPECT_FALSE(t.Applique({0, 5}, {0, 2}, u"x"));  // reversed
    EXPECT_FALSE(t.Applique({0, 0}, {7, 0}, u"x"));  // past the end
    EXPECT_EQ(t.Unites(), u"une faute\nfin");
}

// The edit between two texts, around the longest start and end they share,
// the block compared at once crossed at its edges.
TEST(TexteOuvert, EditBetweenTwoTexts) {
    std::u16string ancien;
    for (size_t i = 0; i < 1500; ++i) ancien.push_back(static_cast<char16_t>(u'a' + i % 23));
    const struct {
        size_t position, efface;
        std::u16string insere;
    } cas[] = {
        {0, 0, u"x"}, {0, 1, u""}, {511, 1, u"#"}, {512, 0, u"##"}, {513, 2, u""}, {1023, 1, u"é😀"},
        {988, 0, u"#"}, {1499, 1, u"#"}, {1500, 0, u"fin"}, {700, 800, u""}, {0, 1500, u"tout"},
    };
    for (const auto& c : cas) {
        std::u16string neuf = ancien;
        neuf.replace(c.position, c.efface, c.insere);
        // What the test knows: the change lies in [position, position + efface).
        const lsp::Edition e = lsp::TrouveEdition(ancien, neuf);
        const std::string cas = std::to_string(c.position) + "+" + std::to_string(c.efface);
        EXPECT_EQ(ancien.substr(0, e.debut), neuf.substr(0, e.debut)) << cas;
        EXPECT_EQ(ancien.substr(e.finAncienne), neuf.substr(e.finNeuve)) << cas;
        EXPECT_LE(e.debut, c.position) << cas;
        EXPECT_GE(e.finAncienne, c.position + c.efface) << cas;
        EXPECT_EQ(ancien.size() - e.finAncienne, neuf.size() - e.finNeuve) << cas;
        // Longest: the units just inside the change differ, or it is empty.
        if (e.debut < e.finAncienne && e.debut < e.finNeuve) {
            EXPECT_NE(ancien[e.debut], neuf[e.debut]) << cas;
            EXPECT_NE(ancien[e.finAncienne - 1], neuf[e.finNeuve - 1]) << cas;
        }
        EXPECT_EQ(lsp::DebutCommun(ancien, neuf), e.debut) << cas;
    }
}

TEST(Configuration, KindOfARule) {
    const struct {
        const char* verificateur;
        const char* regle;
        const char* genre;
    } cas[] = {
        {"hunspell", "spelling", "spelling"},
        {"grammalecte", "spelling", "spelling"},
        {"grammalecte", "nbsp_avant_deux_points", "typography"},
        {"grammalecte", "g2__conj_ils__b1_a2_1", "grammar"},
        {"grammalecte", "g3__gn_det_epi_plur_1m__b1_a1_1", "grammar"},
        {"grammalecte", "g1__pleo_monter_en_haut__b1_a1_1", "style"},
        {"grammalecte", "typo_guillemets_typographiques", "typography"},
    };
    for (const auto& c : cas) EXPECT_EQ(lsp::GenreDeRegle(c.verificateur, c.regle), c.genre) << c.regle;
}

TEST(Configuration, KeysAndErrors) {
    lsp::Configuration c;
    std::string erreur;
    EXPECT_EQ(c.o.reposHarper, 60u);  // the server rests Harper, check keeps it
    EXPECT_EQ(verification::OptionsVerification().reposHarper, 0u);
    ASSERT_TRUE(lsp::LisConfiguration({{"checkers", {"hunspell"}}, {"debounce", 20}, {"harperIdle", 0}, {"check", "save"},
                                       {"severity", {{"style", "error"}}}, {"unknown", 1}},
                                      c, erreur));
    EXPECT_EQ(c.o.verificateur, "hunspell");
    EXPECT_EQ(c.attenteMs, 20u);
    EXPECT_EQ(c.o.reposHarper, 0u);
    EXPECT_EQ(c.moment, lsp::Moment::Enregistrement);
    EXPECT_EQ(c.severites.at("style"), 1);
    EXPECT_EQ(c.severites.at("spelling"), 2);
    // The checkers as the project file reads them.
    const std::pair<nlohmann::json, const char*> choix[] = {
        {"harper", "harper"}, {{"harper", "hunspell"}, "all"}, {{"grammalecte"}, "grammalecte"}, {{"hunspell", "all"}, "all"}};
    for (const auto& [valeur, attendu] : choix) {
        ASSERT_TRUE(lsp::LisConfiguration({{"checkers", valeur}}, c, erreur)) << valeur << erreur;
        EXPECT_EQ(c.o.verificateur, attendu) << valeur;
    }
    for (const nlohmann::json& faux : {nlohmann::json{{"debounce", -1}}, nlohmann::json{{"harperIdle", "1"}},
                                       nlohmann::json{{"harperIdle", 86401}}, nlohmann::json{{"check", "never"}},
                                       nlohmann::json{{"checkers", "aspell"}}, nlohmann::json{{"checkers", {"grammalecte", "harper"}}},
                                       nlohmann::json{{"checkers", {1}}}, nlohmann::json{{"disable", "x"}},
                                       nlohmann::json{{"severity", {{"spelling", "loud"}}}}}) {
        erreur.clear();
        EXPECT_FALSE(lsp::LisConfiguration(faux, c, erreur)) << faux;
        EXPECT_FALSE(erreur.empty());
    }
    EXPECT_EQ(c.attenteMs, 20u);  // unchanged by the settings refused
}

}  // namespace
