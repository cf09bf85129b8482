// The language of a document, from its babel or polyglossia declaration.
#pragma once

#include <string>
#include <vector>

namespace verification {

// "fr", "en_US"…, from the main language of \usepackage[…]{babel} (the last
// language option, or main=) or \setdefaultlanguage / \setmainlanguage;
// empty when the document declares none that is known.
std::string DetecteLangue(const std::string& source);

// The Hunspell dictionaries to try for a language code, in order.
std::vector<std::string> DictionnairesPour(const std::string& langue);

}  // namespace verification
