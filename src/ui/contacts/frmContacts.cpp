#include "ui/contacts/frmContacts.h"

#include "compose/EditorSetup.h"
#include "compose/MailingLists.h"
#include "session/OpenSession.h"
#include "store/Database.h"
#include "store/FinnishText.h"
#include "store/SettingsCatalog.h"
#include "ui/contacts/ContactListModel.h"
#include "ui/contacts/ContactsActions.h"
#include "ui/contacts/frmContactEntry.h"
#include "ui/shared/WindowPlacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace rilo::ui {

namespace settings = store::settings;
using settings::Placement;
using settings::Window;

frmContacts::frmContacts(ContactsServices services, Mode mode, QWidget* parent)
    : QMainWindow(parent)
    , services_(std::move(services))
    , mode_(mode) {
    setObjectName(QStringLiteral("frmContacts"));
    setWindowFlag(Qt::Window);
    // The book's questions appear over it, also when it serves the editor as its picker.
    dialogs_ = services_.dialogs.ownedBy(this);
    actions_ = std::make_unique<ContactsActions>(this);
    createWidgets();
    connectCommands();
    setMinimumSize(toPixels(6000, this), toPixels(4000, this));
    restorePlacement(*this, Window::Contacts, services_.settings, toolbar_,
                     actions_->mnuViewToolbar, actions_->mnuViewStatusbar);
    const bool recipients = mode_ == Mode::Recipients;
    setWindowTitle(recipients ? QStringLiteral("Valitse vastaanottajat")
                              : QStringLiteral("Osoitteisto"));
    if (recipients) {
        actions_->mnuView->menuAction()->setVisible(false);
        toolbar_->setVisible(false);
        statusBar()->setVisible(false);
    }
    lvRecipients_->setVisible(recipients);
    cmdOK_->setVisible(recipients);
    cmdCancel_->setVisible(recipients);
    cmdAdd_->setVisible(recipients);
    cmdRemove_->setVisible(recipients);
    UpdateContacts();
}

frmContacts::~frmContacts() = default;

void frmContacts::createWidgets() {
    toolbar_ = addToolBar(QStringLiteral("Työkalurivi"));
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolbarEntry& entry : actions_->toolbarEntries())
        toolbar_->addAction(entry.action);

    auto* central = new QWidget(this);
    model_ = new ContactListModel(this);
    lvContacts_ = new QTreeView(central);
    lvContacts_->setObjectName(QStringLiteral("lvContacts"));
    lvContacts_->setModel(model_);
    lvContacts_->setRootIsDecorated(false);
    lvContacts_->setUniformRowHeights(true);
    lvContacts_->setAllColumnsShowFocus(true);
    lvContacts_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvContacts_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvContacts_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvContacts_->setContextMenuPolicy(Qt::CustomContextMenu);
    lvContacts_->header()->resizeSection(ContactListModel::Name, toPixels(2000, this));
    lvContacts_->header()->resizeSection(ContactListModel::Email, toPixels(2000, this));

    lvRecipients_ = new QListWidget(central);
    lvRecipients_->setObjectName(QStringLiteral("lvRecipients"));
    lvRecipients_->setFixedWidth(toPixels(2400, this));
    // Small icons, as in the entry list beside it.
    const int small = style()->pixelMetric(QStyle::PM_SmallIconSize);
    lvRecipients_->setIconSize(QSize(small, small));

    cmdOK_ = new QPushButton(QStringLiteral("OK"), central);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Peruuta"), central);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));

    // Beside the double click and the pop-up menu, buttons move entries between the lists.
    cmdAdd_ = new QPushButton(QStringLiteral("&Lisää >"), central);
    cmdAdd_->setObjectName(QStringLiteral("cmdAdd"));
    cmdRemove_ = new QPushButton(QStringLiteral("< &Poista"), central);
    cmdRemove_->setObjectName(QStringLiteral("cmdRemove"));
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(cmdAdd_);
    moves->addWidget(cmdRemove_);
    moves->addStretch();

    auto* lists = new QHBoxLayout;
    lists->addWidget(lvContacts_, 1);
    lists->addLayout(moves);
    lists->addWidget(lvRecipients_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    setCentralWidget(central);
    statusBar();
}

