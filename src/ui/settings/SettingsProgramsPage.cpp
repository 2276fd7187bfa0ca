#include "SettingsProgramsPage.h"

#include "SettingsControls.h"

#include "session/SettingsValues.h"
#include "store/Dialogs.h"
#include "store/TerminalConfig.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rilo::ui {

namespace {

using Box = session::SettingsValues::FolderBox;

// The box each browse button fills.
constexpr std::array<Box, 3> kBrowsedBox{Box::TerminalProgram, Box::Encoder, Box::Decoder};

// The choosers' file types. Linux names keep their letter case, so both cases are offered; the
// encoder and decoder may also be the project's own programs ("rilo-uuencode").
const std::array<QString, 3> kBrowseFilter{
    QStringLiteral("Tuetut tietoliikenneohjelmat (telix.exe tm.exe terminat.exe TELIX.EXE "
                   "TM.EXE TERMINAT.EXE);;Kaikki tiedostot (*)"),
    QStringLiteral("UUencode (*uuencode* *UUENCODE*);;Kaikki tiedostot (*)"),
    QStringLiteral("UUdecode (*uudecode* *UUDECODE*);;Kaikki tiedostot (*)")};

QPushButton* browseButton(const QString& name) {
    auto* button = new QPushButton(QStringLiteral("..."));
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The titles of the folder choosers beside the download and upload boxes.
const std::array<QString, 2> kFolderTitle{QStringLiteral("Valitse vastaanottokansio"),
                                          QStringLiteral("Valitse lähetyskansio")};

} // namespace

SettingsProgramsPage::SettingsProgramsPage(store::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent)
    , dialogs_(dialogs) {
    for (std::size_t i = 0; i < folders_.size(); ++i) {
        folders_[i] = new QLineEdit;
        folders_[i]->setObjectName(QStringLiteral("txtFolder(%1)").arg(i));
        folders_[i]->setMinimumWidth(280);
    }
    for (std::size_t button = 0; button < kBrowsedBox.size(); ++button) {
        QLineEdit* box = folders_[kBrowsedBox[button]];
        box->setReadOnly(true);
        // A typed key opens the chooser, the box itself cannot be typed into.
        settingscontrols::onTypedKey(box, [this, button] { browse(static_cast<int>(button)); });
    }

    auto* terminal = new QGroupBox(QStringLiteral("Pääteohjelma"));
    terminal->setObjectName(QStringLiteral("fraTerminal"));
    auto* terminalGrid = new QGridLayout(terminal);
    terminalGrid->addWidget(new QLabel(QStringLiteral("Ohjelma:")), 0, 0);
    terminalGrid->addWidget(folders_[Box::TerminalProgram], 0, 1);
    terminalGrid->addWidget(new QLabel(QStringLiteral("Vastaanotto:")), 1, 0);
    terminalGrid->addWidget(folders_[Box::Download], 1, 1);
    terminalGrid->addWidget(new QLabel(QStringLiteral("Lähetys:")), 2, 0);
    terminalGrid->addWidget(folders_[Box::Upload], 2, 1);

    format_ = new QComboBox;
    format_->setObjectName(QStringLiteral("comUUFormat"));
    format_->addItems(
        {QStringLiteral("UU-koodi"), QStringLiteral("XX-koodi"), QStringLiteral("MIME Base64")});
    limit_ = new QSpinBox;
    limit_->setObjectName(QStringLiteral("updUULimit"));
    limit_->setRange(1, 99999);
    // The number box of the spin button, findable by the name the program gives it.
    if (auto* number = limit_->findChild<QLineEdit*>())
        number->setObjectName(QStringLiteral("txtUULimit"));

    auto* attachments = new QGroupBox(QStringLiteral("Tiedostoliitteet"));
    attachments->setObjectName(QStringLiteral("fraAttachments"));
    auto* attachmentGrid = new QGridLayout(attachments);
    attachmentGrid->addWidget(new QLabel(QStringLiteral("UUencode:")), 0, 0);
    attachmentGrid->addWidget(folders_[Box::Encoder], 0, 1);
    attachmentGrid->addWidget(new QLabel(QStringLiteral("UUdecode:")), 1, 0);
    attachmentGrid->addWidget(folders_[Box::Decoder], 1, 1);
    attachmentGrid->addWidget(new QLabel(QStringLiteral("Muoto:")), 2, 0);
    attachmentGrid->addWidget(format_, 2, 1, Qt::AlignLeft);
    auto* sentence = new QHBoxLayout;
    sentence->addWidget(new QLabel(QStringLiteral("Lähetä useassa osassa")));
    sentence->addWidget(limit_);
    sentence->addWidget(new QLabel(QStringLiteral("kt suuremmat liitteet")));
    sentence->addStretch();
    attachmentGrid->addLayout(sentence, 3, 0, 1, 3);

    for (std::size_t button = 0; button < kBrowsedBox.size(); ++button) {
        QPushButton* browser = browseButton(QStringLiteral("cmdBrowse(%1)").arg(button));
        connect(browser, &QPushButton::clicked, this,
                [this, button] { browse(static_cast<int>(button)); });
        if (button == 0)
            terminalGrid->addWidget(browser, 0, 2);
        else
            attachmentGrid->addWidget(browser, static_cast<int>(button) - 1, 2);
    }

    for (const Box box : {Box::Download, Box::Upload}) {
        QPushButton* browser = browseButton(QStringLiteral("cmdBrowseFolder(%1)").arg(box));
        browser->setToolTip(kFolderTitle[box]);
        connect(browser, &QPushButton::clicked, this, [this, box] { browseFolder(box); });
        terminalGrid->addWidget(browser, box == Box::Download ? 1 : 2, 2);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(terminal);
    layout->addWidget(attachments);
    layout->addStretch();
}

void SettingsProgramsPage::load(const session::SettingsValues& values) {
    showFolders(values);
    format_->setCurrentIndex(values.attachmentFormat);
    limit_->setValue(values.attachmentSize);
}

void SettingsProgramsPage::showFolders(const session::SettingsValues& values) {
    for (std::size_t i = 0; i < folders_.size(); ++i)
        folders_[i]->setText(values.folders[i]);
}

void SettingsProgramsPage::collect(session::SettingsValues& values) const {
    for (std::size_t i = 0; i < folders_.size(); ++i)
        values.folders[i] = folders_[i]->text();
    values.attachmentFormat = format_->currentIndex();
    values.attachmentSize = limit_->value();
}

void SettingsProgramsPage::focusFolder(int box) {
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(ancestor)) {
            tabs->setCurrentWidget(this);
            break;
        }
    }
    folders_[static_cast<std::size_t>(box)]->setFocus();
}

