// ChaineN: a string of UTF-16 code units with value semantics, and its searches.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#ifdef KVO_INJECTION_DEFAILLANCES
#include "defaillances.h"
#define KVO_OPERATION() ::kvo::defaillances::Compte()
#define KVO_ECRITURE(position, unites) ::kvo::defaillances::NoteEcriture(position, unites)
#define KVO_ATTRIBUT(position, longueur, bits) ::kvo::defaillances::NoteAttribut(position, longueur, bits)
#else
#define KVO_OPERATION() ((void)0)
#define KVO_ECRITURE(position, unites) ((void)0)
#define KVO_ATTRIBUT(position, longueur, bits) ((void)0)
#endif

namespace kvo {

class ChaineN {
public:
    // Comparison mode of the searches. Only the zero value exists: exact,
    // case-sensitive comparison of code units.
    enum Malgray : unsigned { MALGRAY_EXACT = 0 };

    // An occurrence found by a search.
    struct Plage {
        size_t position = 0;
        size_t longueur = 0;
    };

    ChaineN() = default;
    // The code units of a NUL-terminated text. Where wchar_t is 32 bits, a
    // character above U+FFFF becomes a surrogate pair and a value above
    // U+10FFFF (not a character) becomes U+FFFD. The flag is unused.
    ChaineN(const wchar_t* texte, bool drapeau);
    explicit ChaineN(const char16_t* texte) : unites_(texte) {}
    explicit ChaineN(std::u16string unites) : unites_(std::move(unites)) {}
    explicit ChaineN(std::u16string_view unites) : unites_(unites) {}

    size_t Longueur() const { return unites_.size(); }
    ChaineN SousChaine(size_t pos, size_t len) const;
    // The same code units as SousChaine, seen in place: nothing is copied. The
    // view holds until the next edit of the string.
    std::u16string_view SousVue(size_t pos, size_t len) const {
        KVO_OPERATION();
        if (pos >= unites_.size()) return {};
        return std::u16string_view(unites_).substr(pos, len);
    }

    bool operator==(const ChaineN& autre) const { return unites_ == autre.unites_; }
    size_t hash() const { return std::hash<std::u16string_view>{}(unites_); }

    // The code unit at pos, a value from 0 to 0xFFFF.
    wchar_t operator[](size_t pos) const {
        KVO_OPERATION();
        return static_cast<wchar_t>(unites_[pos]);
    }
    void MetsCarAIndex(wchar_t c, size_t pos) {
        KVO_OPERATION();
        unites_[pos] = static_cast<char16_t>(c);
        KVO_ECRITURE(pos, std::u16string_view(unites_).substr(pos, 1));
    }
    // c at every position of [pos, pos + len), in one operation; nothing past
    // the end.
    void MetsCarSurIntervalle(wchar_t c, size_t pos, size_t len) {
        KVO_OPERATION();
        if (pos >= unites_.size()) return;
        len = std::min(len, unites_.size() - pos);
        Remplis(unites_.data() + pos, len, static_cast<char16_t>(c));
        KVO_ECRITURE(pos, std::u16string_view(unites_).substr(pos, len));
    }
    // [pos, pos + len) becomes r. The filter always passes len == r's length.
    void Remplace(size_t pos, size_t len, const ChaineN& r);
    void Remplace(size_t pos, size_t len, std::u16string_view r);

    // First occurrence of s that starts at or after from.
    bool Contient(const ChaineN& s, Plage* p, size_t from, Malgray mode) const;
    // Same, but only occurrences that end at or before limite count; the
    // search stops there. Gives what Contient gives whenever the occurrence it
    // finds ends at or before limite, and false otherwise.
    bool ContientAvant(const ChaineN& s, Plage* p, size_t from, size_t limite, Malgray mode) const;
    // True if s stands at exactly pos (false if it would run past the end).
    bool ContientALaPos(const ChaineN& s, size_t pos, Malgray mode) const;
    // First position at or after from whose code unit is in ensemble.
    bool ContientUnCarDe(const ChaineN& ensemble, size_t* at, size_t from) const;
    // Same, searching only [from, limite).
    // A hit on the very first code unit, the common case of nested brackets,
    // is answered inline.
    bool ContientUnCarDeAvant(const ChaineN& ensemble, size_t* at, size_t from, size_t limite) const {
        if (from < limite && from < unites_.size() && ensemble.unites_.size() == 2 &&
            (unites_[from] == ensemble.unites_[0] || unites_[from] == ensemble.unites_[1])) {
            KVO_OPERATION();
            if (at != nullptr) *at = from;
            return true;
        }
        return ChercheUnCarDeAvant(ensemble, at, from, limite);
    }

    // Direct read access for callers outside the filter (tools, tests).
    std::u16string_view Vue() const { return unites_; }
    const std::u16string& Unites() const { return unites_; }

private:
    // n copies of c from d on, eight code units a time where SSE2 is there.
    static void Remplis(char16_t* d, size_t n, char16_t c);
    bool ChercheUnCarDeAvant(const ChaineN& ensemble, size_t* at, size_t from, size_t limite) const;

    std::u16string unites_;
};

// Hash and equality for hash maps keyed by ChaineN that can also be looked up
// with a u16string_view, without building a string.
struct HacheChaineN {
    using is_transparent = void;
    size_t operator()(const ChaineN& s) const { return s.hash(); }
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
};
struct EgaleChaineN {
    using is_transparent = void;
    bool operator()(const ChaineN& a, const ChaineN& b) const { return a == b; }
    bool operator()(std::u16string_view a, const ChaineN& b) const { return a == b.Vue(); }
    bool operator()(const ChaineN& a, std::u16string_view b) const { return a.Vue() == b; }
};

}  // namespace kvo
