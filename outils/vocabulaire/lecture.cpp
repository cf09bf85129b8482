// Vocabulary rows in TOML: parsing with toml++ and checking every key, and
// the writer that gives them back in the same form.
#include "lecture.h"

#include <algorithm>
#include <exception>
#include <ostream>
#include <utility>
#include <vector>

#include "analyser/analyseur_latex.h"
#include "host/utf.h"
#include "lecture_toml.h"

namespace outils {
namespace {

using Argument = Vocabulaire::Argument;

// Ties a word of the TOML format to the Argument it stands for. The table below serves the reader
// (ArgumentDeNom), the writer (NomDe) and the error messages, so the three agree on the spelling.
// Choix prints the field nom, hence the same field name in NomStyle.
struct NomArgument {
    const char* nom;
    Argument valeur;
};
// The order of the rows is the order in which Choix lists the words in a message. "none" is no
// Argument and has no row: the key "more" handles it before it searches here.
constexpr NomArgument ARGUMENTS[] = {
    {"prose", Argument::PROSE},
    {"not-prose", Argument::HORS_PROSE},
    {"hidden", Argument::MASQUE},
};

// Like NomArgument, but the value is a bit, since several styles can hold at once.
struct NomStyle {
    const char* nom;
    unsigned bit;
};
// A new style bit needs a row here to be readable from a file and named by the writer. EcrisStyle
// goes through the rows from first to last, so a list of styles comes out in this order, not in
// that of the file read.
constexpr NomStyle STYLES[] = {
    {"italic", STYLE_ITALIQUE},
    {"bold", STYLE_GRAS},
    {"superscript", STYLE_EXPOSANT},
    {"subscript", STYLE_INDICE},
    {"not-prose", STYLE_HORS_PROSE},
};

// The largest number of arguments an environment of LaTeX takes.
constexpr int64_t MAX_ARGUMENTS_ENVIRONNEMENT = 9;

// The inverse of ArgumentDeNom. The return after the loop serves a value that has no row in
// ARGUMENTS.
const char* NomDe(Argument a) {
    for (const NomArgument& n : ARGUMENTS)
        if (n.valeur == a) return n.nom;
    return "prose";
}

// Tells whether TOML takes cle as a key without quotes: ASCII letters, digits, _ and -. An empty
// key has to be quoted, so it gives false. The ranges are spelled out so that neither the locale
// nor the bytes of a UTF-8 letter change the answer.
bool EstCleNue(std::string_view cle) {
    if (cle.empty()) return false;
    for (char c : cle)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// Indexed by a value of four bits, 0 to 15.
constexpr char HEX[] = "0123456789ABCDEF";

// s as a TOML basic string, quotes included.
std::string EnChaine(std::string_view s) {
    std::string r = "\"";
    for (char c : s) {
        // char may be signed: without the cast a byte of a UTF-8 sequence, such as 0xC3, would be
        // negative, pass the test below 0x20 and be escaped as a control character.
        const auto o = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            r += '\\';
            r += c;
        } else if (o < 0x20 || o == 0x7F) {
            r += "\\u00";
            r += HEX[o >> 4];
            r += HEX[o & 15];
        } else {
            // The bytes of a longer UTF-8 sequence pass through as they are, so s has to be UTF-8
            // for the result to be valid TOML.
            r += c;
        }
    }
    return r + '"';
}

// s as a TOML basic string of escapes only, one per character: a combining
// mark, alone in its quotes, would sit on the quote.
std::string EnEchappes(std::u16string_view s) {
    std::string r = "\"";
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        // A surrogate pair is one character and takes one escape. D835 DC00 gives 0x10000 + (0x35
        // << 10) + 0 = 0x1D400, written \U0001D400. The ++i within the sum consumes the second
        // half, which the loop would otherwise write again.
        if ((c & 0xFC00) == 0xD800 && i + 1 < s.size() && (s[i + 1] & 0xFC00) == 0xDC00)
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        const int chiffres = c > 0xFFFF ? 8 : 4;
        r.append(c > 0xFFFF ? "\\U" : "\\u");
        // Highest digit first: for U+0301, k runs from 3 to 0 and writes 0, 3, 0, 1.
        for (int k = chiffres - 1; k >= 0; --k) r += HEX[(c >> (4 * k)) & 15];
    }
    return r + '"';
}

// Gives a key as it must stand in a header or in the path of a message. Quotes matter for a name
// with a dot, which TOML would otherwise split into nested tables, and for control symbols: `;`
// gives command.";".
std::string EnCle(std::string_view cle) { return EstCleNue(cle) ? std::string(cle) : EnChaine(cle); }

// A list of the names of valeurs, for messages: "a", "b" or "c".
template <typename T, size_t N>
std::string Choix(const T (&valeurs)[N]) {
    std::string r;
    for (size_t i = 0; i < N; ++i) {
        // The separator goes before its item, so the first has none and the last gets " or ". Two
        // names give "a" or "b", without a comma.
        if (i > 0) r += i + 1 == N ? " or " : ", ";
        r += '"';
        r += valeurs[i].nom;
        r += '"';
    }
    return r;
}

// Tells whether nom, without its backslash, can be a command: one printable ASCII character of
// whatever kind, or a run of ASCII letters. "idx" and ";" pass; "h1" fails on its digit and "é" on
// both tests.
bool EstNomDeCommande(std::u16string_view nom) {
    if (nom.empty()) return false;
    // A control symbol: one printable ASCII code unit that is not a letter
    // (`\;`, `\!`, `\ `, `\\`).
    if (nom.size() == 1 && nom[0] >= u' ' && nom[0] <= u'~') return true;
    for (char16_t c : nom)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
    return true;
}

// Looser than the rule for commands, as the name stands between the braces of \begin{...}: stars,
// digits, spaces and letters outside ASCII pass ("figure*"). A brace, a backslash or a control
// character does not.
bool EstNomDEnvironnement(std::u16string_view nom) {
    if (nom.empty()) return false;
    for (char16_t c : nom)
        if (c == u'{' || c == u'}' || c == u'\\' || c < 0x20) return false;
    return true;
}

// The wording, article included, completes a message that begins with "is ". The default covers
// the date, time and date-time nodes of TOML.
const char* NomDuType(const toml::node& n) {
    switch (n.type()) {
        case toml::node_type::table: return "a table";
        case toml::node_type::array: return "an array";
        case toml::node_type::string: return "a string";
        case toml::node_type::integer: return "an integer";
        case toml::node_type::floating_point: return "a number";
        case toml::node_type::boolean: return "a boolean";
        default: return "a date or time";
    }
}

// The entries of a table in the order of the text (toml++ keeps them by key).
std::vector<std::pair<const toml::key*, const toml::node*>> DansLOrdre(const toml::table& t) {
    // The pointers lead into t, which has to outlive the result. Going through the text in order
    // makes the fault reported the first one met in the file, and gives the rows in the order in
    // which they were written.
    std::vector<std::pair<const toml::key*, const toml::node*>> r;
    for (const auto& [cle, valeur] : t) r.emplace_back(&cle, &valeur);
    // A stable sort keeps the order by key between entries with the same position, as when the
    // nodes carry no position at all.
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) {
        return a.first->source().begin < b.first->source().begin;
    });
    return r;
}

