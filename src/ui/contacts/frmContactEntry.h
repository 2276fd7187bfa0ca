#pragma once

#include "session/ContactForm.h"
#include "store/Dialogs.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace rilo::ui {

// The entry dialog "Osoite: ominaisuudet": one person (page 0: name, e-mail and web address,
// notes, the mail systems where the person is reachable) or one mailing list (page 1: name,
// notes, members). It only collects and checks input; the contacts window reads the record
// into it and writes the result back when the tag is empty.
class frmContactEntry : public QDialog {
    Q_OBJECT

public:
    // knownSystems are the lines of the mail system list.
    frmContactEntry(const QStringList& knownSystems, store::Dialogs& dialogs,
                    QWidget* parent = nullptr);

    // Brings the page of the form's type to the front and fills it. A person's mail systems
    // that are not among the known ones are not shown (and so not kept); the last checked line
    // becomes the current one.
    void setForm(const session::ContactForm& form);
    // What the page of the form's type holds now.
    session::ContactForm form() const;

    // Empty after an accepted "OK", "CANCEL" otherwise.
    QString tag() const { return tag_; }
    // "Peruuta", Escape and closing the dialog.
    void reject() override;

    QLineEdit* txtName() const { return txtName_; }
    QLineEdit* txtEmail() const { return txtEmail_; }
    QLineEdit* txtMailingListName() const { return txtMailingListName_; }
    QLineEdit* txtMember() const { return txtMember_; }
    QListWidget* lstBBS() const { return lstBBS_; }
    QListWidget* lstMembers() const { return lstMembers_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdMemberAdd() const { return cmdMemberAdd_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createPersonPage(const QStringList& knownSystems);
    QWidget* createListPage();
    void ok();
    void addMember();
    void deleteMember();
    void clearMembers();
    void setMemberButtons(bool enabled);

    std::unique_ptr<store::Dialogs> dialogs_;
    QString tag_ = QStringLiteral("CANCEL");
    int type_ = 0;
    QStackedWidget* tabEntry_ = nullptr;
    QLineEdit* txtName_ = nullptr;
    QLineEdit* txtEmail_ = nullptr;
    QLineEdit* txtURL_ = nullptr;
    QLineEdit* txtData_ = nullptr;
    QListWidget* lstBBS_ = nullptr;
    QLineEdit* txtMailingListName_ = nullptr;
    QLineEdit* txtMailingListData_ = nullptr;
    QLineEdit* txtMember_ = nullptr;
    QPushButton* cmdMemberAdd_ = nullptr;
    QListWidget* lstMembers_ = nullptr;
    QPushButton* cmdMemberDelete_ = nullptr;
    QPushButton* cmdMemberClear_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

} // namespace rilo::ui
