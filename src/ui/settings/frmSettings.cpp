#include "frmSettings.h"

#include "SettingsConnectionPage.h"
#include "SettingsFormatPage.h"
#include "SettingsGeneralPage.h"
#include "SettingsNewMailPage.h"
#include "SettingsProgramsPage.h"
#include "SettingsQuotePage.h"

#include "session/SettingsSaver.h"
#include "session/SettingsValues.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rilo::ui {

frmSettings::frmSettings(store::SettingsStore& settings, store::Dialogs& dialogs,
                         const QString& currentBbsName, const QString& proposedFolder,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , settings_(settings)
    , dialogs_(dialogs) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Asetukset"));
    setModal(true);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("Peruuta"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // No button is the default when the dialog opens; the tag box makes its own default.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);

    general_ = new SettingsGeneralPage(dialogs, ok);
    programs_ = new SettingsProgramsPage(dialogs);
    quoting_ = new SettingsQuotePage;
    formatting_ = new SettingsFormatPage;
    newMail_ = new SettingsNewMailPage;

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    const std::array<std::pair<QWidget*, QString>, 5> pages{{
        {general_, QStringLiteral("Yleiset")},
        {programs_, QStringLiteral("Ohjelmat")},
        {quoting_, QStringLiteral("Lainaus")},
        {formatting_, QStringLiteral("Muotoilu")},
        {newMail_, QStringLiteral("Uusi posti")},
    }};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i].first->setObjectName(QStringLiteral("tabSettings(%1)").arg(i));
        tabs_->addTab(pages[i].first, pages[i].second);
    }
    connection_ = new SettingsConnectionPage;
    connection_->setObjectName(QStringLiteral("tabConnection"));
    tabs_->addTab(connection_, QStringLiteral("Yhteys"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &frmSettings::store);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    const session::SettingsValues values =
        session::loadSettingsValues(settings_, currentBbsName, proposedFolder);
    general_->load(values);
    programs_->load(values);
    quoting_->load(values);
    formatting_->load(values);
    newMail_->load(values);
    connection_->load(settings_, currentBbsName);

    // Centred on the screen, not on the window that opened it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
}

void frmSettings::showPage(Page page) {
    tabs_->setCurrentIndex(page);
}

void frmSettings::store() {
    session::SettingsValues values;
    general_->collect(values);
    programs_->collect(values);
    quoting_->collect(values);
    formatting_->collect(values);
    newMail_->collect(values);
    // The connections have no check of their own; they are kept whatever stops the rest.
    connection_->save(settings_);

    const session::SettingsSaveStop stop = session::saveSettingsValues(values, settings_, dialogs_);
    programs_->showFolders(values);
    switch (stop) {
    case session::SettingsSaveStop::None:
        accept();
        return;
    case session::SettingsSaveStop::DownloadFolder:
        programs_->focusFolder(session::SettingsValues::Download);
        return;
    case session::SettingsSaveStop::UploadFolder:
        programs_->focusFolder(session::SettingsValues::Upload);
        return;
    case session::SettingsSaveStop::BodyMissing:
        showPage(Formatting);
        return;
    }
}

} // namespace rilo::ui