// Checks one table of the document and builds its rows; the first fault
// found sets erreur.
class Lecteur {
public:
    // Both parameters are kept by reference, so they have to outlive the reader. erreur is written
    // by Faute alone and stays as it was when all goes well.
    Lecteur(const std::string& fichier, std::string& erreur) : fichier_(fichier), erreur_(erreur) {}

    // Rows gather here rather than in the caller's vocabulary. After a fault the rows read before
    // it are still in these lists, and LisLignesVocabulaire drops them with the reader.
    std::vector<Vocabulaire::Commande> commandes;
    std::vector<Vocabulaire::Environnement> environnements;

    // Reads the table of all commands, one entry per name. The name is checked before its row, so
    // a bad name is reported ahead of faults among its keys. Returns false at the first fault,
    // with erreur set.
    bool LisCommandes(const toml::node& n) {
        const toml::table* t = n.as_table();
        if (t == nullptr) return Faute(n.source(), "command", std::string("is ") + NomDuType(n) + ", not a table");
        for (const auto& [cle, valeur] : DansLOrdre(*t)) {
            Vocabulaire::Commande c;
            // The path that begins every message about this row, such as command.idx; LisCommande
            // appends the key to it.
            const std::string chemin = "command." + EnCle(cle->str());
            if (!Nom(*cle, chemin, c.nom)) return false;
            if (!EstNomDeCommande(c.nom)) {
                std::string pourquoi = "a command name is ASCII letters only, or one other printable ASCII character";
                // Nom has refused an empty name, so c.nom[0] exists. The hint is for a key written
                // "\\idx"; the lone backslash of `\\` is a valid control symbol and does not come
                // here.
                if (c.nom[0] == u'\\') pourquoi += ", without the backslash";
                return Faute(cle->source(), chemin, pourquoi);
            }
            if (!LisCommande(*valeur, chemin, c)) return false;
            commandes.push_back(std::move(c));
        }
        return true;
    }

