// rilo-cli: the mail reader's core operations from the command line, for scripts and
// measurements. It runs the same code as the windows, with the user's settings.
//
//   rilo-cli import PACKET [--as SESSIONFILE]
//   rilo-cli reply SESSIONFILE
//
// On success the last line of standard output is the path of the file made; on failure the
// Finnish message goes to standard error and the exit status is not zero.

#include "ConsoleDialogs.h"
#include "import/PacketOpener.h"
#include "reply/ReplyPacketBuilder.h"
#include "store/AppFolders.h"
#include "store/Clock.h"
#include "store/ProcessRunner.h"
#include "store/SessionDatabase.h"
#include "store/SettingsStore.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

void printError(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

int usage() {
    printError(QStringLiteral("Käyttö: rilo-cli import PAKETTI [--as ISTUNTOTIEDOSTO]\n"
                              "       rilo-cli reply ISTUNTOTIEDOSTO"));
    return 2;
}

int importPacket(const QStringList& args) {
    if (args.isEmpty())
        return usage();
    const QString packet = args[0];
    rilo::importer::OpenPacketOptions options;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == u"--as" && i + 1 < args.size())
            options.sessionPath = QFileInfo(args[++i]).absoluteFilePath();
        else
            return usage();
    }

    rilo::store::AppFolders folders;
    if (!folders.ensureExists()) {
        printError(
            QStringLiteral("Ohjelmakansiota %1 ei voitu luoda.").arg(folders.programFolder()));
        return 1;
    }
    rilo::store::SettingsStore settings(folders.settingsFile());
    rilo::cli::ConsoleDialogs dialogs;
    rilo::importer::SilentProgress progress;
    rilo::store::QtProcessRunner runner;
    rilo::store::SystemClock clock;
    rilo::importer::PacketOpener opener(folders, settings, dialogs, progress, runner, clock);
    const rilo::importer::OpenPacketResult result = opener.open(packet, options);
    if (!result.ok) {
        printError(result.error);
        if (!result.details.isEmpty())
            printError(result.details);
        return 1;
    }
    std::printf("%s\n", result.sessionPath.toLocal8Bit().constData());
    return 0;
}

int saveReply(const QStringList& args) {
    if (args.size() != 1)
        return usage();
    rilo::store::AppFolders folders;
    rilo::store::SettingsStore settings(folders.settingsFile());
    rilo::cli::ConsoleDialogs dialogs;
    rilo::importer::SilentProgress progress;
    rilo::store::QtProcessRunner runner;
    try {
        rilo::store::SessionDatabase session(args[0]);
        rilo::reply::ReplyPacketBuilder builder(session, settings, dialogs, progress, runner);
        const rilo::reply::SaveReplyResult result = builder.save();
        if (!result.ok) {
            printError(result.error);
            if (!result.details.isEmpty())
                printError(result.details);
            return 1;
        }
        std::printf("%s\n", result.archivePath.toLocal8Bit().constData());
        return 0;
    } catch (const rilo::store::DatabaseError& error) {
        printError(QStringLiteral("Istuntoa %1 ei voitu avata.").arg(error.path()));
        printError(error.detail());
        return 1;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rilo"));
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (command == u"import")
        return importPacket(args);
    if (command == u"reply")
        return saveReply(args);
    return usage();
}
