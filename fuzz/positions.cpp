// The mapping of `check` against a plain reference.
#include "positions.h"

#include <algorithm>
#include <vector>

#include "analyser/analyseur.h"
#include "host/utf.h"
#include "outils/verification/notes.h"
#include "outils/verification/paragraphes.h"
#include "outils/verification/positions.h"
#include "verification.h"

namespace verification {
namespace {

// The code unit of code point point, walking from the start.
size_t UniteReference(std::u16string_view s, size_t point) {
    size_t u = 0;
    // A surrogate pair is one code point but two code units. Stopping at the end of s makes every
    // point past the end give s.size().
    for (size_t p = 0; p < point && u < s.size(); ++p) u += kvo::EstPaire(s, u) ? 2 : 1;
    return u;
}

// Line and column of offset, counted from the start of the source.
LigneColonne PositionReference(std::u16string_view s, size_t offset) {
    // Offsets past the end count as the end: source.size() + 1 gives the same position as
    // source.size().
    offset = std::min(offset, s.size());
    LigneColonne lc;
    for (size_t i = 0; i < offset;) {
        if (s[i] == u'\n') {
            ++lc.ligne;
            lc.colonne = 1;
            ++i;
        } else {
            ++lc.colonne;
            // The column counts code points. An offset inside a pair has the whole pair counted,
            // since i jumps over it: with a pair at 0, offset 1 gives the same column as offset 2.
            i += kvo::EstPaire(s, i) ? 2 : 1;
        }
    }
    return lc;
}

std::string Position(const char* quoi, size_t offset, LigneColonne lc, LigneColonne attendue) {
    return std::string(quoi) + " " + std::to_string(offset) + ": " + std::to_string(lc.ligne) + ":" +
           std::to_string(lc.colonne) + " instead of " + std::to_string(attendue.ligne) + ":" +
           std::to_string(attendue.colonne);
}

// Low byte first: 0x34 0x12 gives 0x1234. The caller makes sure that i + 1 is inside octets. Going
// through unsigned char keeps bytes from 0x80 up from being sign-extended.
size_t Nombre16(std::string_view octets, size_t i) {
    return static_cast<unsigned char>(octets[i]) | static_cast<size_t>(static_cast<unsigned char>(octets[i + 1])) << 8;
}

}  // namespace

std::string VerifiePositions(std::u16string_view source, std::string_view constatations) {
    ChaineTemplateAvecAttributs<ChaineN> filtre{ChaineN(source)};
    AnalyseurLatex::Filtrer(filtre);
    // As check cuts them: each note's text apart from its sentence.
    const std::vector<Note> notes = TrouveNotes(source);
    std::vector<Paragraphe> paragraphes = DecoupeEnParagraphes(source, filtre, DevantLesNotes(notes));
    SorsLesNotes(notes, filtre.Vue(), paragraphes);
    const Positions positions(source);
    const auto verifie = [&](const char* quoi, size_t offset) {
        const LigneColonne lc = positions.Donne(offset), attendue = PositionReference(source, offset);
        return lc == attendue ? std::string() : Position(quoi, offset, lc, attendue);
    };
    // The modulo gives 0 to size + 1, so the end and one past it are tried too, and an empty
    // source never divides by zero.
    for (size_t i = 0; i + 1 < constatations.size(); i += 2)
        if (std::string d = verifie("source offset", Nombre16(constatations, i) % (source.size() + 2)); !d.empty())
            return d;
    // Without a paragraph, the modulo that picks one below would divide by zero.
    if (paragraphes.empty()) return {};
    for (size_t i = 0; i + 3 < constatations.size(); i += 4) {
        // Findings go round the paragraphs: with three of them, the fourth finding (i = 12) is
        // back on the first.
        const Paragraphe& p = paragraphes[i / 4 % paragraphes.size()];
        const PointsEnUnites unites(p.prose);
        const size_t modulo = p.prose.size() + 2;
        // The two ends are drawn independently, so debut may lie after fin.
        const size_t debut = unites.Donne(Nombre16(constatations, i) % modulo);
        const size_t fin = unites.Donne(Nombre16(constatations, i + 2) % modulo);
        if (debut != UniteReference(p.prose, Nombre16(constatations, i) % modulo) ||
            fin != UniteReference(p.prose, Nombre16(constatations, i + 2) % modulo))
            return "code points to code units differ from the walk from the start of the paragraph";
        Etendue e;
        // A range that is refused here is skipped, not counted as a failure.
        if (!RameneALaSource(p, debut, fin, e)) continue;
        if (e.debut > e.fin || e.fin > source.size()) return "a finding mapped outside the source";
        for (const size_t offset : {e.debut, e.fin})
            if (std::string d = verifie("finding at", offset); !d.empty()) return d;
    }
    return {};
}

std::string VerifiePositionsEntree(const uint8_t* octets, size_t taille) {
    // The count is cut to the bytes that are there: a first byte of 3 asks for 12, but with taille
    // 9 only 8 are taken, two findings and an empty source. With taille 0, octets is not read.
    const size_t n = taille ? std::min<size_t>(octets[0] * 4, taille - 1) : 0;
    const std::string_view constatations(reinterpret_cast<const char*>(octets) + (taille ? 1 : 0), n);
    const size_t texte = (taille ? 1 : 0) + n;
    return VerifiePositions(DecodeUnites(octets + texte, taille - texte), constatations);
}

}  // namespace verification