    // Works as LisCommandes does, with the rule for environment names and the two keys of
    // LisEnvironnement.
    bool LisEnvironnements(const toml::node& n) {
        const toml::table* t = n.as_table();
        if (t == nullptr)
            return Faute(n.source(), "environment", std::string("is ") + NomDuType(n) + ", not a table");
        for (const auto& [cle, valeur] : DansLOrdre(*t)) {
            Vocabulaire::Environnement e;
            const std::string chemin = "environment." + EnCle(cle->str());
            if (!Nom(*cle, chemin, e.nom)) return false;
            if (!EstNomDEnvironnement(e.nom))
                return Faute(cle->source(), chemin, "an environment name is not empty and has no brace or backslash");
            if (!LisEnvironnement(*valeur, chemin, e)) return false;
            environnements.push_back(std::move(e));
        }
        return true;
    }

    // Returns false so that a caller can report and leave in one statement. Each call replaces
    // erreur, so the caller has to stop at once for the first fault to be the one reported.
    // Example: "voc.toml:3:5: command.idx.more: is an integer, not a string".
    bool Faute(const toml::source_region& s, const std::string& cle, const std::string& quoi) {
        erreur_ = Situe(fichier_, s) + cle + ": " + quoi;
        return false;
    }

private:
    // Turns the key, UTF-8 in toml++, into the UTF-16 of the rows. It also guarantees a name that
    // is not empty, on which LisCommandes relies when it looks at the first character.
    bool Nom(const toml::key& cle, const std::string& chemin, std::u16string& nom) {
        size_t e = 0;
        if (!kvo::DecodeUtf8(cle.str(), nom, &e)) return Faute(cle.source(), chemin, "the name is not UTF-8");
        if (nom.empty()) return Faute(cle.source(), chemin, "the name is empty");
        return true;
    }

