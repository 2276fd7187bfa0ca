#pragma once

#include "store/AnsiText.h"
#include "store/PacketText.h"

#include <QList>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

class QPlainTextEdit;
class QPrinter;
class QTimer;

namespace rilo::store {
class Dialogs;
class SettingsStore;
} // namespace rilo::store

namespace rilo::ui {

// Shows one of the texts a packet brought (welcome screen, bulletin, list of new files) read
// only, in a fixed font with its ANSI colours, as the viewer shows a message body. A long text
// is put into the box a piece at a time between events, so the window answers at once. "Tallenna
// nimellä" and "Tulosta" write the text without its colour sequences.
class frmPacketText : public QMainWindow {
    Q_OBJECT

public:
    struct Services {
        store::SettingsStore& settings;
        store::Dialogs& dialogs;
        // The print dialog: true when the user chose to print on printer; by default Qt's own.
        std::function<bool(QPrinter&, QWidget*)> choosePrinter = {};
    };

    frmPacketText(Services services, QWidget* parent = nullptr);
    ~frmPacketText() override;

    // Shows text; bbsName is the session's mail system (for the caption and the printout).
    void showText(const store::PacketText& text, const QString& bbsName);

    QPlainTextEdit* textBox() const { return txtBody_; }
    // True while pieces of a long text are still being put into the box.
    bool isFilling() const;

    void SaveAs();
    void Print();

private:
    void fillMore();

    Services services_;
    // The questions asked for this window, so that they are shown over it.
    std::unique_ptr<store::Dialogs> dialogs_;
    QPlainTextEdit* txtBody_ = nullptr;
    QTimer* filler_ = nullptr;
    store::PacketText text_;
    QString bbsName_;
    QList<store::AnsiRun> pending_;
    qsizetype next_ = 0;
    // Characters of the run at next_ already in the box.
    qsizetype offset_ = 0;
    bool styled_ = false;
};

} // namespace rilo::ui
