#include "ReplyPacketBuilder.h"

#include "ArchiveCheck.h"
#include "OmenReplyWriter.h"
#include "QwkReplyWriter.h"
#include "ZipWriter.h"
#include "import/MailSystemRegistry.h"
#include "import/PacketFiles.h"
#include "import/PacketUnpacker.h"
#include "store/AppFolders.h"
#include "store/OwnedFiles.h"
#include "store/ReplyJournal.h"
#include "store/SessionCodes.h"
#include "store/SettingsCatalog.h"
#include "store/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace rilo::reply {
namespace {

struct PackCommand {
    const char* program;
    QStringList arguments;
    const char* extension;
};

PackCommand packCommand(int archiver) {
    switch (archiver) {
    case store::archiver::Arj:
        return {"arj", {QStringLiteral("a")}, "arj"};
    case store::archiver::Lha:
        return {"lha", {QStringLiteral("a")}, "lzh"};
    case store::archiver::Rar:
        return {"rar", {QStringLiteral("a"), QStringLiteral("-m5")}, "rar"};
    case store::archiver::Uc2:
        return {"uc2", {QStringLiteral("a"), QStringLiteral("-tt")}, "uc2"};
    default:
        return {nullptr, {}, "zip"};
    }
}

// The folder a reply is put together in, beside the upload folder's files.
const QString kAssemblyPrefix = QStringLiteral(".rilo-vastaus-");
// Inside an assembly folder: the path of the journal that still needs the folder.
const QString kJournalMark = QStringLiteral("paivakirja");
const QString kPreviousName = QStringLiteral("edellinen");

// Assembly folders of saves that were cut short, except those a session's journal still
// refers to: the next save or opening of that session finishes or undoes them.
void removeLeftoverAssemblies(const QString& uploadFolder) {
    QDir dir(uploadFolder);
    const QStringList names = dir.entryList(QStringList{kAssemblyPrefix + u'*'},
                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!store::ownerIsGone(name, kAssemblyPrefix))
            continue;
        const QString folder = dir.filePath(name);
        QFile mark(folder + u'/' + kJournalMark);
        if (mark.open(QIODevice::ReadOnly) && QFileInfo::exists(QString::fromUtf8(mark.readAll())))
            continue;
        QDir(folder).removeRecursively();
    }
    store::removeLeftoverCopies(uploadFolder);
}

bool writeMark(const QString& path, const QString& journalPath) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(journalPath.toUtf8()) >= 0 && file.flush();
}

SaveReplyResult failure(const QString& message) {
    SaveReplyResult result;
    result.error = message;
    return result;
}

// Public and private exchange places: the private mark the user changed has gone out.
int swapPrivateMark(int status) {
    if (status & store::msgstatus::Public)
        return (status & ~store::msgstatus::Public) | store::msgstatus::Private;
    return (status & ~store::msgstatus::Private) | store::msgstatus::Public;
}

} // namespace

ReplyPacketBuilder::ReplyPacketBuilder(store::SessionDatabase& session,
                                       const store::SettingsStore& settings,
                                       store::Dialogs& dialogs, importer::ImportProgress& progress,
                                       store::ProcessRunner& runner)
    : session_(session)
    , settings_(settings)
    , dialogs_(dialogs)
    , progress_(progress)
    , runner_(runner) {}

QString ReplyPacketBuilder::archiveName(const store::SessionRecord& session) {
    if (session.format == store::packetformat::Omen) {
        return QStringLiteral("return") + session.bbsId + u'.' +
               QLatin1String(packCommand(session.archiver).extension);
    }
    return session.bbsId + QStringLiteral(".rep");
}

