// Where the output goes: standard output, or a file written atomically.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace outils {

// Writing to a file goes to a temporary file in the same folder, renamed
// over the target only by Termine: a run that fails leaves no partial file.
class Destination {
public:
    Destination() = default;
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    ~Destination();

    // chemin empty or "-": standard output.
    bool Ouvre(const std::string& chemin, std::string& erreur);
    bool Ecris(std::string_view octets, std::string& erreur);
    // Flushes, and for a file syncs, closes and renames it over its target.
    bool Termine(std::string& erreur);
    // Drops what was written to a file (nothing for standard output).
    void Abandonne();

private:
    std::string Erreur() const;

    std::FILE* flux_ = nullptr;
    std::string chemin_;      // the target; empty for standard output
    std::string temporaire_;  // the file being written
};

}  // namespace outils
