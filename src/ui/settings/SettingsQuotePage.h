#pragma once

#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QSlider;

namespace rilo::session {
struct SettingsValues;
}

namespace rilo::ui {

// Page "Lainaus" of the settings dialog: how replies quote, with a live preview, the quoted
// line length and the header line above the quote.
class SettingsQuotePage : public QWidget {
    Q_OBJECT

public:
    explicit SettingsQuotePage(QWidget* parent = nullptr);

    void load(const session::SettingsValues& values);
    void collect(session::SettingsValues& values) const;

private:
    void selectQuote(int index);
    void selectHeader(int index);

    QButtonGroup* quote_ = nullptr;
    QPlainTextEdit* preview_ = nullptr;
    QLineEdit* lineLength_ = nullptr;
    QSlider* slider_ = nullptr;
    QCheckBox* trimLines_ = nullptr;
    QCheckBox* addRe_ = nullptr;
    QButtonGroup* header_ = nullptr;
    QLineEdit* headerText_ = nullptr;
};

} // namespace rilo::ui
