#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace rilo::store {
class Dialogs;
}
namespace rilo::session {
struct SettingsValues;
}

namespace rilo::ui {

// Page "Yleiset" of the settings dialog: the user's identity and the tag lines.
class SettingsGeneralPage : public QWidget {
    Q_OBJECT

public:
    // okButton becomes the default button again when the tag box loses the focus.
    SettingsGeneralPage(store::Dialogs& dialogs, QPushButton* okButton, QWidget* parent = nullptr);
    ~SettingsGeneralPage() override;

    void load(const session::SettingsValues& values);
    void collect(session::SettingsValues& values) const;

private:
    void addTag();
    void deleteTag();
    void clearTags();
    void readTagFile();
    void updateTagButtons();

    store::Dialogs& dialogs_;
    QPushButton* okButton_;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* aliases_ = nullptr;
    QLineEdit* sig_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLineEdit* url_ = nullptr;
    QLineEdit* tag_ = nullptr;
    QPushButton* tagAdd_ = nullptr;
    // Moves the default button with the tag box's focus. Removed before the page's members go:
    // the box may lose the focus while the page is being torn down.
    QObject* tagFocusHook_ = nullptr;
    QListWidget* tags_ = nullptr;
    QPushButton* tagDelete_ = nullptr;
    QPushButton* tagClear_ = nullptr;
};

} // namespace rilo::ui
