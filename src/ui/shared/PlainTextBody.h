#pragma once

#include "compose/SearchableText.h"

class QPlainTextEdit;

namespace rilo::ui {

// A window's body box for the find and replace commands. A replacement goes through the box's
// own editing, so the editor records it as typing.
class PlainTextBody : public compose::SearchableText {
public:
    explicit PlainTextBody(QPlainTextEdit* box)
        : box_(box) {}

    QString text() const override;
    qsizetype selectionStart() const override;
    qsizetype selectionLength() const override;
    void select(qsizetype start, qsizetype length) override;
    void replaceSelection(const QString& replacement) override;

private:
    QPlainTextEdit* box_;
};

} // namespace rilo::ui
