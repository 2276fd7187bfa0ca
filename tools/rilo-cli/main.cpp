// rilo-cli: the mail reader's core operations from the command line, for scripts and
// measurements. It runs the same code as the windows, with the user's settings.
//
//   rilo-cli import PACKET [--as SESSIONFILE]
//   rilo-cli reply SESSIONFILE
//   rilo-cli search SESSIONFILE [criteria]   (see SearchCommand.h)
//   rilo-cli fetch SYSTEM | send SYSTEM      (see TransferCommand.h)
//   rilo-cli --help | --version
//
// On success import and reply print the path of the file made as the last line of standard
// output, and search prints the messages found; on failure the Finnish message goes to standard
// error and the exit status is not zero.

#include "ConsoleDialogs.h"
#include "SearchCommand.h"
#include "TransferCommand.h"
#include "import/PacketOpener.h"
#include "reply/ReplyPacketBuilder.h"
#include "store/AppFolders.h"
#include "store/Clock.h"
#include "store/ProcessRunner.h"
#include "store/QtTranslations.h"
#include "store/SessionDatabase.h"
#include "store/SettingsStore.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

void printError(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

QString usageText() {
    return QStringLiteral("Käyttö: rilo-cli import PAKETTI [--as ISTUNTOTIEDOSTO]\n"
                          "       rilo-cli reply ISTUNTOTIEDOSTO\n       ") +
           rilo::cli::searchUsage() +
           QStringLiteral("\n       rilo-cli fetch JÄRJESTELMÄ\n       rilo-cli send JÄRJESTELMÄ"
                          "\n       rilo-cli --help | --version");
}

int usage() {
    printError(usageText());
    return 2;
}

int help() {
    const QString text =
        usageText() +
        QStringLiteral(
            "\n\n"
            "  import     avaa QWK- tai OMEN-paketin tallennetuksi istunnoksi ja tulostaa\n"
            "             istuntotiedoston polun (--as: istuntotiedoston nimi)\n"
            "  reply      tallentaa istunnon vastauspaketin lähetyskansioon ja tulostaa\n"
            "             paketin polun\n"
            "  search     hakee istunnon saapuneista viesteistä ja tulostaa löydetyt,\n"
            "             yksi viesti riviä kohden\n"
            "  fetch      hakee postijärjestelmän viestipaketin FTP:llä vastaanottokansioon,\n"
            "             avaa sen istunnoksi ja tulostaa istuntotiedoston polun\n"
            "  send       lähettää lähetyskansiossa odottavan vastauspaketin FTP:llä\n"
            "             (salasana avainnipusta tai tiedostosta ~/.netrc)\n"
            "  --help     näyttää tämän ohjeen\n"
            "  --version  näyttää ohjelman version\n\n"
            "Asetukset luetaan samasta rilo.ini-tiedostosta kuin ikkunaohjelmassa.\n");
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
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
    // Standard output names the session alone; what the import noted goes to standard error.
    for (const QString& text : result.warnings + result.notes)
        printError(text);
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
    QCoreApplication::setApplicationVersion(QStringLiteral(RILO_VERSION));
    rilo::store::installQtTranslations(app);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (command == u"--help" || command == u"-h")
        return help();
    if (command == u"--version") {
        std::printf("rilo-cli %s\n", RILO_VERSION);
        return 0;
    }
    if (command == u"import")
        return importPacket(args);
    if (command == u"reply")
        return saveReply(args);
    if (command == u"search")
        return rilo::cli::searchSession(args);
    if (command == u"fetch" || command == u"send")
        return rilo::cli::transferMail(command, args);
    return usage();
}
