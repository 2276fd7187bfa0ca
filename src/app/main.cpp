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
#include "ui/shared/IconTheme.h"
#include "ui/shared/QtDialogs.h"

#include "app/SingleInstance.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// Runs the welcome window and carries out what the user chose in the main window.
void runWelcome(rilo::ui::frmMain& window, const rilo::store::AppFolders& folders,
                rilo::store::SettingsStore& settings, rilo::store::Dialogs& dialogs) {
    using Kind = rilo::ui::WelcomeChoice::Kind;
    rilo::ui::frmWelcome welcome(folders, settings, dialogs, &window);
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

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

const char* const kUsage = "Käyttö: rilo [VIESTIPAKETTI | ISTUNTO.dks]\n"
                           "       rilo --help | --version\n";

// Options are read before any window exists, so that they work without a display. Returns the
// program's exit code when it is to end at once.
std::optional<int> handleOptions(int argc, char* argv[]) {
    if (argc < 2)
        return std::nullopt;
    const QString first = QString::fromLocal8Bit(argv[1]);
    if (first == u"--help" || first == u"-h") {
        print(stdout, QString::fromUtf8(kUsage) +
                          QStringLiteral("\nAvaa viestipaketin tai tallennetun istunnon. Jos rilo "
                                         "on jo käynnissä, tiedosto avataan siinä.\n\n"
                                         "  --help     näyttää tämän ohjeen\n"
                                         "  --version  näyttää ohjelman version\n"));
        return 0;
    }
    if (first == u"--version" || first == u"-v") {
        print(stdout, QStringLiteral("rilo %1\n").arg(QStringLiteral(RILO_VERSION)));
        return 0;
    }
    if (first.startsWith(u'-') && first.size() > 1) {
        print(stderr, QStringLiteral("rilo: tuntematon valitsin %1\n").arg(first) +
                          QString::fromUtf8(kUsage));
        return 2;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> exitCode = handleOptions(argc, argv))
        return *exitCode;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rilo"));
    QApplication::setApplicationVersion(QStringLiteral(RILO_VERSION));

    const QStringList arguments = QApplication::arguments();
    const QString startPath =
        arguments.size() > 1 ? QFileInfo(arguments.at(1)).absoluteFilePath() : QString();
    rilo::store::AppFolders folders;
    // A rilo already running for this user takes the file and comes to the front.
    const QString instanceName = rilo::app::SingleInstance::socketName(folders.settingsFile());
    if (rilo::app::SingleInstance::handOver(instanceName, startPath, 1000))
        return 0;
    rilo::app::SingleInstance instance(instanceName);
    instance.listen();

    // A packet to open is inflated on a thread of its own while the window is built.
    std::unique_ptr<rilo::importer::ZipReadAhead> readAhead;
    if (!startPath.isEmpty() && !startPath.endsWith(QStringLiteral(".dks"), Qt::CaseInsensitive))
        readAhead = std::make_unique<rilo::importer::ZipReadAhead>(startPath);
    rilo::store::installQtTranslations(app);
    rilo::ui::installIconFallback();

    rilo::ui::frmSplash splash;
    splash.showAsSplash();
    QApplication::processEvents();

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
        if (dialog.exec() == QDialog::Accepted && mainWindow)
            mainWindow->followSystemCharset();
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
        runWelcome(window, folders, settings, dialogs);
    };
    services.showProperties =
        [&](QWidget* parent,
            rilo::session::OpenSession& session) -> std::optional<std::pair<QString, int>> {
        rilo::ui::frmProperties dialog(session, settings, dialogs, parent);
        dialog.exec();
        if (!dialog.rereadPacket())
            return std::nullopt;
        return std::pair(*dialog.rereadPacket(), dialog.chosenCharset());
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
    QObject::connect(&instance, &rilo::app::SingleInstance::fileReceived, &window,
                     [&window](const QString& path) {
                         window.showNormal();
                         window.raise();
                         window.activateWindow();
                         // After the hand-over's answer has gone, outside the socket's signal.
                         if (!path.isEmpty())
                             QTimer::singleShot(0, &window,
                                                [&window, path] { window.openFile(path); });
                     });
    window.startUp(startPath);
    return QApplication::exec();
}
