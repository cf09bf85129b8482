// The commands of a LaTeX source, read outside comments, with the brace
// depth each stands at and their arguments: what `check` needs to know of
// the document's language switches and typography settings.
#pragma once

#include <cstddef>
#include <string_view>

namespace verification {

class LecteurCommandes {
public:
    explicit LecteurCommandes(std::u16string_view source) : s_(source) {}

    // Moves to the next command (a backslash and its letters, or the one
    // character after it); false at the end of the source. % starts a
    // comment unless escaped.
    bool Suivante();
    std::u16string_view Nom() const { return nom_; }
    size_t Debut() const { return debut_; }
    // Unescaped braces open before the command, outside comments.
    int Profondeur() const { return profondeur_; }
    // Where the reading is: past the command, or past its last argument read.
    size_t Position() const { return pos_; }

    // The group right after the reading point, blanks and comments skipped,
    // opened by ouvrant ({ or [): its content, and the reading moved past
    // it. False, the reading left where it was, when there is none or it is
    // not closed.
    bool Argument(char16_t ouvrant, std::u16string_view& contenu);

    // Reads on from pos, before the reading point: into an argument read,
    // from its opening brace, so that the commands inside are read too.
    void Reprends(size_t pos) { pos_ = pos; }

private:
    void SauteBlancs();

    std::u16string_view s_;
    size_t pos_ = 0;
    size_t debut_ = 0;
    int profondeur_ = 0;
    std::u16string_view nom_;
};

// A command name or argument against ASCII text.
bool Egal(std::u16string_view a, std::string_view b);

// A letter of a command name.
inline bool EstLettreAscii(char16_t c) { return (c | 0x20) >= u'a' && (c | 0x20) <= u'z'; }

}  // namespace verification
