#pragma once

#include "compose/OutgoingMessage.h"
#include "store/Dialogs.h"
#include "store/ProcessRunner.h"
#include "store/SettingsStore.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace rilo::compose {

class Outbox;

// Attaches a file to a message by running the encoder program in a private temporary folder,
// which is removed afterwards whatever happens.
class FileAttacher {
public:
    FileAttacher(const store::SettingsStore& settings, store::Dialogs& dialogs,
                 store::ProcessRunner& runner, QString programFolder);

    // Encoded lines per part for an "AttachmentSize" in kilobytes: 62-byte lines, rounded;
    // empty when that rounds to 0 or less.
    static QString PartSize(int attachmentSize);
    // The encoder's arguments: -s SIZE, -u / -x / -6 by "AttachmentFormat", the file, "temp".
    static QStringList EncoderArguments(int attachmentSize, int attachmentFormat,
                                        const QString& file);

    // Asks for the file and encodes it. One text is inserted at the caret; several are the parts
    // of a split file. nullopt when cancelled or failed (told to the user). Lines end with "\n".
    std::optional<QStringList> AttachFile();
    // The file the last AttachFile chose, as an absolute path; empty before.
    const QString& chosenFile() const { return chosenFile_; }

    // Files each part as an outbox message with the header of message and the part as its body,
    // and says once that the file was split. Returns the number of messages filed.
    static int FileParts(Outbox& outbox, const OutgoingMessage& message, const QStringList& parts,
                         store::Dialogs& dialogs);

private:
    const store::SettingsStore& settings_;
    store::Dialogs& dialogs_;
    store::ProcessRunner& runner_;
    QString programFolder_;
    QString chosenFile_;
};

} // namespace rilo::compose