    // Fills c from one [command.NAME] table. Each branch leaves its verdict in ok, the helper that
    // failed having already set erreur, and the test at the end of the loop stops there. A key
    // that is absent leaves its field as the row was built, save argumentsFinis, set just below.
    bool LisCommande(const toml::node& n, const std::string& chemin, Vocabulaire::Commande& c) {
        const toml::table* t = n.as_table();
        if (t == nullptr) return Faute(n.source(), chemin, std::string("is ") + NomDuType(n) + ", not a table");
        c.argumentsFinis = true;  // "more" defaults to "none"
        for (const auto& [cle, v] : DansLOrdre(*t)) {
            const std::string_view k = cle->str();
            const std::string ici = chemin + "." + EnCle(k);
            bool ok = true;
            if (k == "args") {
                ok = Arguments(*v, ici, c.arguments);
            } else if (k == "more") {
                // Two fields hold this key: "none" closes the list of arguments, while a word such
                // as "hidden" leaves it open and puts in suivants how the arguments after those of
                // "args" are treated.
                std::string s;
                ok = Chaine(*v, ici, s);
                if (ok && s == "none") {
                    c.argumentsFinis = true;
                } else if (ok) {
                    c.argumentsFinis = false;
                    ok = ArgumentDeNom(*v, ici, s, c.suivants, true);
                }
            } else if (k == "options") {
                // Two words for one boolean: "hidden" stores false and "prose" true. Other words
                // are refused rather than read as one of the two.
                std::string s;
                ok = Chaine(*v, ici, s);
                if (ok && (s == "hidden" || s == "prose"))
                    c.optionsVisibles = s == "prose";
                else if (ok)
                    ok = Faute(v->source(), ici, EnChaine(s) + " is not \"hidden\" or \"prose\"");
            } else if (k == "paragraph") {
                ok = Booleen(*v, ici, c.paragraphe);
            } else if (k == "overlays") {
                ok = Booleen(*v, ici, c.calques);
            } else if (k == "spaced_args") {
                ok = Booleen(*v, ici, c.blancsAvantArguments);
            } else if (k == "style") {
                ok = Style(*v, ici, c.style);
            } else if (k == "declaration") {
                ok = Style(*v, ici, c.declaration);
            } else if (k == "replacement") {
                ok = Texte(*v, ici, c.remplacement);
            } else if (k == "replacement_style") {
                ok = Style(*v, ici, c.styleRemplacement);
            } else if (k == "verbatim") {
                // Sets both the flag and the treatment of the argument. "prose" is not accepted
                // here, unlike in "args".
                std::string s;
                ok = Chaine(*v, ici, s);
                if (ok && (s == "not-prose" || s == "hidden")) {
                    c.verbatim = true;
                    c.argumentVerbatim = s == "hidden" ? Argument::MASQUE : Argument::HORS_PROSE;
                } else if (ok) {
                    ok = Faute(v->source(), ici, EnChaine(s) + " is not \"not-prose\" or \"hidden\"");
                }
            } else if (k == "letter") {
                ok = Booleen(*v, ici, c.lettre);
            } else if (k == "accent") {
                // When Texte fails, the && stops there and keeps its message. An empty string
                // passes Texte but is refused here; Faute returns false, which makes ok false.
                ok = Texte(*v, ici, c.accent) &&
                     (!c.accent.empty() || Faute(v->source(), ici, "is empty (the combining mark of the accent)"));
            } else if (k == "compose") {
                ok = Compositions(*v, ici, c.compositions);
            } else {
                // This list is plain text for the message: a key added to the branches above has
                // to be added here too. The path given is that of the row, as the message itself
                // names the key.
                ok = Inconnue(*cle, chemin,
                              "args, more, options, spaced_args, overlays, paragraph, style, declaration, replacement, "
                              "replacement_style, verbatim, letter, accent, compose");
            }
            if (!ok) return false;
        }
        return true;
    }

    // Fills e from one [environment.NAME] table, with the same handling of ok as LisCommande.
    bool LisEnvironnement(const toml::node& n, const std::string& chemin, Vocabulaire::Environnement& e) {
        const toml::table* t = n.as_table();
        if (t == nullptr) return Faute(n.source(), chemin, std::string("is ") + NomDuType(n) + ", not a table");
        for (const auto& [cle, v] : DansLOrdre(*t)) {
            const std::string_view k = cle->str();
            const std::string ici = chemin + "." + EnCle(k);
            bool ok = true;
            if (k == "hidden") {
                ok = Booleen(*v, ici, e.masque);
            } else if (k == "hidden_args") {
                // toml++ gives null for a node of another type, so 2.0 or "2" is refused, not
                // converted. The range is checked on the signed 64-bit value before the cast to
                // unsigned, which would turn -1 into a huge count.
                const toml::value<int64_t>* i = v->as_integer();
                if (i == nullptr)
                    ok = Faute(v->source(), ici, std::string("is ") + NomDuType(*v) + ", not an integer");
                else if (i->get() < 0 || i->get() > MAX_ARGUMENTS_ENVIRONNEMENT)
                    ok = Faute(v->source(), ici, std::to_string(i->get()) + " is not between 0 and 9");
                else
                    e.argumentsMasques = static_cast<unsigned>(i->get());
            } else {
                ok = Inconnue(*cle, chemin, "hidden, hidden_args");
            }
            if (!ok) return false;
        }
        return true;
    }

    // Places the fault at the key rather than at its value, since the key is what is wrong.
    bool Inconnue(const toml::key& cle, const std::string& chemin, const char* connues) {
        return Faute(cle.source(), chemin, "unknown key " + EnChaine(cle.str()) + " (known: " + connues + ")");
    }

