/*
 * Builds the session properties dialog, fills it from the stored session and writes the user's
 * choices back. The three page functions create the widgets and must run before fill(), which
 * writes to them through the member pointers. fill() also keeps the loaded record in record_, and
 * store() later uses it as the fallback for unset options and as the baseline for noticing a
 * changed character set. After a successful save of a QWK session with a new set, the user is
 * offered a reread of the packet, and only then does the dialog close.
 */
#include "frmProperties.h"

#include "CharsetReread.h"
#include "ui/settings/SettingsControls.h"

#include "store/Database.h"
#include "store/Dialogs.h"
#include "store/SessionCodes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rilo::ui {
namespace {

using namespace Qt::StringLiterals;

// The box has no parent yet; the form layout it is added to gives it one. Read-only instead of
// disabled, it still lets the text be selected and copied.
QLineEdit* readOnlyBox(const QString& name) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

QLabel* countLabel(const QString& name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    return label;
}

// Formats a count with its unit, for example 12 as "12 kpl".
QString pieces(int count) {
    return QString::number(count) + u" kpl"_s;
}

// Adds the options to a group box and to a button group numbered from 0.
QGroupBox* optionFrame(const QString& title, QButtonGroup* group, const char* name,
                       const QStringList& captions) {
    auto* frame = new QGroupBox(title);
    auto* layout = new QVBoxLayout(frame);
    // The position of a caption becomes the button's id and part of its object name: the second
    // caption of "optFormat" gets id 1 and the name "optFormat(1)". Reordering captions therefore
    // changes what the ids mean to fill() and store().
    for (qsizetype i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(captions[i]);
        option->setObjectName(u"%1(%2)"_s.arg(QLatin1String(name)).arg(i));
        group->addButton(option, int(i));
        layout->addWidget(option);
    }
    return frame;
}

} // namespace

