#pragma once

#include "ImportProgress.h"
#include "MessageTally.h"
#include "store/AppFolders.h"
#include "store/Clock.h"
#include "store/Dialogs.h"
#include "store/ProcessRunner.h"
#include "store/SettingsStore.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace rilo::importer {

class PacketContents;
class ZipReadAhead;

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
    // The database engine's own text, for a details box or standard error; never shown alone.
    QString details;
    // The new session's figures for the folder tree, when the import knows them: no junk-mail
    // rule ran and nothing came over from a replaced session.
    std::optional<MessageTally> counts;
    // What the user may like to know but need not act on (parts of the packet left out, the
    // session replaced and what came over from it): for the status bar and the notes list.
    QStringList notes;
    // What the user must know to act on (mail of the replaced session that did not come over).
    QStringList warnings;
};

// Turns a mail packet into a new saved session: copies it into a new folder of its own inside the
// work folder, unpacks it there, reads it into a session file under a temporary name of its own,
// filters it, records the mail system and gives the file its final name in one step. Imports
// may run side by side; of two writing the same final name the later one wins whole. The
// session of the same mail system is replaced without asking: it hands its unsent outbox and
// its sent folder on and is kept as "<name>.bak". On failure nothing is left under a final name,
// the temporary files are removed and the packet itself is kept. The opener shows no message of
// its own on success; the result carries the notes and warnings.
class PacketOpener {
public:
    // readAhead: a ZIP packet read ahead while the program started (may be null).
    PacketOpener(const store::AppFolders& folders, store::SettingsStore& settings,
                 store::Dialogs& dialogs, ImportProgress& progress, store::ProcessRunner& runner,
                 const store::Clock& clock, ZipReadAhead* readAhead = nullptr);

    OpenPacketResult open(const QString& packetPath, const OpenPacketOptions& options = {});

    // The sessions folder: the setting, or the first-start folder when it is empty.
    QString sessionsFolder() const;

private:
    OpenPacketResult importInto(const QString& packetPath, int archiver,
                                const PacketContents& contents, const QString& tempPath,
                                const OpenPacketOptions& options);

    const store::AppFolders& folders_;
    store::SettingsStore& settings_;
    store::Dialogs& dialogs_;
    ImportProgress& progress_;
    store::ProcessRunner& runner_;
    const store::Clock& clock_;
    ZipReadAhead* readAhead_;
};

} // namespace rilo::importer
