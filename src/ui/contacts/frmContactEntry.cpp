#include "ui/contacts/frmContactEntry.h"

#include "store/FinnishText.h"
#include "ui/settings/SettingsControls.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rilo::ui {
namespace {

// The sorted lists keep Finnish order (å, ä, ö after z).
class FinnishItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override {
        return store::compareFinnish(text(), other.text()) < 0;
    }
};

QLineEdit* lineEdit(const char* name, int limit, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(limit);
    return box;
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

frmContactEntry::frmContactEntry(const QStringList& knownSystems, store::Dialogs& dialogs,
                                 QWidget* parent)
    : QDialog(parent)
    , dialogs_(dialogs.ownedBy(this)) {
    setObjectName(QStringLiteral("frmContactEntry"));
    setWindowTitle(QStringLiteral("Osoite: ominaisuudet"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* tabs = new QTabWidget(this);
    tabEntry_ = new QStackedWidget;
    tabEntry_->setObjectName(QStringLiteral("tabEntry"));
    QWidget* person = createPersonPage(knownSystems);
    person->setObjectName(QStringLiteral("tabEntry(0)"));
    QWidget* list = createListPage();
    list->setObjectName(QStringLiteral("tabEntry(1)"));
    tabEntry_->addWidget(person);
    tabEntry_->addWidget(list);
    tabs->addTab(tabEntry_, QStringLiteral("Yleiset"));

    cmdOK_ = button("cmdOK", QStringLiteral("OK"), this);
    cmdCancel_ = button("cmdCancel", QStringLiteral("Peruuta"), this);
    cmdOK_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK_, &QPushButton::clicked, this, &frmContactEntry::ok);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmContactEntry::reject);
}

QWidget* frmContactEntry::createPersonPage(const QStringList& knownSystems) {
    auto* page = new QWidget;
    auto* details = new QGroupBox(QStringLiteral("Henkilötiedot"), page);
    txtName_ = lineEdit("txtName", 60, details);
    txtEmail_ = lineEdit("txtEmail", 60, details);
    txtURL_ = lineEdit("txtURL", 60, details);
    txtData_ = lineEdit("txtData", 255, details);
    settingscontrols::filterEmailKeys(txtEmail_);
    auto* form = new QFormLayout(details);
    form->addRow(QStringLiteral("Nimi:"), txtName_);
    form->addRow(QStringLiteral("Sähköpostiosoite:"), txtEmail_);
    form->addRow(QStringLiteral("URL-osoite:"), txtURL_);
    form->addRow(QStringLiteral("Tiedot:"), txtData_);

    auto* reach = new QGroupBox(QStringLiteral("Tavoitettavuus"), page);
    auto* label = new QLabel(
        QStringLiteral("Henkilö on tavoitettavissa tällä nimellä näissä sähköpostijärjestelmissä:"),
        reach);
    label->setWordWrap(true);
    lstBBS_ = new QListWidget(reach);
    lstBBS_->setObjectName(QStringLiteral("lstBBS"));
    for (const QString& system : knownSystems) {
        auto* item = new FinnishItem(system);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        lstBBS_->addItem(item);
    }
    lstBBS_->sortItems();
    auto* reachLayout = new QVBoxLayout(reach);
    reachLayout->addWidget(label);
    reachLayout->addWidget(lstBBS_);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(details);
    layout->addWidget(reach);
    return page;
}

QWidget* frmContactEntry::createListPage() {
    auto* page = new QWidget;
    auto* list = new QGroupBox(QStringLiteral("Postituslista"), page);
    txtMailingListName_ = lineEdit("txtMailingListName", 60, list);
    txtMailingListData_ = lineEdit("txtMailingListData", 255, list);
    auto* form = new QFormLayout(list);
    form->addRow(QStringLiteral("Nimi:"), txtMailingListName_);
    form->addRow(QStringLiteral("Tiedot:"), txtMailingListData_);

    auto* members = new QGroupBox(QStringLiteral("Postituslistan jäsenet"), page);
    txtMember_ = new QLineEdit(members);
    txtMember_->setObjectName(QStringLiteral("txtMember"));
    cmdMemberAdd_ = button("cmdMemberAdd", QStringLiteral("Lisää"), members);
    lstMembers_ = new QListWidget(members);
    lstMembers_->setObjectName(QStringLiteral("lstMembers"));
    cmdMemberDelete_ = button("cmdMemberDelete", QStringLiteral("Poista"), members);
    cmdMemberClear_ = button("cmdMemberClear", QStringLiteral("Tyhjennä"), members);
    cmdMemberAdd_->setEnabled(false);
    setMemberButtons(false);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(txtMember_);
    addRow->addWidget(cmdMemberAdd_);
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(cmdMemberDelete_);
    listButtons->addWidget(cmdMemberClear_);
    listButtons->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(lstMembers_);
    listRow->addLayout(listButtons);
    auto* membersLayout = new QVBoxLayout(members);
    membersLayout->addLayout(addRow);
    membersLayout->addLayout(listRow);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(list);
    layout->addWidget(members);

    connect(txtMember_, &QLineEdit::textChanged, this,
            [this](const QString& text) { cmdMemberAdd_->setEnabled(!text.isEmpty()); });
    connect(cmdMemberAdd_, &QPushButton::clicked, this, &frmContactEntry::addMember);
    connect(cmdMemberDelete_, &QPushButton::clicked, this, &frmContactEntry::deleteMember);
    connect(cmdMemberClear_, &QPushButton::clicked, this, &frmContactEntry::clearMembers);
    txtMember_->installEventFilter(this);
    return page;
}

bool frmContactEntry::eventFilter(QObject* watched, QEvent* event) {
    // While the member box has the focus, Enter adds the member instead of closing the dialog.
    if (watched == txtMember_) {
        if (event->type() == QEvent::FocusIn) {
            cmdOK_->setDefault(false);
            cmdMemberAdd_->setDefault(true);
        } else if (event->type() == QEvent::FocusOut) {
            cmdMemberAdd_->setDefault(false);
            cmdOK_->setDefault(true);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmContactEntry::setForm(const session::ContactForm& form) {
    type_ = form.type;
    tabEntry_->setCurrentIndex(type_ == store::ContactRecord::MailingList ? 1 : 0);
    setWindowTitle(type_ == store::ContactRecord::MailingList
                       ? QStringLiteral("Postituslista: ominaisuudet")
                       : QStringLiteral("Osoite: ominaisuudet"));
    if (type_ == store::ContactRecord::MailingList) {
        txtMailingListName_->setText(form.name);
        txtMailingListData_->setText(form.data);
        for (const QString& member : form.members)
            lstMembers_->addItem(new FinnishItem(member));
        lstMembers_->sortItems();
        setMemberButtons(lstMembers_->count() > 0);
        return;
    }
    txtName_->setText(form.name);
    txtEmail_->setText(form.email);
    txtURL_->setText(form.url);
    txtData_->setText(form.data);
    for (int row = 0; row < lstBBS_->count(); ++row) {
        QListWidgetItem* item = lstBBS_->item(row);
        if (form.systems.contains(item->text())) {
            item->setCheckState(Qt::Checked);
            lstBBS_->setCurrentItem(item);
        }
    }
}

session::ContactForm frmContactEntry::form() const {
    session::ContactForm form;
    form.type = type_;
    if (type_ == store::ContactRecord::MailingList) {
        form.name = txtMailingListName_->text();
        form.data = txtMailingListData_->text();
        for (int row = 0; row < lstMembers_->count(); ++row)
            form.members.append(lstMembers_->item(row)->text());
        return form;
    }
    form.name = txtName_->text();
    form.email = txtEmail_->text();
    form.url = txtURL_->text();
    form.data = txtData_->text();
    for (int row = 0; row < lstBBS_->count(); ++row) {
        if (lstBBS_->item(row)->checkState() == Qt::Checked)
            form.systems.append(lstBBS_->item(row)->text());
    }
    return form;
}

void frmContactEntry::ok() {
    const QString listName = txtMailingListName_->text();
    if (txtName_->text().isEmpty() && listName.isEmpty()) {
        dialogs_->message(QStringLiteral("Sinun täytyy antaa osoitteen näyttönimi."),
                          store::Dialogs::Icon::Stop);
        return;
    }
    if (!listName.isEmpty() && lstMembers_->count() == 0) {
        dialogs_->message(QStringLiteral("Sinun täytyy lisätä postituslistaan jäseniä."),
                          store::Dialogs::Icon::Stop);
        return;
    }
    tag_.clear();
    accept();
}

void frmContactEntry::reject() {
    tag_ = QStringLiteral("CANCEL");
    QDialog::reject();
}

void frmContactEntry::addMember() {
    if (txtMember_->text().isEmpty())
        return;
    lstMembers_->addItem(new FinnishItem(txtMember_->text()));
    lstMembers_->sortItems();
    txtMember_->clear();
    setMemberButtons(true);
}

void frmContactEntry::deleteMember() {
    const int row = lstMembers_->currentRow();
    if (row < 0)
        return;
    delete lstMembers_->takeItem(row);
    if (lstMembers_->count() == 0)
        setMemberButtons(false);
}

void frmContactEntry::clearMembers() {
    lstMembers_->clear();
    setMemberButtons(false);
}

void frmContactEntry::setMemberButtons(bool enabled) {
    cmdMemberDelete_->setEnabled(enabled);
    cmdMemberClear_->setEnabled(enabled);
}

} // namespace rilo::ui