frmProperties::frmProperties(session::OpenSession& session, store::SettingsStore& settings,
                             store::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , properties_(session, settings)
    , dialogs_(dialogs) {
    setObjectName(u"frmProperties"_s);
    setWindowTitle(u"Ominaisuudet: istunto"_s);
    setModal(true);

    auto* tabs = new QTabWidget;
    tabs->setObjectName(u"TabStrip1"_s);
    // Creating the pages here sets the widget members that fill() needs further down. The pages
    // have no parent until addTab() hands them to the tab widget.
    const std::array<std::pair<QWidget*, QString>, 3> pages{{
        {createGeneralPage(), u"Yleiset"_s},
        {createDetailsPage(), u"Lisätietoja"_s},
        {createAreasPage(), u"Viestialueet"_s},
    }};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i].first->setObjectName(u"tabProperties(%1)"_s.arg(i));
        tabs->addTab(pages[i].first, pages[i].second);
    }

    auto* ok = new QPushButton(u"OK"_s);
    ok->setObjectName(u"cmdOK"_s);
    ok->setDefault(true);
    auto* cancel = new QPushButton(u"Peruuta"_s);
    cancel->setObjectName(u"cmdCancel"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    // Ties the dialog to its layout's size hint, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, &frmProperties::store);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // A failed read still opens the dialog, with its boxes empty. "OK" is then disabled, because
    // store() would otherwise save choices based on a record that was never loaded.
    try {
        fill(properties_.load());
    } catch (const store::DatabaseError& error) {
        dialogs_.databaseError(u"Istunnon tietoja ei voitu lukea"_s, error);
        ok->setEnabled(false);
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The final size must be known before centring. With an available area of 1920 x 1040 at
        // the origin and a dialog of 500 x 400, the centres are (959, 519) and (249, 199), so the
        // dialog moves to (710, 320).
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
}

QWidget* frmProperties::createGeneralPage() {
    txtSessionName_ = readOnlyBox(u"txtSessionName"_s);
    txtType_ = readOnlyBox(u"txtType"_s);
    txtLocation_ = readOnlyBox(u"txtLocation"_s);
    txtSize_ = readOnlyBox(u"txtSize"_s);
    // In both label pairs index 0 is the total and index 1 the subset: messages to the user, and
    // selected areas.
    lblMessages_ = {countLabel(u"lblMessages(0)"_s), countLabel(u"lblMessages(1)"_s)};
    lblAreas_ = {countLabel(u"lblAreas(0)"_s), countLabel(u"lblAreas(1)"_s)};
    txtCreated_ = readOnlyBox(u"txtCreated"_s);
    txtModified_ = readOnlyBox(u"txtModified"_s);

    auto* widget = new QWidget;
    auto* form = new QFormLayout(widget);
    form->addRow(txtSessionName_);
    form->addRow(u"Tyyppi:"_s, txtType_);
    form->addRow(u"Sijainti:"_s, txtLocation_);
    form->addRow(u"Koko:"_s, txtSize_);
    auto* counts = new QGridLayout;
    counts->addWidget(new QLabel(u"Viestejä:"_s), 0, 0);
    counts->addWidget(lblMessages_[0], 0, 1);
    counts->addWidget(new QLabel(u"Sinulle:"_s), 0, 2);
    counts->addWidget(lblMessages_[1], 0, 3);
    counts->addWidget(new QLabel(u"Alueita:"_s), 1, 0);
    counts->addWidget(lblAreas_[0], 1, 1);
    counts->addWidget(new QLabel(u"Valittu:"_s), 1, 2);
    counts->addWidget(lblAreas_[1], 1, 3);
    form->addRow(counts);
    form->addRow(u"Luotu:"_s, txtCreated_);
    form->addRow(u"Muokattu:"_s, txtModified_);
    // The dialog can't be widened by hand, so the box for the path gets a minimum width.
    txtLocation_->setMinimumWidth(320);
    return widget;
}

QWidget* frmProperties::createDetailsPage() {
    txtName_ = readOnlyBox(u"txtName"_s);
    txtSysop_ = readOnlyBox(u"txtSysop"_s);
    txtBBSid_ = readOnlyBox(u"txtBBSid"_s);
    chkPCBoard_ = new QCheckBox(u"Tukee PCBoard-postilaajennuksia"_s);
    chkPCBoard_->setObjectName(u"chkPCBoard"_s);
    // Display only: fill() sets the mark and store() doesn't read it.
    chkPCBoard_->setEnabled(false);
    auto* system = new QGroupBox(u"Sähköpostijärjestelmä"_s);
    auto* systemForm = new QFormLayout(system);
    systemForm->addRow(u"Nimi:"_s, txtName_);
    systemForm->addRow(u"Sysop:"_s, txtSysop_);
    systemForm->addRow(u"Tunnus:"_s, txtBBSid_);
    systemForm->addRow(chkPCBoard_);

    // A button group is no widget and gets no parent from a layout, so the dialog is made its
    // owner here.
    optFormat_ = new QButtonGroup(this);
    QGroupBox* format = optionFrame(u"Postin lähetysmuoto"_s, optFormat_, "optFormat",
                                    {u"QWK"_s, u"OMEN (yhteydettömän viestinnän ympäristö)"_s});
    connect(optFormat_, &QButtonGroup::idClicked, this, &frmProperties::formatClicked);
    optCharset_ = new QButtonGroup(this);
    // A QWK system's set is the user's choice (SF7 is no QWK set); an OMEN system names its
    // own in its packets, so there the options only show it.
    QGroupBox* charset = optionFrame(u"Merkistö"_s, optCharset_, "optCharset",
                                     {u"IBM"_s, u"ISO Latin-1"_s, u"SF7"_s, u"UTF-8"_s});
    // Everything starts disabled, and fill() enables three of the options for a QWK session. After
    // a failed load they all stay disabled.
    for (QAbstractButton* option : optCharset_->buttons())
        option->setEnabled(false);

    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(system);
    auto* options = new QHBoxLayout;
    options->addWidget(format);
    options->addWidget(charset);
    layout->addLayout(options);
    return widget;
}

QWidget* frmProperties::createAreasPage() {
    lstAreas_ = new QListWidget;
    lstAreas_->setObjectName(u"lstAreas"_s);
    auto* selected = new QGroupBox(u"Valitut viestialueet"_s);
    auto* selectedLayout = new QVBoxLayout(selected);
    selectedLayout->addWidget(lstAreas_);

    comEmailArea_ = new QComboBox;
    comEmailArea_->setObjectName(u"comEmailArea"_s);
    // With no free text allowed, the current text in store() is one of the listed areas.
    comEmailArea_->setEditable(false);
    auto* email = new QGroupBox(u"Sähköpostin lähetys"_s);
    auto* emailLayout = new QVBoxLayout(email);
    emailLayout->addWidget(new QLabel(u"Valitse sähköpostin lähetykseen käytettävä alue:"_s));
    emailLayout->addWidget(comEmailArea_);

    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(selected);
    layout->addWidget(email);
    return widget;
}

// Expects freshly created pages: the areas and e-mail areas are appended to their lists without
// clearing them, so a second call would double the rows.
void frmProperties::fill(const session::SessionProperties::Facts& facts) {
    record_ = facts.record;
    txtSessionName_->setText(facts.name);
    txtType_->setText(u"Istunto"_s);
    txtLocation_->setText(facts.location);
    txtSize_->setText(facts.size);
    lblMessages_[0]->setText(pieces(facts.incoming));
    lblMessages_[1]->setText(pieces(facts.personal));
    lblAreas_[0]->setText(pieces(int(facts.areas.size())));
    lblAreas_[1]->setText(pieces(facts.selectedAreas));
    txtCreated_->setText(facts.created);
    txtModified_->setText(facts.modified);

    for (const store::AreaRecord& area : facts.areas) {
        auto* line = new QListWidgetItem(area.name, lstAreas_);
        // Leaving out the selectable flag means a row can be ticked but not highlighted.
        line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Only the Selected bit decides the tick; other bits in the status are ignored.
        line->setCheckState((area.status & store::areastatus::Selected) ? Qt::Checked
                                                                        : Qt::Unchecked);
    }
    lstAreas_->setCurrentRow(-1);
    comEmailArea_->addItems(facts.emailAreas);

    txtName_->setText(record_.bbsName);
    txtSysop_->setText(record_.sysop);
    txtBBSid_->setText(record_.bbsId);
    // Button ids count from 0 while the stored formats count from Qwk, so Qwk becomes id 0 and Qwk
    // + 1 becomes id 1, the OMEN option. For a format outside the two there is no button, nothing
    // gets checked, and store() keeps the stored value.
    const int format = record_.format - store::packetformat::Qwk;
    if (QAbstractButton* option = optFormat_->button(format))
        option->setChecked(true);
    // setChecked() doesn't emit idClicked, so the area list has to be brought into line by a
    // direct call.
    formatClicked(format);
    chkPCBoard_->setChecked(record_.pcboard);
    // The stored code serves directly as the button id, so the order of the captions in
    // createDetailsPage() has to match the store::charset codes.
    if (QAbstractButton* option = optCharset_->button(record_.charset))
        option->setChecked(true);
    packet_ = facts.packet;
    const bool qwk = record_.format == store::packetformat::Qwk;
    // Each of these codes needs a radio button, since the result of button() is used without a
    // null check.
    for (const int id : {store::charset::Ibm, store::charset::Latin1, store::charset::Utf8})
        optCharset_->button(id)->setEnabled(qwk);

    // Adding items makes the first one current by itself. Setting the index explicitly undoes
    // that: an e-mail area missing from the list gives -1, which shows no choice and makes store()
    // pass an empty string.
    comEmailArea_->setCurrentIndex(int(facts.emailAreas.indexOf(facts.emailArea)));
}

void frmProperties::formatClicked(int option) {
    // Id 1 is OMEN, the one format for which the area list is switched on.
    settingscontrols::switchControl(lstAreas_, option == 1);
}

void frmProperties::store() {
    session::SessionProperties::Changes changes;
    // An option that no stored value selected keeps the stored value.
    const int format = optFormat_->checkedId();
    changes.format = format >= 0 ? format + store::packetformat::Qwk : record_.format;
    changes.charset = chosenCharset();
    // One flag per row, without names, so the rows must stay in the order in which fill() added
    // the areas.
    for (int i = 0; i < lstAreas_->count(); ++i)
        changes.selected.append(lstAreas_->item(i)->checkState() == Qt::Checked);
    changes.emailArea =
        comEmailArea_->currentIndex() >= 0 ? comEmailArea_->currentText() : QString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        properties_.save(changes);
    } catch (const store::DatabaseError& error) {
        // Override cursors stack, so each way out has to restore once. It happens before the error
        // box opens, which would otherwise show the wait cursor.
        QApplication::restoreOverrideCursor();
        dialogs_.databaseError(u"Istunnon tietoja ei voitu tallentaa"_s, error);
        return;
    }
    QApplication::restoreOverrideCursor();
    // record_ still holds the values from before the save, so this compares the new set with the
    // old one. The offer comes after the save, and a failed save never reaches it.
    if (record_.format == store::packetformat::Qwk && changes.charset != record_.charset)
        offerReread(changes.charset);
    accept();
}

// checkedId() is -1 when no option is checked; the stored set is then kept, and store() sees no
// change.
int frmProperties::chosenCharset() const {
    const int charset = optCharset_->checkedId();
    return charset >= 0 ? charset : record_.charset;
}

void frmProperties::offerReread(int charset) {
    // A yes is possible only with a packet present, so rereadPacket_ receives a real path. It is
    // set before store() calls accept(), and is thus in place when the dialog closes.
    if (askCharsetReread(dialogs_, record_.bbsName, packet_, charset))
        rereadPacket_ = packet_;
}

} // namespace rilo::ui
