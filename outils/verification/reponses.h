// The checkers that run in workers (Grammalecte, Harper): one paragraph a
// request, {"text": PARAGRAPH}, and its findings in the answer:
// {"findings": [{"start", "end", "rule", "message", "suggestions", "word"?}]}.
#pragma once

#include <vector>

#include "constatations.h"
#include "travailleurs.h"

namespace verification {

// How the workers count offsets within the paragraph.
enum class Decompte { POINTS_DE_CODE, UNITES_UTF16 };

// What a list item is sent with. BLANC_APRES_ITEM: a blank after it when it
// ends on a blank and a mark typed next to each other (" ," at an item's
// end), as the next item gave it when a list was one run of text, for the
// rules that look for a blank after the mark; a finding on that blank alone
// is dropped.
enum class FinDItem { TELLE_QUELLE, BLANC_APRES_ITEM };

// Checks every paragraph on equipe, the findings named verificateur; the
// paragraphs not checked, and why the team stopped, go to incidents.
std::vector<Constatation> VerifieSurEquipe(Equipe& equipe, const std::vector<Paragraphe>& paragraphes,
                                           const char* verificateur, Decompte decompte, Incidents& incidents,
                                           FinDItem finDItem = FinDItem::TELLE_QUELLE);

}  // namespace verification
