#include "import/ZipReadAhead.h"
#include "session/OpenSession.h"
#include "store/AppFolders.h"
#include "store/Clock.h"
#include "store/Database.h"
#include "store/ProcessRunner.h"
#include "store/QtTranslations.h"
#include "store/ReadMe.h"
#include "store/SettingsStore.h"
#include "ui/main/MessageWindows.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmMoveMsg.h"
#include "ui/main/frmSplash.h"
#include "ui/main/frmWelcome.h"
#include "ui/session/frmProperties.h"
#include "ui/settings/frmSettings.h"
#include "ui/shared/QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include <memory>

namespace {

// Runs the welcome window and carries out what the user chose in the main window.
void runWelcome(rilo::ui::frmMain& window, const rilo::store::AppFolders& folders,
                rilo::store::SettingsStore& settings) {
    using Kind = rilo::ui::WelcomeChoice::Kind;
    rilo::ui::frmWelcome welcome(folders, settings, &window);
    welcome.exec();
    const rilo::ui::WelcomeChoice& choice = welcome.choice();
    switch (choice.kind) {
    case Kind::OpenSession:
        window.openSession(choice.path);
        break;
    case Kind::OpenPacket:
        window.openPacket(choice.path);
        break;
    case Kind::EmptySession:
        window.newEmptySession(choice.bbsName);
        break;
    case Kind::Cancelled:
        break;
    }
    window.UpdateMainForm();
}

} // namespace

int main(int argc, char* argv[]) {
    // A packet to open is inflated on a thread of its own while the window is built.
    std::unique_ptr<rilo::importer::ZipReadAhead> readAhead;
    if (argc > 1) {
        const QString start = QString::fromLocal8Bit(argv[1]);
        if (!start.endsWith(QStringLiteral(".dks"), Qt::CaseInsensitive))
            readAhead = std::make_unique<rilo::importer::ZipReadAhead>(start);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rilo"));
    QApplication::setApplicationVersion(QStringLiteral(RILO_VERSION));
    rilo::store::installQtTranslations(app);

    rilo::ui::frmSplash splash;
    splash.showAsSplash();
    QApplication::processEvents();

    rilo::store::AppFolders folders;
    folders.ensureExists();
    rilo::store::ensureReadMe(folders,
                              rilo::store::installedDataFile(QStringLiteral("Lueminut.txt"),
                                                             QCoreApplication::applicationDirPath(),
                                                             QStringLiteral(RILO_SOURCE_DATA_DIR)));
    rilo::store::SettingsStore settings(folders.settingsFile());
    rilo::ui::QtDialogs dialogs;
    rilo::store::QtProcessRunner runner;
    rilo::store::SystemClock clock;

    rilo::ui::MainWindowServices services{folders, settings, dialogs,
                                          runner,  clock,    readAhead.get()};
    rilo::ui::frmMain* mainWindow = nullptr;
    services.showSettings = [&](QWidget* parent) {
        // The e-mail address proposal depends on the mail system shown.
        QString bbsName;
        try {
            if (mainWindow && mainWindow->openSession())
                bbsName = mainWindow->openSession()->record().bbsName;
        } catch (const rilo::store::DatabaseError&) {
        }
        rilo::ui::frmSettings dialog(settings, dialogs, bbsName,
                                     rilo::store::AppFolders::downloadFolder(), parent);
        dialog.exec();
    };
    services.chooseMoveTarget = [](QWidget* parent, const QString& bbsName,
                                   const QList<rilo::store::AreaRecord>& areas) {
        rilo::ui::frmMoveMsg dialog(bbsName, areas, parent);
        dialog.exec();
        return dialog.tag();
    };
    services.openDocument = [&dialogs](const QString& path) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
            dialogs.message(QStringLiteral("Tiedostoa %1 ei voitu avata: työpöydällä ei ole "
                                           "ohjelmaa, joka avaisi sen.")
                                .arg(QDir::toNativeSeparators(path)),
                            rilo::store::Dialogs::Icon::Exclamation);
        }
    };
    services.showWelcome = [&](rilo::ui::frmMain& window) {
        runWelcome(window, folders, settings);
    };
    services.showProperties = [&](QWidget* parent, rilo::session::OpenSession& session) {
        rilo::ui::frmProperties dialog(session, settings, dialogs, parent);
        dialog.exec();
    };
    services.showAbout = [](QWidget* parent) {
        rilo::ui::frmSplash about(parent);
        about.exec();
    };

    rilo::ui::frmMain window(services);
    mainWindow = &window;
    dialogs.setParent(&window);

    rilo::ui::MessageWindowServices windowServices{folders, settings, dialogs, clock};
    windowServices.showSettings = services.showSettings;
    windowServices.showAbout = services.showAbout;
    windowServices.chooseMoveTarget = services.chooseMoveTarget;
    windowServices.openDocument = services.openDocument;
    // Owned by the main window; opens the viewer and the editors.
    new rilo::ui::MessageWindows(window, windowServices);
    splash.close();
    const QStringList arguments = QApplication::arguments();
    window.startUp(arguments.size() > 1 ? arguments.at(1) : QString());
    return QApplication::exec();
}
