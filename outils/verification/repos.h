// A checker whose workers are stopped once unused for a while and started
// again when next asked: the language server's Harper, whose worker holds
// some 400 MB that an editing session seldom needs after the first check.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "constatations.h"

namespace verification {

using CreationVerificateur = std::function<std::unique_ptr<Verificateur>()>;

// cree() at once (its ErreurVerificateur goes out of here); the checker it
// made is destroyed after repos without a call to Verifie or Suggere, and
// made again by the next one, which then throws what cree() throws. A
// thread waits for the deadline without waking before it.
std::unique_ptr<Verificateur> MetsAuRepos(CreationVerificateur cree, std::chrono::milliseconds repos);

}  // namespace verification
