#pragma once

#include "compose/SearchableText.h"
#include "store/Dialogs.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace rilo::ui {

// "Etsi ja korvaa": finds the next occurrence in the host window's body and replaces it, once
// or throughout. Every replacement is an edit of the body.
class frmFindReplace : public QDialog {
    Q_OBJECT

public:
    frmFindReplace(compose::SearchableText& host, store::Dialogs& dialogs, QWidget* parent);

    QLineEdit* txtFind() const { return txtFind_; }
    QLineEdit* txtReplace() const { return txtReplace_; }
    QCheckBox* chkMatchCase() const { return chkMatchCase_; }
    QPushButton* cmdFindNext() const { return cmdFindNext_; }
    QPushButton* cmdReplace() const { return cmdReplace_; }
    QPushButton* cmdReplaceAll() const { return cmdReplaceAll_; }

private:
    Qt::CaseSensitivity caseSensitivity() const;

    compose::SearchableText& host_;
    store::Dialogs& dialogs_;
    QLineEdit* txtFind_ = nullptr;
    QLineEdit* txtReplace_ = nullptr;
    QCheckBox* chkMatchCase_ = nullptr;
    QPushButton* cmdFindNext_ = nullptr;
    QPushButton* cmdReplace_ = nullptr;
    QPushButton* cmdReplaceAll_ = nullptr;
};

} // namespace rilo::ui
