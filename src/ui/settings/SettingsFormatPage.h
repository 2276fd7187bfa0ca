#pragma once

#include <QWidget>

class QCheckBox;
class QPlainTextEdit;

namespace rilo::session {
struct SettingsValues;
}

namespace rilo::ui {

// Page "Muotoilu" of the settings dialog: the message template, with a read-only reference of
// the format codes beside it, and whether the editor checks spelling as the user types.
class SettingsFormatPage : public QWidget {
    Q_OBJECT

public:
    explicit SettingsFormatPage(QWidget* parent = nullptr);

    void load(const session::SettingsValues& values);
    void collect(session::SettingsValues& values) const;

private:
    QPlainTextEdit* format_ = nullptr;
    QCheckBox* spellCheck_ = nullptr;
};

} // namespace rilo::ui
