// The delimited regions: environments and maths that hold no prose, inline maths, comments.
//
// Every opening is a fixed string tried at a position; the region ends at the
// first closing that does not follow a backslash. No opening of a table is a
// prefix of another (each environment opening ends with its brace), so at most
// one row of a table can match at a position.
#include "analyser/analyseur.h"

namespace {

// The flags, as the rows spell them.
constexpr uint32_t REGION_PARAGRAPHE = Analyseur::REGION_PARAGRAPHE;
constexpr uint32_t REGION_MASQUEE = Analyseur::REGION_MASQUEE;
constexpr uint32_t REGION_HORS_PROSE = Analyseur::REGION_HORS_PROSE;

// After \begin: masked whole, leaving a paragraph break in their place; the
// contents of \begin{math} alone stay visible, marked as not prose.
const Analyseur::Balise ENVIRONNEMENTS[] = {
    {ChaineN(u"\\begin{equation}"),    ChaineN(u"\\end{equation}"),    REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{equation*}"),   ChaineN(u"\\end{equation*}"),   REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{align}"),       ChaineN(u"\\end{align}"),       REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{align*}"),      ChaineN(u"\\end{align*}"),      REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{alignat}"),     ChaineN(u"\\end{alignat}"),     REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{alignat*}"),    ChaineN(u"\\end{alignat*}"),    REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{gather}"),      ChaineN(u"\\end{gather}"),      REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{gather*}"),     ChaineN(u"\\end{gather*}"),     REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{eqnarray}"),    ChaineN(u"\\end{eqnarray}"),    REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{eqnarray*}"),   ChaineN(u"\\end{eqnarray*}"),   REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{multline}"),    ChaineN(u"\\end{multline}"),    REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{multline*}"),   ChaineN(u"\\end{multline*}"),   REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{flalign}"),     ChaineN(u"\\end{flalign}"),     REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{flalign*}"),    ChaineN(u"\\end{flalign*}"),    REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{cases}"),       ChaineN(u"\\end{cases}"),       REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{cases*}"),      ChaineN(u"\\end{cases*}"),      REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{dcases}"),      ChaineN(u"\\end{dcases}"),      REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{dcases*}"),     ChaineN(u"\\end{dcases*}"),     REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{program}"),     ChaineN(u"\\end{program}"),     REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{algorithm}"),   ChaineN(u"\\end{algorithm}"),   REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{algorithmic}"), ChaineN(u"\\end{algorithmic}"), REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{lstlisting}"),  ChaineN(u"\\end{lstlisting}"),  REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{picture}"),     ChaineN(u"\\end{picture}"),     REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{tikzpicture}"), ChaineN(u"\\end{tikzpicture}"), REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{displaymath}"), ChaineN(u"\\end{displaymath}"), REGION_PARAGRAPHE | REGION_MASQUEE},
    {ChaineN(u"\\begin{math}"),        ChaineN(u"\\end{math}"),        REGION_HORS_PROSE},
};

}  // namespace

constinit const std::span<const Analyseur::Balise> Analyseur::BALISES_ENVIRONNEMENTS = ENVIRONNEMENTS;

// Displayed maths is masked whole, without a break; \( ... \) is inline maths.
const Analyseur::Balise Analyseur::BALISES_MATHS[2] = {
    {ChaineN(u"\\["), ChaineN(u"\\]"), REGION_MASQUEE},
    {ChaineN(u"\\("), ChaineN(u"\\)"), REGION_HORS_PROSE},
};

// A comment runs to the end of its line; the line feed itself stays.
const Analyseur::Balise Analyseur::BALISE_COMMENTAIRE = {ChaineN(u"%"), ChaineN(u"\n"),
                                                                   REGION_MASQUEE | REGION_FERMANT_VISIBLE};

// Inline maths between dollars: only the two dollars are masked.
const Analyseur::Balise Analyseur::BALISE_DOLLAR = {ChaineN(u"$"), ChaineN(u"$"), REGION_HORS_PROSE};