void frmContacts::connectCommands() {
    ContactsActions& a = *actions_;
    connect(a.mnuFileNew, &QAction::triggered, this, &frmContacts::newPerson);
    connect(a.mnuFileNewMailingList, &QAction::triggered, this, &frmContacts::newMailingList);
    connect(a.mnuFileNewMsg, &QAction::triggered, this, &frmContacts::newMessageToSelected);
    connect(a.mnuFileProperties, &QAction::triggered, this, &frmContacts::editCurrent);
    connect(a.mnuFileDelete, &QAction::triggered, this, &frmContacts::deleteSelected);
    connect(a.mnuFileExit, &QAction::triggered, this, &QWidget::close);
    connect(a.popupAddToRecipients, &QAction::triggered, this, &frmContacts::addToRecipients);
    connect(a.mnuViewToolbar, &QAction::triggered, this, [this](bool on) {
        setBarVisible(toolbar_, actions_->mnuViewToolbar, services_.settings,
                      settings::placement(Window::Contacts, Placement::ToolbarVisible), on);
    });
    connect(a.mnuViewStatusbar, &QAction::triggered, this, [this](bool on) {
        setBarVisible(statusBar(), actions_->mnuViewStatusbar, services_.settings,
                      settings::placement(Window::Contacts, Placement::StatusbarVisible), on);
    });
    const auto readme = [this] {
        if (services_.showReadme)
            services_.showReadme();
    };
    // The read-me is the program's only help text.
    connect(a.mnuHelpContents, &QAction::triggered, this, readme);
    connect(a.mnuHelpReadme, &QAction::triggered, this, readme);
    connect(a.mnuHelpAbout, &QAction::triggered, this, [this] {
        if (services_.showAbout)
            services_.showAbout(this);
    });
    connect(lvContacts_, &QAbstractItemView::doubleClicked, this, [this] {
        if (mode_ == Mode::Recipients)
            addToRecipients();
        else
            editCurrent();
    });
    connect(lvContacts_, &QWidget::customContextMenuRequested, this, &frmContacts::showPopup);
    connect(cmdAdd_, &QPushButton::clicked, this, &frmContacts::addToRecipients);
    connect(cmdRemove_, &QPushButton::clicked, this, &frmContacts::removeRecipient);
    connect(lvRecipients_, &QListWidget::currentRowChanged, this, &frmContacts::updateCommandState);
    connect(lvRecipients_, &QListWidget::itemDoubleClicked, this, &frmContacts::removeRecipient);
    connect(cmdOK_, &QPushButton::clicked, this, [this] { finish(QString()); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { finish(QStringLiteral("CANCEL")); });
}

void frmContacts::UpdateContacts() {
    QList<store::ContactRecord> entries;
    try {
        entries = services_.contacts.listed(services_.session.record().bbsName);
    } catch (const store::DatabaseError& error) {
        reportError(error);
    }
    // Listed by name in Finnish order (å, ä, ö after z), whatever order they were added in.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const store::ContactRecord& a, const store::ContactRecord& b) {
                         return store::compareFinnish(a.name, b.name) < 0;
                     });
    model_->setEntries(std::move(entries));
    updateCommandState();
}

void frmContacts::updateCommandState() {
    const bool any = model_->rowCount() > 0;
    lvContacts_->setEnabled(any);
    ContactsActions& a = *actions_;
    // The picker is modal: a new editor window could not be used before it closes.
    a.mnuFileNewMsg->setEnabled(any && mode_ == Mode::Browse);
    a.mnuFileProperties->setEnabled(any);
    a.popupAddToRecipients->setEnabled(any);
    // In recipients mode delete works on the recipients list.
    a.mnuFileDelete->setEnabled(any || (mode_ == Mode::Recipients && lvRecipients_->count() > 0));
    cmdAdd_->setEnabled(any);
    cmdRemove_->setEnabled(lvRecipients_->currentRow() >= 0);
}

void frmContacts::setRecipients(const QStringList& names) {
    lvRecipients_->clear();
    for (const QString& name : names)
        lvRecipients_->addItem(new QListWidgetItem(ContactListModel::iconOf(0), name));
    updateCommandState();
}

QStringList frmContacts::recipients() const {
    QStringList names;
    for (int row = 0; row < lvRecipients_->count(); ++row)
        names.append(lvRecipients_->item(row)->text());
    return names;
}

void frmContacts::showModal() {
    tag_ = QStringLiteral("CANCEL");
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec();
    modalLoop_ = nullptr;
}

void frmContacts::finish(const QString& tag) {
    tag_ = tag;
    savePlacement(*this, Window::Contacts, services_.settings);
    hide();
    if (modalLoop_)
        modalLoop_->quit();
}

void frmContacts::closeEvent(QCloseEvent* event) {
    // Closing the picker by "Sulje" or its title bar changes nothing in the editor.
    tag_ = QStringLiteral("CANCEL");
    savePlacement(*this, Window::Contacts, services_.settings);
    event->accept();
    if (modalLoop_)
        modalLoop_->quit();
}

QList<int> frmContacts::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : lvContacts_->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void frmContacts::selectKey(qint64 key) {
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (model_->key(row) == key) {
            lvContacts_->setCurrentIndex(model_->index(row, 0));
            return;
        }
    }
}

