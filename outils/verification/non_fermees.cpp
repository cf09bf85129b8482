// Findings for the openings left open at the end of a file.
#include "non_fermees.h"

#include <algorithm>
#include <string>

#include "host/utf.h"

namespace verification {

namespace {

// The lines from the one at pos to the last, a final line feed ending the
// last line rather than opening another.
size_t LignesJusquALaFin(std::u16string_view source, size_t pos) {
    size_t n = 1 + static_cast<size_t>(std::count(source.begin() + static_cast<std::ptrdiff_t>(pos), source.end(), u'\n'));
    if (n > 1 && source.back() == u'\n') --n;
    return n;
}

Constatation NonFermee(std::u16string_view source, const AnalyseurLatex::Ouverture& o) {
    Constatation c;
    c.verificateur = "filtre-latex";
    c.regle = "unclosed";
    const size_t lignes = LignesJusquALaFin(source, o.position);
    std::string nb = "(";
    nb.append(std::to_string(lignes)).append(lignes == 1 ? " line)" : " lines)");
    c.message.push_back('`');
    c.message.append(kvo::EncodeUtf8(source.substr(o.position, o.longueur))).append("` opened here is never closed: ");
    if (o.masque) c.message.append("the rest of the file ").append(nb).append(" is not checked");
    else c.message.append("it runs to the end of the file ").append(nb);
    c.source = {o.position, o.position + o.longueur};
    return c;
}

}  // namespace

void AjouteNonFermees(std::u16string_view source, const std::vector<AnalyseurLatex::Ouverture>& ouvertures,
                      std::vector<Constatation>& constatations) {
    for (const AnalyseurLatex::Ouverture& o : ouvertures) {
        const auto apres = std::upper_bound(constatations.begin(), constatations.end(), o.position,
                                            [](size_t p, const Constatation& c) { return p < c.source.debut; });
        constatations.insert(apres, NonFermee(source, o));
    }
}

}  // namespace verification
