#include "PacketImport.h"

#include "NoDialogs.h"
#include "import/ImportProgress.h"
#include "import/PacketOpener.h"
#include "store/AppFolders.h"
#include "store/Clock.h"
#include "store/ProcessRunner.h"
#include "store/SettingsStore.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace rilo::bench {

PacketImport::PacketImport() {
    // Also in the environment, so that nothing on the way reaches the user's own files.
    if (home_.isValid()) {
        qputenv("RILO_HOME", QFile::encodeName(home_.path()));
        qputenv("HOME", QFile::encodeName(home_.path()));
    }
}

PacketImport::Result PacketImport::run(const QString& packet, const QString& sessionFile) {
    Result result;
    if (!home_.isValid()) {
        result.error = u"cannot create a temporary folder: %1"_s.arg(home_.errorString());
        return result;
    }
    store::AppFolders folders;
    if (!folders.ensureExists()) {
        result.error = u"cannot create %1"_s.arg(folders.programFolder());
        return result;
    }
    store::SettingsStore settings(folders.settingsFile());
    NoDialogs dialogs;
    importer::SilentProgress progress;
    store::QtProcessRunner runner;
    store::SystemClock clock;
    importer::PacketOpener opener(folders, settings, dialogs, progress, runner, clock);

    importer::OpenPacketOptions options;
    if (!sessionFile.isEmpty())
        options.sessionPath = QFileInfo(sessionFile).absoluteFilePath();
    const importer::OpenPacketResult opened = opener.open(packet, options);
    result.ok = opened.ok;
    result.sessionPath = opened.sessionPath;
    result.error = opened.error;
    return result;
}

} // namespace rilo::bench
