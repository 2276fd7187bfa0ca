#pragma once

#include <QDialog>

class QPushButton;

namespace rilo::ui {

// The about window: application title, version, maker and rights notice over a painted
// background, with an OK button. At start-up the same window serves as the splash screen,
// shown modeless without its button.
class frmSplash : public QDialog {
    Q_OBJECT

public:
    explicit frmSplash(QWidget* parent = nullptr);

    // Hides the OK button, shows the window modeless and paints it at once.
    void showAsSplash();

    // "Versio " + major.minor.patch as the package names it: "1.0.0" -> "Versio 1.0.0".
    // Missing or unreadable parts count as 0.
    static QString versionText(const QString& version);
    // The maker line shown here and in the welcome window.
    static QString makerName();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* ok_ = nullptr;
};

} // namespace rilo::ui
