// The output formats on documents built directly, for what an input file
// cannot hold: a lone surrogate left in the filtered text.
#include <gtest/gtest.h>

#include <string>

#include "sorties.h"

namespace {

outils::Document Doc(std::u16string unites) {
    outils::Document d;
    d.nom = "x.tex";
    d.texte = kvo::ChaineTemplateAvecAttributs<kvo::ChaineN>(kvo::ChaineN(std::move(unites)));
    return d;
}

TEST(Sorties, SurrogatSeul) {
    // One code unit stays one character: U+FFFD in text and HTML, its
    // escape in JSON, so that offsets do not move.
    const outils::Document d = Doc(std::u16string(u"a") + char16_t(0xD800) + u"\u0007b" + char16_t(0xDC00));
    EXPECT_EQ(outils::FormateTexte(d), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    EXPECT_EQ(outils::FormateJson(d),
              "{\"file\": \"x.tex\", \"length\": 5, \"text\": \"a\\ud800\\u0007b\\udc00\", \"styles\": []}\n");
    const std::string html = outils::FormateHtml(d, u"a?xb?");
    EXPECT_NE(html.find("<span title=\"1:2\">\xEF\xBF\xBD</span>"), std::string::npos) << html;
    EXPECT_NE(html.find("<span title=\"1:5\">\xEF\xBF\xBD</span>"), std::string::npos) << html;
}

TEST(Sorties, JsonIndente) {
    outils::Document d = Doc(u"ab");
    d.texte.MetsAttribut(1, 1, 2);
    EXPECT_EQ(outils::FormateJsonIndente(d),
              "{\n  \"file\": \"x.tex\",\n  \"length\": 2,\n  \"text\": \"ab\",\n  \"styles\": [\n    [1, 2, 2]\n  ]\n}\n");
    EXPECT_EQ(outils::FormateJsonIndente(Doc(u"")),
              "{\n  \"file\": \"x.tex\",\n  \"length\": 0,\n  \"text\": \"\",\n  \"styles\": []\n}\n");
}

TEST(Sorties, HtmlCaracteresDeControle) {
    // Controls other than blanks are shown as their pictures, never raw.
    const std::string html = outils::FormateHtml(Doc(u"\u0001\u007F<"), u"\u0001\u007F<");
    EXPECT_NE(html.find("\xE2\x90\x81"), std::string::npos);  // U+2401
    EXPECT_NE(html.find("\xE2\x90\xA1"), std::string::npos);  // U+2421
    EXPECT_EQ(html.find('\x01'), std::string::npos);
    EXPECT_NE(html.find("&lt;"), std::string::npos);
}

}  // namespace
