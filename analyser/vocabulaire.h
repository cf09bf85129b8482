// Vocabulaire: commands and environments a caller adds to the built-in tables.
//
// AnalyseurLatex::Filtrer(texte, vocabulaire) looks a name up in the
// vocabulary before the built-in tables, so a row can also change what a
// built-in name does. A vocabulary is read-only while a text is filtered
// with it; one vocabulary may serve any number of calls at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export.h"

class FILTRE_LATEX_API Vocabulaire {
public:
    // What a brace argument of a command shows.
    enum class Argument : uint8_t {
        PROSE,       // visible, with the row's style
        HORS_PROSE,  // visible, marked STYLE_HORS_PROSE: keys, units, code
        MASQUE,      // hidden: labels, URLs, file names, lengths
    };

    struct Commande {
        // Without the backslash; `\nom*` finds the same row. A name of one
        // code unit that is not a letter is a control symbol (`\;`): it
        // takes no argument, and its replacement, if any, is written over it.
        std::u16string nom;
        // The brace arguments, in order. Past the list, every further brace
        // group that follows directly is an argument of the kind suivants,
        // as with the built-in rows, unless argumentsFinis: then the groups
        // that follow are ordinary groups of the text.
        std::vector<Argument> arguments;
        Argument suivants = Argument::PROSE;
        bool argumentsFinis = false;
        // Its listed arguments (brace or bracket) may stand after blanks, as
        // TeX reads them: spaces, tabs, comments and one line end, not a blank
        // line (`\presetkeys [PAS] {x}` then `{…}` on the next line). Further
        // groups, past the list, must still follow directly.
        bool blancsAvantArguments = false;
        bool optionsVisibles = false;  // arguments in brackets are prose, not hidden
        bool calques = false;          // beamer overlays `<…>` among its arguments are hidden
        bool paragraphe = false;       // the masked name ends in a paragraph break, as a heading's
        unsigned style = 0;            // STYLE_… of its PROSE arguments
        unsigned declaration = 0;      // STYLE_… from after the name to the end of the group, with no brace argument
        // Written over the end of the command's masked span when nothing of
        // it stays visible, if it fits there, with the style styleRemplacement:
        // a replacement (`\LaTeX` → "LaTeX") or a placeholder that keeps the
        // sentence whole (`\cref{fig:x}` → a neutral word, STYLE_HORS_PROSE).
        // A command with no argument (argumentsFinis, empty list) writes it
        // over its name, and leaves the spaces after the name as they are.
        std::u16string remplacement;
        unsigned styleRemplacement = 0;
        // Like `\verb|…|`: after its options and its arguments, one more
        // argument delimited by the code unit that follows (or by braces,
        // balanced), read as no markup at all, shown as argumentVerbatim
        // (HORS_PROSE or MASQUE). Without its closing delimiter on the same
        // line, it runs to the end of that line.
        bool verbatim = false;
        Argument argumentVerbatim = Argument::MASQUE;
        // A letter of a word (`\o`, `\ss`, `\AA`): its replacement is written
        // over its name, and the spaces after the name are masked, as LaTeX
        // drops them (`\AA ngstr\"om` is one word). Inside inline maths
        // whose closing is found, a letter that is also a built-in symbol is
        // that symbol (`$\O$` is the empty set); a name that goes on with `_`
        // or `@` is code (`\l_tmpa_int`): the row gives way to the built-in
        // tables.
        bool lettre = false;
        // An accent command (`\'`, `\v`) when not empty: the combining mark or
        // marks it puts on the one base letter that follows, bare (`\'a`,
        // `\' a`, `\v c`), braced (`\'{a}`), or a letter row (`\"\i`,
        // `\'{\o}`; a dotless i or j takes its dot back under the accent).
        // The whole form is masked, and written over its end: the precomposed
        // letter that compositions gives, else the base and the mark when the
        // span holds both, else the base alone, marked STYLE_HORS_PROSE. With
        // no base letter the row gives way to the built-in tables (`\^{}`).
        // The other fields do not apply to an accent.
        std::u16string accent;
        // Pairs of code units: a base letter, then the letter it makes with accent.
        std::u16string compositions;
    };

    struct Environnement {
        std::u16string nom;  // as in `\begin{nom}`, star included
        // Hidden whole, from `\begin{nom}` to `\end{nom}` (verbatim, code,
        // drawings), leaving a paragraph break; or its text kept as prose,
        // with the first argumentsMasques brace arguments after
        // `\begin{nom}` hidden, and any options (`\begin{tabular}{lcr}`).
        bool masque = false;
        unsigned argumentsMasques = 0;
    };

    Vocabulaire();
    ~Vocabulaire();
    Vocabulaire(const Vocabulaire&);
    Vocabulaire& operator=(const Vocabulaire&);
    Vocabulaire(Vocabulaire&&) noexcept;
    Vocabulaire& operator=(Vocabulaire&&) noexcept;

    // A row whose name the vocabulary already holds replaces it. An empty
    // name is ignored.
    void Ajoute(Commande commande);
    void Ajoute(Environnement environnement);
    // The rows in force, one per name, in the order their names came first.
    const std::vector<Commande>& Commandes() const;
    const std::vector<Environnement>& Environnements() const;
    const Commande* TrouveCommande(std::u16string_view nom) const;
    const Environnement* TrouveEnvironnement(std::u16string_view nom) const;

    // The built-in command table written as rows: filtering with it gives
    // exactly what Filtrer gives with no vocabulary.
    static Vocabulaire Integre();
    // Whether the built-in tables know the command named nom (without the
    // backslash): a row of the command table or a symbol.
    static bool EstIntegre(std::u16string_view nom);

    struct Index;  // what the scanner looks names up in
    const Index& DonneIndex() const { return *index_; }

private:
    std::unique_ptr<Index> index_;
};