std::optional<session::ContactForm> frmContacts::runEntry(const session::ContactForm& form) {
    frmContactEntry dialog(services_.settings.readList(settings::BbsList), *dialogs_, this);
    dialog.setForm(form);
    if (services_.runEntry)
        services_.runEntry(dialog);
    else
        dialog.exec();
    if (!dialog.tag().isEmpty())
        return std::nullopt;
    return dialog.form();
}

void frmContacts::addFromEntry(const session::ContactForm& form) {
    const std::optional<session::ContactForm> result = runEntry(form);
    if (!result)
        return;
    try {
        const qint64 key = services_.contacts.addContact(result->toRecord());
        UpdateContacts();
        selectKey(key);
    } catch (const store::DatabaseError& error) {
        reportError(error);
    }
    emit contactsChanged();
}

void frmContacts::newPerson() {
    session::ContactForm form;
    try {
        form.systems = {services_.session.record().bbsName};
    } catch (const store::DatabaseError& error) {
        reportError(error);
        return;
    }
    addFromEntry(form);
}

void frmContacts::newMailingList() {
    session::ContactForm form;
    form.type = store::ContactRecord::MailingList;
    addFromEntry(form);
}

void frmContacts::editCurrent() {
    const QModelIndex current = lvContacts_->currentIndex();
    if (!current.isValid())
        return;
    const qint64 key = model_->key(current.row());
    std::optional<store::ContactRecord> record;
    try {
        record = services_.contacts.contact(key);
    } catch (const store::DatabaseError& error) {
        reportError(error);
        return;
    }
    if (!record) {
        UpdateContacts();
        return;
    }
    const std::optional<session::ContactForm> result =
        runEntry(session::ContactForm::fromRecord(*record));
    if (!result)
        return;
    store::ContactRecord changed = result->toRecord();
    changed.index = key;
    try {
        services_.contacts.updateContact(changed);
        UpdateContacts();
        selectKey(key);
    } catch (const store::DatabaseError& error) {
        reportError(error);
    }
    emit contactsChanged();
}

void frmContacts::deleteSelected() {
    if (mode_ == Mode::Recipients) {
        removeRecipient();
        return;
    }
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    try {
        for (int row : rows)
            services_.contacts.removeContact(model_->key(row));
    } catch (const store::DatabaseError& error) {
        reportError(error);
    }
    UpdateContacts();
    emit contactsChanged();
}

void frmContacts::newMessageToSelected() {
    QStringList names;
    for (int row : selectedRows())
        names.append(model_->entry(row).name);
    QList<store::AreaRecord> areas;
    try {
        areas = compose::EditorSetup::writableAreas(services_.session.areas());
    } catch (const store::DatabaseError& error) {
        reportError(error);
        return;
    }
    if (areas.isEmpty()) {
        dialogs_->message(
            QStringLiteral("Istunnossa ei ole yhtään aluetta, johon voi kirjoittaa viestejä."),
            store::Dialogs::Icon::Stop);
        return;
    }
    QList<store::ContactRecord> entries;
    for (int row = 0; row < model_->rowCount(); ++row)
        entries.append(model_->entry(row));
    const QString recipient =
        compose::MailingLists(entries).expand(names).join(QStringLiteral("; "));
    if (services_.newMessage)
        services_.newMessage(areas.first().nbr, recipient);
}

void frmContacts::removeRecipient() {
    // Only the picked recipient goes; the contacts book is never touched here.
    const int row = lvRecipients_->currentRow();
    if (row >= 0)
        delete lvRecipients_->takeItem(row);
    updateCommandState();
}

void frmContacts::addToRecipients() {
    if (mode_ != Mode::Recipients)
        return;
    for (int row : selectedRows()) {
        const store::ContactRecord& entry = model_->entry(row);
        lvRecipients_->addItem(
            new QListWidgetItem(ContactListModel::iconOf(entry.type), entry.name));
    }
    updateCommandState();
}

void frmContacts::showPopup(const QPoint& position) {
    const bool recipients = mode_ == Mode::Recipients;
    ContactsActions& a = *actions_;
    a.popupSeparator->setVisible(recipients);
    a.popupAddToRecipients->setVisible(recipients);
    a.popup->setDefaultAction(recipients ? a.popupAddToRecipients : a.mnuFileProperties);
    a.popup->popup(lvContacts_->viewport()->mapToGlobal(position));
}

void frmContacts::reportError(const store::DatabaseError& error) {
    dialogs_->databaseError(QStringLiteral("Osoitteistoa %1 ei voitu käsitellä")
                                .arg(services_.contacts.database().path()),
                            error);
}

} // namespace rilo::ui
