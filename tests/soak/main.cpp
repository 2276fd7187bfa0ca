// Drives rilo's real windows offscreen with random but meaningful use for a given time, from a
// printed seed, and reports a hang; crashes and memory faults are reported by the sanitizers
// of the build it runs in.
#include "ActionLog.h"
#include "Monkey.h"
#include "SoakDialogs.h"
#include "SoakPackets.h"
#include "SoakRandom.h"
#include "SoakRunner.h"

#include "TestEnvironment.h"

#include "session/OpenSession.h"
#include "store/AppFolders.h"
#include "store/Clock.h"
#include "store/SettingsStore.h"
#include "ui/main/MessageWindows.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmMoveMsg.h"
#include "ui/main/frmSplash.h"
#include "ui/main/frmWelcome.h"
#include "ui/session/frmProperties.h"
#include "ui/settings/frmSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define RILO_SOAK_SANITIZED 1
#endif

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

soak::ActionLog* activeLog = nullptr;

void printRecent() {
    if (activeLog)
        std::fprintf(stderr, "Viimeiset toiminnot:\n%s", activeLog->recent().c_str());
}

// An exception that left an event handler: its text, then the last actions.
[[noreturn]] void onTerminate() {
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "rilo-soak: käsittelemätön poikkeus: %s\n", error.what());
        } catch (...) {
            std::fprintf(stderr, "rilo-soak: käsittelemätön poikkeus\n");
        }
    }
    printRecent();
    std::abort();
}

extern "C" void onFatalSignal(int signal) {
    printRecent();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

struct Options {
    int seconds = 60;
    int hangSeconds = 120;
    std::uint64_t seed = std::random_device()();
    bool verbose = false;
};

std::optional<Options> parse(const QStringList& arguments) {
    Options options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        bool ok = true;
        if (argument == u"--seconds"_s && hasValue)
            options.seconds = arguments.at(++i).toInt(&ok);
        else if (argument == u"--seed"_s && hasValue)
            options.seed = arguments.at(++i).toULongLong(&ok);
        else if (argument == u"--hang"_s && hasValue)
            options.hangSeconds = arguments.at(++i).toInt(&ok);
        else if (argument == u"--verbose"_s)
            options.verbose = true;
        else
            ok = false;
        if (!ok)
            return std::nullopt;
    }
    return options;
}

// Stops the program with the last actions when the event loop has stood still too long.
class Watchdog {
public:
    Watchdog(const std::atomic<std::uint64_t>& heartbeat, int hangSeconds)
        : thread_([this, &heartbeat, hangSeconds] {
            std::uint64_t seen = heartbeat.load();
            auto since = std::chrono::steady_clock::now();
            while (!stop_.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                const std::uint64_t now = heartbeat.load();
                if (now != seen) {
                    seen = now;
                    since = std::chrono::steady_clock::now();
                } else if (std::chrono::steady_clock::now() - since >
                           std::chrono::seconds(hangSeconds)) {
                    std::fprintf(stderr, "rilo-soak: jumissa yli %d s\n", hangSeconds);
                    printRecent();
                    std::abort();
                }
            }
        }) {}
    ~Watchdog() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The offscreen platform's notes on what it cannot do say nothing about rilo.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(u"This plugin does not support"_s))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

int main(int argc, char* argv[]) {
    // Every file the run writes stays in a temporary folder: homes, sessions, saved files.
    test::TestEnvironment environment;
    const QString root = environment.root();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qunsetenv(name);
    QDir().mkpath(environment.home() + u"Downloads"_s);
    const QString runtime = root + u"run"_s;
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    QDir::setCurrent(root);
    qputenv("QT_QPA_PLATFORM", "offscreen");

    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"rilo"_s);
    QApplication::setQuitOnLastWindowClosed(false);
    const std::optional<Options> parsed = parse(QApplication::arguments());
    if (!parsed) {
        std::fprintf(stderr, "Käyttö: rilo-soak [--seconds N] [--seed N] [--hang N] [--verbose]\n");
        return 2;
    }
    const Options options = *parsed;
    std::printf("rilo-soak: siemen %llu, %d s\n", static_cast<unsigned long long>(options.seed),
                options.seconds);
    std::fflush(stdout);

