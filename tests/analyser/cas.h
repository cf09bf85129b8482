// Helpers for expected views; the tables of filter cases are the examples of
// tests/exemples/*.txt.
#pragma once

#include <string>

// n mask code units, as the view shows them.
inline std::string Masques(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += "▪";
    return s;
}
