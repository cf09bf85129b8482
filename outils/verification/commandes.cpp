/*
 * Reads LaTeX source through one cursor, pos_, which Suivante, SauteBlancs and Argument all move.
 * Suivante stops just past a command, and Argument then takes the group that follows, if there is
 * one. Argument jumps a whole group without counting its braces, so profondeur_ stays balanced.
 * After Reprends at an opening brace, Suivante counts that group's braces itself.
 */
#include "commandes.h"

#include "host/recherche_unites.h"

namespace verification {
namespace {

size_t FinDeLigne(std::u16string_view s, size_t pos) {
    const size_t fin = s.find(u'\n', pos);
    return fin == std::u16string_view::npos ? s.size() : fin + 1;
}

}  // namespace

bool Egal(std::u16string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != static_cast<unsigned char>(b[i])) return false;
    return true;
}

bool LecteurCommandes::Suivante() {
    while (pos_ < s_.size()) {
        const char16_t c = s_[pos_];
        if (c == u'%') {
            pos_ = FinDeLigne(s_, pos_);
        } else if (c == u'{') {
            ++profondeur_, ++pos_;
        } else if (c == u'}') {
            // An unmatched closing brace leaves the depth at 0.
            profondeur_ -= profondeur_ > 0, ++pos_;
        } else if (c == u'\\' && pos_ + 1 < s_.size()) {
            debut_ = pos_++;
            // A name that does not start with a letter is one unit long: \% gives "%", and that %
            // starts no comment.
            size_t fin = pos_ + 1;
            if (EstLettreAscii(s_[pos_]))
                while (fin < s_.size() && EstLettreAscii(s_[fin])) ++fin;
            nom_ = s_.substr(pos_, fin - pos_);
            pos_ = fin;
            return true;
        } else {  // prose: up to the next unit that matters here
            // A backslash ending the source also lands here; starting at pos_ + 1 steps over it.
            pos_ = kvo::CherchePremierDe(s_.data(), pos_ + 1, s_.size(), u'%', u'{', u'}', u'\\');
        }
    }
    return false;
}

void LecteurCommandes::SauteBlancs() {
    while (pos_ < s_.size()) {
        const char16_t c = s_[pos_];
        if (c == u'%')
            pos_ = FinDeLigne(s_, pos_);
        else if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            ++pos_;
        else
            return;
    }
}

bool LecteurCommandes::Argument(char16_t ouvrant, std::u16string_view& contenu) {
    const size_t avant = pos_;
    SauteBlancs();
    if (pos_ >= s_.size() || s_[pos_] != ouvrant) {
        pos_ = avant;
        return false;
    }
    const char16_t fermant = ouvrant == u'{' ? u'}' : u']';
    int niveau = 0;
    for (size_t i = pos_ + 1; i < s_.size(); ++i) {
        const char16_t c = s_[i];
        if (c == u'\\') {
            ++i;
        } else if (c == u'%') {
            // Less one, because the loop's ++i follows.
            i = FinDeLigne(s_, i) - 1;
        } else if (c == u'{') {
            ++niveau;
        } else if (c == u'}' && niveau > 0) {
            // Inner braces hide a bracket: [a{]}b] gives a{]}b.
            --niveau;
        } else if (c == fermant && niveau == 0) {
            contenu = s_.substr(pos_ + 1, i - pos_ - 1);
            pos_ = i + 1;
            return true;
        } else if (c == u'}') {
            break;  // a bracket group cut by the end of its enclosing group
        }
    }
    pos_ = avant;
    return false;
}

}  // namespace verification