    soak::SoakRandom random(options.seed);
    if (!soak::writeSoakPackets(random, environment.home() + u"Downloads"_s)) {
        std::fprintf(stderr, "rilo-soak: paketteja ei voitu kirjoittaa\n");
        return 1;
    }
    soak::ActionLog log(options.verbose);
    activeLog = &log;
    std::set_terminate(onTerminate);
#ifdef RILO_SOAK_SANITIZED
    // The sanitizers report memory faults themselves; failed assertions still abort.
    __sanitizer_set_death_callback(printRecent);
    std::signal(SIGABRT, onFatalSignal);
#else
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, onFatalSignal);
#endif

    store::AppFolders folders;
    folders.ensureExists();
    store::SettingsStore settings(folders.settingsFile());
    soak::SoakDialogs dialogs(random, root);
    soak::SoakRunner runner;
    store::SystemClock clock;

    ui::MainWindowServices services{folders, settings, dialogs, runner, clock};
    ui::frmMain* mainWindow = nullptr;
    services.showSettings = [&](QWidget* parent) {
        QString bbsName;
        if (mainWindow && mainWindow->openSession())
            bbsName = mainWindow->openSession()->record().bbsName;
        ui::frmSettings dialog(settings, dialogs, bbsName, store::AppFolders::downloadFolder(),
                               parent);
        dialog.exec();
    };
    services.chooseMoveTarget = [](QWidget* parent, const QString& bbsName,
                                   const QList<store::AreaRecord>& areas) {
        ui::frmMoveMsg dialog(bbsName, areas, parent);
        dialog.exec();
        return dialog.tag();
    };
    services.openDocument = [](const QString&) {};
    services.showWelcome = [&](ui::frmMain& window) {
        ui::frmWelcome welcome(folders, settings, dialogs, &window);
        welcome.exec();
        const ui::WelcomeChoice& choice = welcome.choice();
        using Kind = ui::WelcomeChoice::Kind;
        if (choice.kind == Kind::OpenSession)
            window.openSession(choice.path);
        else if (choice.kind == Kind::OpenPacket)
            window.openPacket(choice.path);
        else if (choice.kind == Kind::EmptySession)
            window.newEmptySession(choice.bbsName);
        window.UpdateMainForm();
    };
    services.showProperties =
        [&](QWidget* parent,
            session::OpenSession& session) -> std::optional<std::pair<QString, int>> {
        ui::frmProperties dialog(session, settings, dialogs, parent);
        dialog.exec();
        if (!dialog.rereadPacket())
            return std::nullopt;
        return std::pair(*dialog.rereadPacket(), dialog.chosenCharset());
    };
    services.showAbout = [](QWidget* parent) {
        ui::frmSplash about(parent);
        about.exec();
    };

    int exitCode = 0;
    {
        ui::frmMain window(services);
        mainWindow = &window;
        ui::MessageWindowServices windowServices{folders, settings, dialogs, clock};
        windowServices.showSettings = services.showSettings;
        windowServices.showAbout = services.showAbout;
        windowServices.chooseMoveTarget = services.chooseMoveTarget;
        windowServices.openDocument = services.openDocument;
        windowServices.processRunner = &runner;
        new ui::MessageWindows(window, windowServices);

        soak::Monkey monkey(random, window, std::chrono::seconds(options.seconds), log,
                            [&runner] { return runner.busy(); });
        QObject::connect(&monkey, &soak::Monkey::finished, &app, &QCoreApplication::quit);
        Watchdog watchdog(monkey.heartbeat(), options.hangSeconds);
        monkey.start();
        QTimer::singleShot(0, &window, [&window] { window.startUp(); });
        exitCode = QApplication::exec();
    }

    std::printf("rilo-soak: %lld toimintoa, %d ilmoitusta, %d kysymystä\n", log.total(),
                dialogs.messages(), dialogs.questions());
    const QMap<QString, int> counts = log.counts();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        std::printf("  %-18s %d\n", qPrintable(it.key()), it.value());
    activeLog = nullptr;
    return exitCode;
}