SaveReplyResult ReplyPacketBuilder::save() {
    progress_.setStatus(0, QStringLiteral("Etsitään viestejä"));
    progress_.setStatus(1, QStringLiteral("Pakataan vastauspakettia"));
    progress_.setMarker(0);

    const QString uploadFolder =
        store::AppFolders::withTrailingSlash(settings_.get(store::settings::UploadFolder));
    if (uploadFolder.isEmpty()) {
        return failure(QStringLiteral("Lähetyskansiota ei ole valittu. Valitse se asetuksista "
                                      "ennen vastauspaketin tallentamista."));
    }
    if (!QDir().mkpath(uploadFolder))
        return failure(QStringLiteral("Lähetyskansiota %1 ei voitu luoda.").arg(uploadFolder));
    if (!QFileInfo(uploadFolder).isWritable()) {
        return failure(QStringLiteral("Lähetyskansioon %1 ei voi kirjoittaa.").arg(uploadFolder));
    }

    const store::SessionRecord record = session_.session();
    if (record.format != store::packetformat::Qwk && record.format != store::packetformat::Omen)
        return failure(
            QStringLiteral("Istunnon pakettimuoto on tuntematon (%1).").arg(record.format));
    store::ReplyJournal journal(session_.path());
    SaveReplyResult result;
    try {
        if (journal.recover(session_) == store::ReplyJournal::Outcome::Failed)
            return failure(QStringLiteral("Edellisen vastauspaketin tallennus jäi kesken, eikä "
                                          "sitä voitu viedä loppuun. Tarkista lähetyskansio %1 ja "
                                          "tallenna vastauspaketti uudelleen.")
                               .arg(uploadFolder));
        removeLeftoverAssemblies(uploadFolder);
        result = build(uploadFolder, record, journal);
    } catch (const store::DatabaseError& error) {
        result = failure(QStringLiteral("Istuntotiedostoa %1 ei voitu päivittää: %2.")
                             .arg(error.path(), error.reason()));
        result.details = error.engineText();
    }
    if (!result.ok && journal.exists()) {
        // The session change was rolled back: the upload folder goes back as it was.
        try {
            journal.recover(session_);
        } catch (const store::DatabaseError&) {
        }
    }
    return result;
}

SaveReplyResult ReplyPacketBuilder::build(const QString& uploadFolder,
                                          const store::SessionRecord& record,
                                          store::ReplyJournal& journal) {
    // The reply is put together in a folder of its own beside the upload folder's files, so a
    // failure leaves no loose file behind and the rename of the finished archive is one step.
    QTemporaryDir staging(uploadFolder + store::ownedPrefix(kAssemblyPrefix) +
                          QStringLiteral("XXXXXX"));
    if (!staging.isValid())
        return failure(QStringLiteral("Lähetyskansioon %1 ei voi kirjoittaa.").arg(uploadFolder));
    const QString work = staging.path() + u'/';

    const QString archive = archiveName(record);
    const QString waiting = uploadFolder + archive;
    const bool merging = QFileInfo::exists(waiting);
    if (merging) {
        // The earlier reply has not been uploaded yet: its files join the new reply.
        if (!QFile::copy(waiting, work + archive))
            return failure(QStringLiteral("Lähetyskansiossa odottavaa vastauspakettia %1 ei voitu "
                                          "lukea.")
                               .arg(waiting));
        importer::PacketUnpacker unpacker(runner_);
        const importer::UnpackResult unpacked = unpacker.unpackInFolder(work, archive);
        QFile::remove(work + archive);
        if (!unpacked.error.isEmpty()) {
            SaveReplyResult failed = failure(unpacked.error);
            failed.details = unpacked.details;
            return failed;
        }
        if (!unpacked.unpacked)
            return failure(QStringLiteral("Lähetyskansiossa odottavaa vastauspakettia %1 ei "
                                          "tunnistettu, joten sitä ei korvattu.")
                               .arg(waiting));
    }

    store::Transaction transaction(session_.database());
    session_.database().exec(R"(UPDATE "Messages" SET "Folder" = 1 WHERE "Data" > -1)");
    store::PendingReply pending;
    {
        store::Statement carried =
            session_.database().prepare(R"(SELECT "Index" FROM "Messages" WHERE "Folder" = 1)");
        while (carried.next())
            pending.messages.append(carried.columnInt64(0));
    }

    ReplyWriteResult written;
    if (record.format == store::packetformat::Qwk) {
        const bool qwke = settings_.getFlag(
            store::settings::bbsSetting(record.bbsName, store::settings::bbs::Qwke));
        const bool utf8 = settings_.getFlag(
            store::settings::bbsSetting(record.bbsName, importer::kHeadersDatKey));
        QwkReplyWriter writer(session_, progress_, qwke, utf8);
        written = writer.write(work);
    } else {
        OmenReplyWriter writer(session_, settings_, progress_);
        written = writer.write(work);
    }
    if (!written.ok)
        return failure(written.error);

    progress_.setMarker(1);
    const QStringList entries =
        written.files.isEmpty() ? store::splitList(written.fileList) : written.files;
    QStringList files;
    for (qsizetype i = 1; i < entries.size(); ++i) {
        if (!entries[i].trimmed().isEmpty())
            files += importer::findFiles(work, entries[i].trimmed());
    }
    files.removeDuplicates();
    QString packDetails;
    const QString packError = pack(record.archiver, work, archive, files, &packDetails);
    if (!packError.isEmpty()) {
        SaveReplyResult refused = failure(packError);
        refused.details = packDetails;
        return refused;
    }
    const QString checkError = checkArchive(
        work + archive, files, QLatin1String(packCommand(record.archiver).program), runner_);
    if (!checkError.isEmpty())
        return failure(checkError);
    settle();

    // From here a kill or a failure is repaired from the journal: the archive is moved into the
    // upload folder only once the journal says how to undo it, and the journal goes only after
    // the commit.
    const QString movedAway =
        QStringLiteral("Vastauspakettia ei voitu siirtää lähetyskansioon %1.").arg(uploadFolder);
    pending.archive = waiting;
    pending.staged = work + archive;
    pending.previous = merging ? work + kPreviousName : QString();
    pending.folder = staging.path();
    if (!store::syncFile(pending.staged) || !writeMark(work + kJournalMark, journal.path()) ||
        !journal.write(pending))
        return failure(movedAway);
    staging.setAutoRemove(false);
    if (merging && !store::keepCopy(waiting, pending.previous))
        return failure(movedAway);
    if (!store::replaceFile(pending.staged, waiting))
        return failure(movedAway);
    transaction.commit();
    journal.finish(pending);

    if (merging) {
        dialogs_.message(QStringLiteral("Lähetyskansiossa odotti aiemmin tallennettu "
                                        "vastauspaketti %1. Sen viestit lähtevät uusien mukana.")
                             .arg(archive),
                         store::Dialogs::Icon::Information);
    }
    SaveReplyResult result;
    result.ok = true;
    result.archivePath = waiting;
    return result;
}