void SettingsProgramsPage::browse(int button) {
    if (button < 0 || button >= static_cast<int>(kBrowsedBox.size()))
        return;
    store::Dialogs::FileRequest request;
    request.title = QStringLiteral("Etsi ohjelma");
    request.filter = kBrowseFilter[static_cast<std::size_t>(button)];
    request.folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const std::optional<QString> path = dialogs_.openFileName(request);
    if (!path)
        return;
    folders_[kBrowsedBox[static_cast<std::size_t>(button)]]->setText(*path);
    if (button == 0)
        readTerminalFolders(*path);
}

void SettingsProgramsPage::browseFolder(int box) {
    if (box != Box::Download && box != Box::Upload)
        return;
    QLineEdit* edit = folders_[static_cast<std::size_t>(box)];
    const QString current = edit->text().trimmed();
    const QString start = !current.isEmpty() && QFileInfo(current).isDir()
                              ? current
                              : QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    const std::optional<QString> folder =
        dialogs_.folderName(kFolderTitle[static_cast<std::size_t>(box)], start);
    if (folder)
        edit->setText(QDir::toNativeSeparators(*folder));
}

void SettingsProgramsPage::readTerminalFolders(const QString& programPath) {
    const store::TerminalConfigResult config = store::readTerminalConfig(programPath);
    if (!config.error.isEmpty()) {
        dialogs_.message(config.error, store::Dialogs::Icon::Exclamation);
        return;
    }
    if (config.folders.download)
        folders_[Box::Download]->setText(*config.folders.download);
    if (config.folders.upload)
        folders_[Box::Upload]->setText(*config.folders.upload);
}

} // namespace rilo::ui