    // Copies the string out of the node; s is left untouched when the node is of another type.
    bool Chaine(const toml::node& v, const std::string& ici, std::string& s) {
        const toml::value<std::string>* c = v.as_string();
        if (c == nullptr) return Faute(v.source(), ici, std::string("is ") + NomDuType(v) + ", not a string");
        s = c->get();
        return true;
    }

    // A string of UTF-8 with no control character, as UTF-16.
    bool Texte(const toml::node& v, const std::string& ici, std::u16string& texte) {
        std::string s;
        size_t e = 0;
        if (!Chaine(v, ici, s)) return false;
        if (!kvo::DecodeUtf8(s, texte, &e)) return Faute(v.source(), ici, "is not UTF-8");
        // Tabs and line breaks, which TOML can bring in through escapes or multi-line strings, are
        // refused too. An empty string passes; "accent" makes its own check for that.
        if (std::any_of(texte.begin(), texte.end(), [](char16_t u) { return u < 0x20; }))
            return Faute(v.source(), ici, "holds a control character");
        return true;
    }

    // Pairs separated by spaces, each a base letter and the letter it makes
    // with the accent, one code unit each: "aá eé".
    bool Compositions(const toml::node& v, const std::string& ici, std::u16string& paires) {
        // The result is the pairs end to end without the spaces: "aá eé" becomes "aáeé", with each
        // base letter at an even index and the letter it makes right after. EcrisVocabulaire
        // relies on this layout.
        std::u16string texte;
        if (!Texte(v, ici, texte)) return false;
        paires.clear();
        for (size_t i = 0; i < texte.size();) {
            if (texte[i] == u' ') {
                ++i;
                continue;
            }
            // For the last pair find gives npos, which min brings back to the end of the text.
            const size_t f = std::min(texte.find(u' ', i), texte.size());
            // True for either half of a surrogate pair (D800 to DFFF). One character above U+FFFF
            // takes two code units and would otherwise pass for a base letter and its result. The
            // length is tested first, so texte[i + 1] exists when it is read. An á written as a
            // letter and a combining mark makes three units with its base and is refused.
            const auto substitut = [](char16_t u) { return (u & 0xF800) == 0xD800; };
            if (f - i != 2 || substitut(texte[i]) || substitut(texte[i + 1]))
                return Faute(v.source(), ici,
                             EnChaine(kvo::EncodeUtf8(texte.substr(i, f - i))) +
                                 " is not a base letter then the letter it makes, one UTF-16 code unit each");
            paires.append(texte, i, 2);
            i = f;
        }
        return true;
    }

    // Takes a TOML boolean alone: 1 and "true" are faults.
    bool Booleen(const toml::node& v, const std::string& ici, bool& b) {
        const toml::value<bool>* c = v.as_boolean();
        if (c == nullptr) return Faute(v.source(), ici, std::string("is ") + NomDuType(v) + ", not true or false");
        b = c->get();
        return true;
    }

    // Looks s up in ARGUMENTS, and leaves a unchanged when it is not there. avecNone affects the
    // message only: the caller that accepts "none" has dealt with it before the call.
    bool ArgumentDeNom(const toml::node& v, const std::string& ici, const std::string& s, Argument& a,
                       bool avecNone) {
        for (const NomArgument& n : ARGUMENTS)
            if (s == n.nom) {
                a = n.valeur;
                return true;
            }
        return Faute(v.source(), ici,
                     EnChaine(s) + " is not " + (avecNone ? "\"none\", " : "") + Choix(ARGUMENTS));
    }

    // The place in the array is the place of the argument after the command. An empty array is
    // valid and gives no argument. Items are named from 0 in messages: the second is
    // command.idx.args[1].
    bool Arguments(const toml::node& v, const std::string& ici, std::vector<Argument>& arguments) {
        const toml::array* liste = v.as_array();
        if (liste == nullptr)
            return Faute(v.source(), ici, std::string("is ") + NomDuType(v) + ", not an array such as [\"prose\"]");
        arguments.clear();
        for (size_t i = 0; i < liste->size(); ++i) {
            const toml::node& el = *liste->get(i);
            const std::string ou = ici + "[" + std::to_string(i) + "]";
            std::string s;
            Argument a = Argument::PROSE;
            if (!Chaine(el, ou, s) || !ArgumentDeNom(el, ou, s, a, false)) return false;
            arguments.push_back(a);
        }
        return true;
    }