QString ReplyPacketBuilder::pack(int archiver, const QString& folder, const QString& archive,
                                 const QStringList& files, QString* details) {
    const PackCommand command = packCommand(archiver);
    const QString archivePath = folder + archive;
    if (!command.program) {
        const QString error = writeZip(archivePath, files);
        if (!error.isEmpty())
            return error;
    } else {
        // "./" keeps a name that starts with "-" from being read as an option.
        QStringList arguments = command.arguments;
        arguments.append(QStringLiteral("./") + archive);
        for (const QString& file : files)
            arguments.append(QStringLiteral("./") + QFileInfo(file).fileName());
        const QString program = QString::fromLatin1(command.program);
        const store::ProcessResult run = runner_.run(program, arguments, folder);
        if (!run.started) {
            return QStringLiteral("Pakkausohjelmaa %1 ei löytynyt, joten vastauspakettia ei "
                                  "tehty. Asenna se ja tallenna vastauspaketti uudelleen.")
                .arg(program);
        }
        if (!run.succeeded()) {
            *details = run.errorOutput.left(2000);
            return QStringLiteral("Pakkausohjelma %1 ei pystynyt tekemään vastauspakettia (%2).")
                .arg(program, run.endText());
        }
    }
    const QFileInfo made(archivePath);
    if (!made.exists() || made.size() == 0) {
        return QStringLiteral("Pakkausohjelma ei tehnyt vastauspakettia %1.").arg(archive);
    }
    return {};
}

void ReplyPacketBuilder::settle() {
    store::Database& db = session_.database();
    store::Statement held = db.prepare(R"(SELECT "Index" FROM "Messages" WHERE "Data" > -1)");
    QList<qint64> keys;
    while (held.next())
        keys.append(held.columnInt64(0));
    for (const qint64 key : keys) {
        std::optional<store::MessageRecord> message = session_.message(key);
        if (!message)
            continue;
        if (message->status & store::msgstatus::DeletePending) {
            session_.removeMessage(key);
            continue;
        }
        int status = message->status;
        if (status & store::msgstatus::PrivateChanged)
            status = swapPrivateMark(status & ~store::msgstatus::PrivateChanged);
        status &= ~store::msgstatus::MovePending;
        if (status & store::msgstatus::MovePrivateChanged)
            status = swapPrivateMark(status & ~store::msgstatus::MovePrivateChanged);
        message->status = status;
        message->folder = store::folder::Incoming;
        message->data = store::msgdata::NoChange;
        session_.updateMessage(*message);
    }
    db.exec(R"(UPDATE "Messages" SET "Folder" = 2 WHERE "Folder" = 1)");
}

} // namespace rilo::reply
