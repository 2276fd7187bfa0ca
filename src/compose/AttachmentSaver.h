#pragma once

#include "store/Dialogs.h"
#include "store/ProcessRunner.h"
#include "store/SettingsStore.h"

#include <QString>

#include <functional>
#include <optional>

namespace rilo::compose {

// Saves the first UU-encoded attachment of a message body through the decoder program. The
// decoder runs in a private temporary folder; the decoded file is then moved to the name the
// user chose, so nothing is written anywhere else and nothing is replaced without the save
// dialog's question.
class AttachmentSaver {
public:
    // The first "begin 644" block of a body: the name from its begin line and the lines from
    // the begin line to the first "end" line.
    struct Block {
        QString name;
        QString text;
    };

    AttachmentSaver(const store::SettingsStore& settings, store::Dialogs& dialogs,
                    store::ProcessRunner& runner, QString programFolder,
                    std::function<void(const QString&)> openDocument);

    // Asks where to save, decodes and opens the saved file with the desktop's opener unless it
    // is a program. Returns the saved path; nullopt when cancelled or failed (told to the user).
    std::optional<QString> SaveAttachments(const QString& body);

    static std::optional<Block> FirstAttachment(const QString& body);
    // A file that would run as a program when opened: the execute bit, a desktop entry, a
    // script or a DOS program.
    static bool IsProgramFile(const QString& path);

private:
    const store::SettingsStore& settings_;
    store::Dialogs& dialogs_;
    store::ProcessRunner& runner_;
    QString programFolder_;
    std::function<void(const QString&)> openDocument_;
};

} // namespace rilo::compose