    // Adds its bit to style and does not clear it, so that Style can call it once per item of a
    // list.
    bool UnStyle(const toml::node& v, const std::string& ici, unsigned& style) {
        std::string s;
        if (!Chaine(v, ici, s)) return false;
        for (const NomStyle& n : STYLES)
            if (s == n.nom) {
                style |= n.bit;
                return true;
            }
        return Faute(v.source(), ici, EnChaine(s) + " is not " + Choix(STYLES));
    }

    // A style, or a list of styles whose bits add up.
    bool Style(const toml::node& v, const std::string& ici, unsigned& style) {
        // Cleared here because UnStyle adds bits. An empty list therefore gives 0, and a style
        // named twice counts once.
        style = 0;
        const toml::array* liste = v.as_array();
        if (liste == nullptr) return UnStyle(v, ici, style);
        for (size_t i = 0; i < liste->size(); ++i)
            if (!UnStyle(*liste->get(i), ici + "[" + std::to_string(i) + "]", style)) return false;
        return true;
    }

    const std::string& fichier_;
    std::string& erreur_;
};

// Writes a style in a form that Lecteur::Style reads back: nothing for 0, a plain string for one
// name (style = "bold"), an array for several (style = ["italic", "bold"]).
void EcrisStyle(std::ostream& flux, const char* cle, unsigned style) {
    if (style == 0) return;
    std::vector<const char*> noms;
    for (const NomStyle& n : STYLES)
        if (style & n.bit) noms.push_back(n.nom);
    flux << cle << " = ";
    if (noms.size() == 1) {
        flux << '"' << noms[0] << "\"\n";
        return;
    }
    flux << '[';
    for (size_t i = 0; i < noms.size(); ++i) flux << (i ? ", \"" : "\"") << noms[i] << '"';
    flux << "]\n";
}

}  // namespace

std::string Situe(const std::string& nomFichier, const toml::source_region& source) {
    if (source.begin.line == 0) return nomFichier + ": ";
    return nomFichier + ":" + std::to_string(source.begin.line) + ":" + std::to_string(source.begin.column) + ": ";
}

// Adds the rows of an already parsed document to vocabulaire. It looks at the two tables "command"
// and "environment" and ignores other keys of racine, which LisVocabulaire refuses before it calls
// this. Either table may be absent.
bool LisLignesVocabulaire(const toml::table& racine, const std::string& nomFichier, Vocabulaire& vocabulaire,
                          std::string& erreur) {
    try {
        Lecteur lecteur(nomFichier, erreur);
        if (const toml::node* n = racine.get("command"); n != nullptr && !lecteur.LisCommandes(*n)) return false;
        if (const toml::node* n = racine.get("environment"); n != nullptr && !lecteur.LisEnvironnements(*n))
            return false;
        // Reached once both tables have been read without a fault, so a bad row leaves vocabulaire
        // as it was. The rows are moved, since the reader ends with this block.
        for (Vocabulaire::Commande& c : lecteur.commandes) vocabulaire.Ajoute(std::move(c));
        for (Vocabulaire::Environnement& e : lecteur.environnements) vocabulaire.Ajoute(std::move(e));
        return true;
    } catch (const std::exception& e) {
        // Turns an exception, such as a failed allocation, into the same false and message as a
        // fault in the text.
        erreur = nomFichier + ": " + e.what();
        return false;
    }
}

