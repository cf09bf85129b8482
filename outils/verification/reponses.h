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

// Checks every paragraph on equipe, the findings named verificateur; the
// paragraphs not checked, and why the team stopped, go to incidents.
std::vector<Constatation> VerifieSurEquipe(Equipe& equipe, const std::vector<Paragraphe>& paragraphes,
                                           const char* verificateur, Decompte decompte, Incidents& incidents);

}  // namespace verification
