#include "ReplyJournal.h"

#include "OwnedFiles.h"
#include "SessionCodes.h"
#include "SessionDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace rilo::store {
namespace {

// The session change is committed when none of the reply's messages is still in the outbox or
// held for a command: settling moves them all out at once.
bool settled(SessionDatabase& session, const QList<qint64>& messages) {
    Statement waiting = session.database().prepare(
        R"(SELECT count(*) FROM "Messages" WHERE "Index" = ? AND ("Folder" = 1 OR "Data" > -1))");
    for (const qint64 key : messages) {
        waiting.reset();
        waiting.bind(1, key);
        if (waiting.next() && waiting.columnInt(0) > 0)
            return false;
    }
    return true;
}

} // namespace

ReplyJournal::ReplyJournal(const QString& sessionPath)
    : path_(sessionPath + QStringLiteral(".vastaus")) {}

bool ReplyJournal::exists() const {
    return QFileInfo::exists(path_);
}

bool ReplyJournal::write(const PendingReply& pending) {
    QJsonArray messages;
    for (const qint64 key : pending.messages)
        messages.append(key);
    const QJsonObject object{{QStringLiteral("archive"), pending.archive},
                             {QStringLiteral("staged"), pending.staged},
                             {QStringLiteral("previous"), pending.previous},
                             {QStringLiteral("folder"), pending.folder},
                             {QStringLiteral("messages"), messages}};
    const QString temporary = path_ + QStringLiteral(".tmp");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = QJsonDocument(object).toJson();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written || !syncFile(temporary) || !replaceFile(temporary, path_)) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

std::optional<PendingReply> ReplyJournal::read() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    if (object.isEmpty())
        return std::nullopt;
    PendingReply pending;
    pending.archive = object.value(QStringLiteral("archive")).toString();
    pending.staged = object.value(QStringLiteral("staged")).toString();
    pending.previous = object.value(QStringLiteral("previous")).toString();
    pending.folder = object.value(QStringLiteral("folder")).toString();
    for (const QJsonValue key : object.value(QStringLiteral("messages")).toArray())
        pending.messages.append(qint64(key.toDouble()));
    if (pending.archive.isEmpty() || pending.staged.isEmpty())
        return std::nullopt;
    return pending;
}

ReplyJournal::Outcome ReplyJournal::recover(SessionDatabase& session) {
    if (!exists())
        return Outcome::Nothing;
    const std::optional<PendingReply> pending = read();
    if (!pending) {
        // Written in one step, so an unreadable record was never ours to act on.
        QFile::remove(path_);
        return Outcome::Nothing;
    }
    const bool movedIn = !QFileInfo::exists(pending->staged);
    if (settled(session, pending->messages)) {
        if (!movedIn && !replaceFile(pending->staged, pending->archive))
            return Outcome::Failed;
        finish(*pending);
        return Outcome::Finished;
    }
    if (!pending->previous.isEmpty() && QFileInfo::exists(pending->previous)) {
        if (!replaceFile(pending->previous, pending->archive))
            return Outcome::Failed;
    } else if (pending->previous.isEmpty() && movedIn && QFileInfo::exists(pending->archive)) {
        if (!QFile::remove(pending->archive))
            return Outcome::Failed;
    }
    finish(*pending);
    return Outcome::RolledBack;
}

void ReplyJournal::finish(const PendingReply& pending) {
    if (!pending.folder.isEmpty())
        QDir(pending.folder).removeRecursively();
    QFile::remove(path_);
}

} // namespace rilo::store
