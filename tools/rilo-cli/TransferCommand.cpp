#include "TransferCommand.h"

#include "ConsoleDialogs.h"
#include "import/PacketOpener.h"
#include "store/AppFolders.h"
#include "store/Clock.h"
#include "store/ProcessRunner.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"
#include "transfer/KeychainSecretStore.h"
#include "transfer/MailTransfer.h"

#include <cstdio>

namespace rilo::cli {

namespace {

void printError(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

int report(const transfer::TransferResult& result) {
    if (!result.message.isEmpty())
        printError(result.message);
    if (result.failed() && !result.details.isEmpty())
        printError(result.details);
    return result.status == transfer::TransferResult::Status::Done ||
                   result.status == transfer::TransferResult::Status::Nothing
               ? 0
               : 1;
}

} // namespace

int transferMail(const QString& command, const QStringList& args) {
    if (args.size() != 1) {
        printError(QStringLiteral("Käyttö: rilo-cli %1 JÄRJESTELMÄ").arg(command));
        return 2;
    }
    const QString system = args[0];
    store::AppFolders folders;
    if (!folders.ensureExists()) {
        printError(
            QStringLiteral("Ohjelmakansiota %1 ei voitu luoda.").arg(folders.programFolder()));
        return 1;
    }
    store::SettingsStore settings(folders.settingsFile());
    if (!settings.readList(store::settings::BbsList).contains(system)) {
        printError(QStringLiteral("Postijärjestelmää %1 ei tunneta. Avaa ensin yksi sen "
                                  "viestipaketeista.")
                       .arg(system));
        return 1;
    }
    ConsoleDialogs dialogs;
    importer::SilentProgress progress;
    transfer::KeychainSecretStore secrets;
    store::SystemClock clock;
    transfer::MailTransfer job(system, folders, settings, dialogs, progress, secrets, clock);

    if (command == u"send") {
        const transfer::TransferResult result = job.send();
        if (result.status == transfer::TransferResult::Status::Done && !result.sentPath.isEmpty())
            std::printf("%s\n", result.sentPath.toLocal8Bit().constData());
        return report(result);
    }
    const transfer::TransferResult result = job.fetch();
    if (result.status != transfer::TransferResult::Status::Done)
        return report(result);
    store::QtProcessRunner runner;
    importer::PacketOpener opener(folders, settings, dialogs, progress, runner, clock);
    const importer::OpenPacketResult opened = opener.open(result.packetPath);
    if (!opened.ok) {
        printError(opened.error);
        if (!opened.details.isEmpty())
            printError(opened.details);
        return 1;
    }
    std::printf("%s\n", opened.sessionPath.toLocal8Bit().constData());
    return 0;
}

} // namespace rilo::cli
