// The language of a document, from its babel or polyglossia declaration.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace verification {

// The checkers' code of a babel or polyglossia language name (french: fr,
// british: en_GB); empty for a name not known.
std::string Code(std::string_view nom);

// "fr", "en_US"…, from the main language of \usepackage[…]{babel} (the last
// language option, or main=) or \setdefaultlanguage / \setmainlanguage;
// empty when the document declares none that is known.
std::string DetecteLangue(const std::string& source);

// The Debian package of the Hunspell dictionary of a language code
// (de_DE: hunspell-de-de, es_ES: hunspell-es).
std::string PaquetDebian(const std::string& langue);

// The Hunspell dictionaries to try for a language code, in order.
std::vector<std::string> DictionnairesPour(const std::string& langue);

}  // namespace verification
