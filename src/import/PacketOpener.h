#pragma once

#include "ImportProgress.h"
#include "store/AppFolders.h"
#include "store/Clock.h"
#include "store/Dialogs.h"
#include "store/ProcessRunner.h"
#include "store/SettingsStore.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace rilo::importer {

struct OpenPacketOptions {
    // Save the session exactly here, replacing a file of that name, without asking.
    std::optional<QString> sessionPath;
};

struct OpenPacketResult {
    bool ok = false;
    // The saved session file.
    QString sessionPath;
    // A Finnish message when the import failed.
    QString error;
};

// Turns a mail packet into a new saved session: copies it into the work folder, unpacks it,
// reads it into a session file under a temporary name, filters it, records the mail system and
// gives the file its final name. On failure nothing is left under a final name, the temporary
// file is removed and the packet itself is kept.
class PacketOpener {
public:
    PacketOpener(const store::AppFolders& folders, store::SettingsStore& settings,
                 store::Dialogs& dialogs, ImportProgress& progress, store::ProcessRunner& runner,
                 const store::Clock& clock);

    OpenPacketResult open(const QString& packetPath, const OpenPacketOptions& options = {});

    // The sessions folder: the setting, or the first-start folder when it is empty.
    QString sessionsFolder() const;

private:
    OpenPacketResult importInto(const QString& packetPath, int archiver, const QString& tempPath,
                                const OpenPacketOptions& options);
    std::optional<QString> chooseFinalPath(const QString& proposed);

    const store::AppFolders& folders_;
    store::SettingsStore& settings_;
    store::Dialogs& dialogs_;
    ImportProgress& progress_;
    store::ProcessRunner& runner_;
    const store::Clock& clock_;
};

} // namespace rilo::importer
