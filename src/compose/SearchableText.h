#pragma once

#include <QString>

namespace rilo::compose {

// A body text box as the find and replace commands see it: its text and its selection
// (0-based start and length). Replacing the selection is an edit of the box.
class SearchableText {
public:
    virtual ~SearchableText() = default;
    virtual QString text() const = 0;
    virtual qsizetype selectionStart() const = 0;
    virtual qsizetype selectionLength() const = 0;
    virtual void select(qsizetype start, qsizetype length) = 0;
    // Replaces the selected text; the caret then stands behind the inserted text.
    virtual void replaceSelection(const QString& replacement) = 0;
    // Bracket the replacements of one command (Replace, Replace all), so that the window can
    // take them as one edit of their own.
    virtual void beginEdit() {}
    virtual void endEdit() {}
};

} // namespace rilo::compose