// Parses the text, refuses foreign keys at the root, then hands the tables to
// LisLignesVocabulaire. The parameter toml does not hide the namespace: a name before :: is looked
// up without regard to variables.
bool LisVocabulaire(std::string_view toml, const std::string& nomFichier, Vocabulaire& vocabulaire,
                    std::string& erreur) {
    try {
#if TOML_EXCEPTIONS
        // Declared outside the inner try so that it is still there for the reading below. The
        // inner catch takes the parse error first, as the outer one knows nothing of its position
        // in the text.
        toml::table racine;
        try {
            racine = toml::parse(toml, nomFichier);
        } catch (const toml::parse_error& e) {
            erreur = Situe(nomFichier, e.source()) + std::string(e.description());
            return false;
        }
#else
        // Built without exceptions, toml++ returns a result that holds either the table or the
        // error. racine refers into document, which has to live to the end of the reading.
        toml::parse_result document = toml::parse(toml, nomFichier);
        if (!document) {
            const toml::parse_error& e = document.error();
            erreur = Situe(nomFichier, e.source()) + std::string(e.description());
            return false;
        }
        const toml::table& racine = document.table();
#endif
        // Serves here for its Faute alone; LisLignesVocabulaire builds its own reader for the
        // rows.
        Lecteur lecteur(nomFichier, erreur);
        for (const auto& [cle, valeur] : DansLOrdre(racine))
            if (cle->str() != "command" && cle->str() != "environment")
                return lecteur.Faute(cle->source(), EnCle(cle->str()),
                                     "unknown key (a vocabulary has only [command.NAME] and [environment.NAME] tables)");
        return LisLignesVocabulaire(racine, nomFichier, vocabulaire, erreur);
    } catch (const std::exception& e) {
        erreur = nomFichier + ": " + e.what();
        return false;
    }
}

// Writes the rows as TOML that LisVocabulaire can read, commands first, then environments. Fields
// that are false, zero or empty are left out, so the text stays short and relies on the reader's
// defaults.
void EcrisVocabulaire(const Vocabulaire& vocabulaire, std::ostream& flux) {
    bool premier = true;
    for (const Vocabulaire::Commande& c : vocabulaire.Commandes()) {
        // A blank line goes before each header but the first. premier is shared by both loops, so
        // the first environment is set apart from the last command.
        flux << (premier ? "" : "\n") << "[command." << EnCle(kvo::EncodeUtf8(c.nom)) << "]\n";
        premier = false;
        if (!c.arguments.empty()) {
            flux << "args = [";
            for (size_t i = 0; i < c.arguments.size(); ++i) flux << (i ? ", \"" : "\"") << NomDe(c.arguments[i]) << '"';
            flux << "]\n";
        }
        // A closed list needs no line, because LisCommande takes a missing "more" as "none".
        if (!c.argumentsFinis) flux << "more = \"" << NomDe(c.suivants) << "\"\n";
        if (c.optionsVisibles) flux << "options = \"prose\"\n";
        if (c.blancsAvantArguments) flux << "spaced_args = true\n";
        if (c.paragraphe) flux << "paragraph = true\n";
        if (c.calques) flux << "overlays = true\n";
        EcrisStyle(flux, "style", c.style);
        EcrisStyle(flux, "declaration", c.declaration);
        if (!c.remplacement.empty()) flux << "replacement = " << EnChaine(kvo::EncodeUtf8(c.remplacement)) << '\n';
        EcrisStyle(flux, "replacement_style", c.styleRemplacement);
        if (c.verbatim)
            flux << "verbatim = \"" << (c.argumentVerbatim == Argument::MASQUE ? "hidden" : "not-prose") << "\"\n";
        if (c.lettre) flux << "letter = true\n";
        if (!c.accent.empty()) flux << "accent = " << EnEchappes(c.accent) << '\n';
        if (!c.compositions.empty()) {
            // Undoes what Compositions does: "aáeé" is cut every two units and joined with spaces
            // into "aá eé". The test on i + 1 ensures that both units of a pair exist.
            std::u16string paires;
            for (size_t i = 0; i + 1 < c.compositions.size(); i += 2)
                paires.append(i ? u" " : u"").append(c.compositions, i, 2);
            flux << "compose = " << EnChaine(kvo::EncodeUtf8(paires)) << '\n';
        }
    }
    for (const Vocabulaire::Environnement& e : vocabulaire.Environnements()) {
        flux << (premier ? "" : "\n") << "[environment." << EnCle(kvo::EncodeUtf8(e.nom)) << "]\n";
        premier = false;
        if (e.masque) flux << "hidden = true\n";
        // 0 is not written: it hides no argument.
        if (e.argumentsMasques != 0) flux << "hidden_args = " << e.argumentsMasques << '\n';
    }
}

}  // namespace outils
