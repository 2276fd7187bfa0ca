#pragma once

#include "store/AppFolders.h"
#include "store/Clock.h"
#include "store/Dialogs.h"
#include "store/SettingsStore.h"

#include <QString>

#include <optional>

namespace rilo::importer {

struct EmptySessionResult {
    // The created session file; nullopt when the user cancelled or the file could not be made.
    std::optional<QString> sessionPath;
    // A Finnish message when the file could not be made; empty when it was made or cancelled.
    QString error;
    // The database engine's own text, for a details box or standard error; never shown alone.
    QString details;

    bool cancelled() const { return !sessionPath && error.isEmpty(); }
};

// Starts a session without a packet for a mail system met before, so that messages can be
// written to it: a session file holding only the Session row and the areas that the settings
// store remembers for the system. The file is built under a temporary name and renamed when it is
// complete, so no half-made file ever stands under the final name.
class EmptySession {
public:
    EmptySession(const store::AppFolders& folders, const store::SettingsStore& settings,
                 store::Dialogs& dialogs, const store::Clock& clock);

    // Creates "Tyhjä istunto - " + bbsName + ".dks" in the sessions folder. When that file exists
    // the user picks the name in a save dialog; cancelling it creates nothing. Area lines of the
    // settings that cannot be read are left out and reported through the dialogs.
    EmptySessionResult create(const QString& bbsName);

    // The sessions folder: the setting, or the first-start folder when it is empty.
    QString sessionsFolder() const;
    // The proposed file name for a mail system, without folder. A "/" in the name would reach
    // into another folder, so it becomes "-".
    static QString fileName(const QString& bbsName);

private:
    std::optional<QString> choosePath(const QString& proposed);

    const store::AppFolders& folders_;
    const store::SettingsStore& settings_;
    store::Dialogs& dialogs_;
    const store::Clock& clock_;
};

// Convenience for callers that need the operation once.
EmptySessionResult newEmptySession(const store::AppFolders& folders,
                                   const store::SettingsStore& settings, store::Dialogs& dialogs,
                                   const store::Clock& clock, const QString& bbsName);

} // namespace rilo::importer
