#pragma once

#include "compose/SearchableText.h"
#include "store/Dialogs.h"

#include <QDialog>

class QHBoxLayout;

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace rilo::ui {

// The find dialogs' top row: the find picture and a help text beside it.
QHBoxLayout* findDialogHeader(QDialog* dialog, const QString& help);

// "Etsi": finds the next occurrence of a word or phrase in the host window's body. The dialog
// stays open, so repeated presses step through the occurrences.
class frmFind : public QDialog {
    Q_OBJECT

public:
    frmFind(compose::SearchableText& host, store::Dialogs& dialogs, QWidget* parent);

    QLineEdit* txtFind() const { return txtFind_; }
    QCheckBox* chkMatchCase() const { return chkMatchCase_; }
    QPushButton* cmdFind() const { return cmdFind_; }

    // The end message: nothing (more) found.
    static void showEndMessage(store::Dialogs& dialogs);

private:
    void findNext();

    compose::SearchableText& host_;
    store::Dialogs& dialogs_;
    QLineEdit* txtFind_ = nullptr;
    QCheckBox* chkMatchCase_ = nullptr;
    QPushButton* cmdFind_ = nullptr;
};

} // namespace rilo::ui
