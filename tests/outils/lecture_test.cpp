// Decoding of input files: the single-byte encodings, the inputenc
// declaration, and the automatic choice with its fallback.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "lecture.h"

namespace {

// A file of the temporary folder no other run of these tests uses at the
// same time (builds of several configurations run them side by side).
std::string TemporaireUnique(const std::string& nom) {
    const std::string marque = std::to_string(std::random_device{}());
    return (std::filesystem::temp_directory_path() / ("filtre_latex_" + marque + "_" + nom)).string();
}

using outils::Codage;

TEST(Codages, OctetsQuiDifferent) {
    struct Cas {
        unsigned char octet;
        char16_t latin1, latin9, cp1252;
    };
    const Cas cas[] = {
        {0x41, u'A', u'A', u'A'},
        {0xE9, u'é', u'é', u'é'},
        {0xA4, u'¤', u'€', u'¤'},
        {0xA6, u'¦', u'Š', u'¦'},
        {0xA8, u'¨', u'š', u'¨'},
        {0xB4, u'´', u'Ž', u'´'},
        {0xB8, u'¸', u'ž', u'¸'},
        {0xBC, u'¼', u'Œ', u'¼'},
        {0xBD, u'½', u'œ', u'½'},
        {0xBE, u'¾', u'Ÿ', u'¾'},
        {0x80, 0x80, 0x80, u'€'},
        {0x9C, 0x9C, 0x9C, u'œ'},
        {0x92, 0x92, 0x92, u'’'},
        {0x9F, 0x9F, 0x9F, u'Ÿ'},
        // The five bytes cp1252 leaves undefined keep their C1 code points.
        {0x81, 0x81, 0x81, 0x81},
        {0x8D, 0x8D, 0x8D, 0x8D},
        {0x8F, 0x8F, 0x8F, 0x8F},
        {0x90, 0x90, 0x90, 0x90},
        {0x9D, 0x9D, 0x9D, 0x9D},
    };
    for (const Cas& c : cas) {
        const std::string octet(1, static_cast<char>(c.octet));
        SCOPED_TRACE(static_cast<unsigned>(c.octet));
        EXPECT_EQ(outils::DecodeUnOctet(octet, Codage::Latin1), std::u16string(1, c.latin1));
        EXPECT_EQ(outils::DecodeUnOctet(octet, Codage::Latin9), std::u16string(1, c.latin9));
        EXPECT_EQ(outils::DecodeUnOctet(octet, Codage::Cp1252), std::u16string(1, c.cp1252));
    }
}

TEST(Codages, ChaqueOctetDonneUnCaractere) {
    std::string tous;
    for (int o = 0; o < 256; ++o) tous.push_back(static_cast<char>(o));
    for (Codage c : {Codage::Latin1, Codage::Latin9, Codage::Cp1252}) {
        const std::u16string u = outils::DecodeUnOctet(tous, c);
        ASSERT_EQ(u.size(), 256u);
        for (int o = 0; o < 0x80; ++o) EXPECT_EQ(u[o], o);
    }
}

TEST(Codages, Declaration) {
    struct Cas {
        const char* source;
        std::optional<Codage> attendu;
    };
    const Cas cas[] = {
        {"\\usepackage[latin1]{inputenc}", Codage::Latin1},
        {"\\usepackage[isolatin]{inputenc}", Codage::Latin1},
        {"\\usepackage[latin9]{inputenc}", Codage::Latin9},
        {"\\usepackage[ansinew]{inputenc}", Codage::Cp1252},
        {"\\usepackage[cp1252]{inputenc}", Codage::Cp1252},
        {"\\usepackage [ T1 , latin9 ] \n {inputenc}", Codage::Latin9},
        {"\\usepackage[T1]{fontenc}\n\\usepackage[latin1]{inputenc}", Codage::Latin1},
        {"% \\usepackage[latin9]{inputenc}\n\\usepackage[latin1]{inputenc}", Codage::Latin1},
        {"x % \\usepackage[latin1]{inputenc}", std::nullopt},
        {"50\\% \\usepackage[latin1]{inputenc}", Codage::Latin1},  // an escaped % is no comment
        {"\\\\% \\usepackage[latin9]{inputenc}\n\\usepackage[latin1]{inputenc}", Codage::Latin1},
        {"\\usepackage[T1]{fontenc, inputenc}", std::nullopt},
        {"\\usepackage[latin9]{fontenc,inputenc}", Codage::Latin9},
        {"\\usepackage[utf8]{inputenc}", std::nullopt},
        {"\\usepackage[latin1]{babel}", std::nullopt},
        {"\\usepackage{inputenc}", std::nullopt},
        {"\\usepackage[latin1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(outils::CodageDeclare(c.source), c.attendu);
    }
}

TEST(Codages, ChoixAutomatique) {
    struct Cas {
        std::string octets;
        Codage utilise;
        std::optional<size_t> repliDepuis;
        std::u16string unites;
    };
    const Cas cas[] = {
        {"caf\xC3\xA9", Codage::Utf8, std::nullopt, u"café"},
        {"\xEF\xBB\xBFx", Codage::Utf8, std::nullopt, u"\uFEFFx"},  // the BOM is kept: offsets match the file
        {"ab\xE9\x9C", Codage::Cp1252, 2, u"abéœ"},
        {"\\usepackage[latin9]{inputenc}\xBD", Codage::Latin9, std::nullopt,
         u"\\usepackage[latin9]{inputenc}œ"},
        {"\\usepackage[latin1]{inputenc}\xBD", Codage::Latin1, std::nullopt,
         u"\\usepackage[latin1]{inputenc}½"},
        // Declared UTF-8 that is not: the fallback still applies.
        {"\\usepackage[utf8]{inputenc}\xE9", Codage::Cp1252, 27, u"\\usepackage[utf8]{inputenc}é"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.octets);
        outils::Decodage d;
        ASSERT_TRUE(outils::Decode(c.octets, Codage::Auto, d, nullptr));
        EXPECT_EQ(d.utilise, c.utilise);
        EXPECT_EQ(d.repliDepuis, c.repliDepuis);
        EXPECT_EQ(d.unites, c.unites);
    }
}

TEST(Codages, Utf8Exige) {
    outils::Decodage d;
    size_t erreur = 0;
    EXPECT_FALSE(outils::Decode("abc\xC3", Codage::Utf8, d, &erreur));
    EXPECT_EQ(erreur, 3u);
    // An explicit single-byte encoding applies even to valid UTF-8.
    ASSERT_TRUE(outils::Decode("\xC3\xA9", Codage::Latin1, d, &erreur));
    EXPECT_EQ(d.unites, u"Ã©");
}

TEST(Codages, Noms) {
    for (Codage c : {Codage::Auto, Codage::Utf8, Codage::Latin1, Codage::Latin9, Codage::Cp1252})
        EXPECT_EQ(outils::CodageDeNom(outils::NomCodage(c)), c);
    EXPECT_EQ(outils::CodageDeNom("LATIN-9"), Codage::Latin9);
    EXPECT_EQ(outils::CodageDeNom("latin9"), std::nullopt);
}

}  // namespace

// A file of over a megabyte, read in blocks into reserved room: the same text,
// the same refusal of a NUL byte.
TEST(Lecture, GrosFichier) {
    std::string octets;
    for (int i = 0; i < 120000; ++i) octets += "\\emph{caf\xC3\xA9} \xE2\x80\x94 x\n";
    const std::string chemin = TemporaireUnique("gros_fichier.tex");
    const auto ecris = [&](const std::string& contenu) {
        std::ofstream(chemin, std::ios::binary) << contenu;
    };
    ecris(octets);
    ASSERT_GT(octets.size(), size_t{1} << 20);
    outils::Document document;
    std::string erreur;
    ASSERT_TRUE(outils::LisDocument(chemin, document, erreur)) << erreur;
    outils::Decodage attendu;
    ASSERT_TRUE(outils::Decode(octets, Codage::Auto, attendu, nullptr));
    EXPECT_EQ(document.texte.Vue(), attendu.unites);
    EXPECT_EQ(document.octets, octets.size());

    octets[octets.size() - 3] = '\0';
    ecris(octets);
    EXPECT_FALSE(outils::LisDocument(chemin, document, erreur));
    EXPECT_NE(erreur.find("NUL byte at byte offset " + std::to_string(octets.size() - 3)), std::string::npos) << erreur;
    std::filesystem::remove(chemin);
}

// A file is read and decoded in pieces of 64 KB: a sequence cut by the end
// of a piece, a byte that is not UTF-8 or a NUL byte on either side of it,
// and a size expected from fstat that is not the size read (the file grew
// or shrank since, or has no known size), give what the whole bytes give.
TEST(Lecture, PiecesEtTailleAttendue) {
    constexpr size_t PIECE = size_t{1} << 16;
    using namespace std::literals;
    struct Cas {
        std::string_view insere;
        Codage codage;
        const char* erreur;  // the start of the message after "<file>: ", then the offset
        size_t decalage;     // of the offset of the error, from where insere starts
    };
    const Cas cas[] = {
        {"\xC3\xA9"sv, Codage::Auto, nullptr, 0},
        {"\xE2\x82\xAC"sv, Codage::Utf8, nullptr, 0},
        {"\xF0\x9F\x98\x80"sv, Codage::Auto, nullptr, 0},
        {"\xE9t\xE9"sv, Codage::Auto, nullptr, 0},
        {"\xE9t\xE9"sv, Codage::Latin1, nullptr, 0},
        {"\xF0\x9F\x98"sv, Codage::Utf8, "invalid UTF-8 at byte offset ", 0},
        {"x\0y"sv, Codage::Auto, "binary file (NUL byte at byte offset ", 1},
        {"\xC3\xA9\0"sv, Codage::Auto, "binary file (NUL byte at byte offset ", 2},
    };
    const std::string chemin = TemporaireUnique("pieces.tex");
    for (const Cas& c : cas) {
        const std::string insere(c.insere);
        for (size_t avant = PIECE - 5; avant <= PIECE + 1; ++avant) {
            // More than a piece after it, with an encoding declared there.
            const std::string loin = std::string(PIECE + 100, 'z') + "\\usepackage[latin9]{inputenc}\xA4";
            for (const std::string& apres : {std::string(), std::string("bc\n"), loin}) {
                const std::string octets = std::string(avant, 'a') + insere + apres;
                std::ofstream(chemin, std::ios::binary) << octets;
                const std::string offset = std::to_string(avant + c.decalage);
                for (size_t taille : {octets.size(), octets.size() / 2, octets.size() * 2, size_t{0}}) {
                    SCOPED_TRACE(testing::Message() << insere << " after " << avant << " expecting " << taille);
                    outils::Document document;
                    std::string erreur, avertissement;
                    FILE* f = std::fopen(chemin.c_str(), "rb");
                    ASSERT_NE(f, nullptr);
                    const bool ok = outils::LisDocument(fileno(f), chemin, taille, document, erreur, c.codage,
                                                        &avertissement);
                    std::fclose(f);
                    if (c.erreur) {
                        EXPECT_FALSE(ok);
                        EXPECT_EQ(erreur.rfind(chemin + ": " + c.erreur + offset, 0), 0u) << erreur;
                        continue;
                    }
                    outils::Decodage attendu;
                    size_t position = 0;
                    if (!outils::Decode(octets, c.codage, attendu, &position)) {
                        EXPECT_FALSE(ok);
                        EXPECT_EQ(erreur, chemin + ": invalid UTF-8 at byte offset " + std::to_string(position));
                        continue;
                    }
                    ASSERT_TRUE(ok) << erreur;
                    EXPECT_EQ(document.texte.Vue(), attendu.unites);
                    EXPECT_EQ(document.octets, octets.size());
                    EXPECT_EQ(avertissement.empty(), !attendu.repliDepuis) << avertissement;
                    if (attendu.repliDepuis) {
                        const std::string position = std::to_string(*attendu.repliDepuis);
                        EXPECT_NE(avertissement.find("byte offset " + position + ")"), std::string::npos);
                    }
                }
            }
        }
    }
    std::filesystem::remove(chemin);
}
