#pragma once

#include "compose/SearchableText.h"

#include <functional>

class QPlainTextEdit;

namespace rilo::ui {

// A window's body box for the find and replace commands. A replacement goes through the box's
// own editing; the window learns where one command's replacements begin and end.
class PlainTextBody : public compose::SearchableText {
public:
    explicit PlainTextBody(QPlainTextEdit* box, std::function<void()> beginEdit = {},
                           std::function<void()> endEdit = {})
        : box_(box)
        , beginEdit_(std::move(beginEdit))
        , endEdit_(std::move(endEdit)) {}

    QString text() const override;
    qsizetype selectionStart() const override;
    qsizetype selectionLength() const override;
    void select(qsizetype start, qsizetype length) override;
    void replaceSelection(const QString& replacement) override;
    void beginEdit() override {
        if (beginEdit_)
            beginEdit_();
    }
    void endEdit() override {
        if (endEdit_)
            endEdit_();
    }

private:
    QPlainTextEdit* box_;
    std::function<void()> beginEdit_;
    std::function<void()> endEdit_;
};

} // namespace rilo::ui
