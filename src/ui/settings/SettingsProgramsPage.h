#pragma once

#include <QWidget>

#include <array>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace rilo::store {
class Dialogs;
}
namespace rilo::session {
struct SettingsValues;
}

namespace rilo::ui {

// Page "Ohjelmat" of the settings dialog: the terminal program with its download and upload
// folders, the UU programs and the attachment format and size.
class SettingsProgramsPage : public QWidget {
    Q_OBJECT

public:
    explicit SettingsProgramsPage(store::Dialogs& dialogs, QWidget* parent = nullptr);

    void load(const session::SettingsValues& values);
    void collect(session::SettingsValues& values) const;
    // Shows the folder texts again, as storing readied them.
    void showFolders(const session::SettingsValues& values);
    // Brings the page forward and puts the focus into txtFolder(box).
    void focusFolder(int box);

    // The browse button of index 0 (terminal program), 1 (UU encoder) or 2 (UU decoder): asks
    // for the program and fills its box; for the terminal program also the download and upload
    // folders from its configuration file. A cancelled chooser changes nothing.
    void browse(int button);

    // The folder button beside the download (0) or upload (1) box: asks for an existing folder,
    // starting in the box's folder, and puts it into the box. A cancelled chooser changes
    // nothing.
    void browseFolder(int box);

private:
    void readTerminalFolders(const QString& programPath);

    store::Dialogs& dialogs_;
    std::array<QLineEdit*, 5> folders_{};
    QComboBox* format_ = nullptr;
    QSpinBox* limit_ = nullptr;
};

} // namespace rilo::ui
