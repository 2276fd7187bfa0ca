#include "PacketOpener.h"

#include "FilterApplier.h"
#include "MailSystemRegistry.h"
#include "OmenReader.h"
#include "PacketUnpacker.h"
#include "QwkReader.h"
#include "ReplyLinks.h"
#include "store/FinnishText.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace rilo::importer {
namespace {

OpenPacketResult failure(const QString& message) {
    OpenPacketResult result;
    result.error = message;
    return result;
}

// The mail system's name as a file name: a "/" would name a folder, and an empty name none.
QString sessionFileBaseName(const QString& bbsName) {
    QString name = bbsName;
    name.replace(u'/', u'-');
    name.remove(QChar(u'\0'));
    name = name.trimmed();
    if (name.isEmpty() || name == u"." || name == u"..")
        name = QStringLiteral("Istunto");
    return name.left(200);
}

// Replaces target by source in one step, so that a session file of the name always exists.
bool replaceFile(const QString& source, const QString& target) {
    return std::rename(QFile::encodeName(source).constData(),
                       QFile::encodeName(target).constData()) == 0;
}

QString databaseMessage(const store::DatabaseError& error) {
    return QStringLiteral("Istuntotiedostoa %1 ei voitu kirjoittaa: %2")
        .arg(error.path(), error.detail());
}

} // namespace

PacketOpener::PacketOpener(const store::AppFolders& folders, store::SettingsStore& settings,
                           store::Dialogs& dialogs, ImportProgress& progress,
                           store::ProcessRunner& runner, const store::Clock& clock)
    : folders_(folders)
    , settings_(settings)
    , dialogs_(dialogs)
    , progress_(progress)
    , runner_(runner)
    , clock_(clock) {}

QString PacketOpener::sessionsFolder() const {
    const QString folder = settings_.get(store::settings::Sessions);
    return folder.isEmpty() ? folders_.firstStartSessionsFolder()
                            : store::AppFolders::withTrailingSlash(folder);
}

OpenPacketResult PacketOpener::open(const QString& packetPath, const OpenPacketOptions& options) {
    progress_.setStatus(0, QStringLiteral("Puretaan viestipakettia"));
    progress_.setStatus(1, QStringLiteral("Luodaan istuntoa"));
    progress_.setMarker(0);

    const QFileInfo packet(packetPath);
    if (!packet.isFile())
        return failure(QStringLiteral("Viestipakettia %1 ei löydy.").arg(packetPath));
    const QString work = folders_.workFolder();
    if (!QDir().mkpath(work))
        return failure(QStringLiteral("Työkansiota %1 ei voitu luoda.").arg(work));

    const QString packetName = packet.fileName();
    const QString copyPath = work + packetName;
    const bool alreadyInWork =
        QFileInfo(copyPath).exists() &&
        QFileInfo(copyPath).canonicalFilePath() == packet.canonicalFilePath();
    if (!alreadyInWork) {
        QFile::remove(copyPath);
        if (!QFile::copy(packetPath, copyPath)) {
            QFile::remove(copyPath);
            return failure(QStringLiteral("Viestipakettia %1 ei voitu kopioida työkansioon %2.")
                               .arg(packetPath, work));
        }
    }
    PacketUnpacker unpacker(runner_);
    const UnpackResult unpacked = unpacker.unpack(work, packetName);
    if (!alreadyInWork)
        QFile::remove(copyPath);
    if (!unpacked.error.isEmpty())
        return failure(unpacked.error);

    progress_.setMarker(1);
    const QString sessions = sessionsFolder();
    if (!QDir().mkpath(sessions))
        return failure(QStringLiteral("Istuntokansiota %1 ei voitu luoda.").arg(sessions));
    const QString tempPath = sessions + QStringLiteral("rilo.tmp");

    OpenPacketResult result;
    try {
        result = importInto(packetPath, unpacked.archiver, tempPath, options);
        if (result.ok)
            settings_.sync();
    } catch (const store::DatabaseError& error) {
        result = failure(databaseMessage(error));
    }
    if (!result.ok) {
        QFile::remove(tempPath);
        return result;
    }
    // The packet is deleted only once its session is safely saved.
    if (settings_.getFlag(store::settings::DeletePacketsOnOpen))
        QFile::remove(packetPath);
    return result;
}

OpenPacketResult PacketOpener::importInto(const QString& packetPath, int archiver,
                                          const QString& tempPath,
                                          const OpenPacketOptions& options) {
    const QString packetName = QFileInfo(packetPath).fileName();
    const bool isQwk = store::matchesPattern(u"*.QW?", packetName);
    const bool isOmen = store::matchesPattern(u"OMEN??.*", packetName);
    if (!isQwk && !isOmen) {
        return failure(QStringLiteral("Tiedostoa %1 ei tunnistettu viestipaketiksi: QWK-paketin "
                                      "nimi päättyy .QWK ja OMEN-paketin nimi on muotoa "
                                      "OMENxx.*.")
                           .arg(packetName));
    }
    const QString work = folders_.workFolder();
    if (QFileInfo::exists(tempPath) && !QFile::remove(tempPath))
        return failure(
            QStringLiteral("Tilapäistä istuntotiedostoa %1 ei voitu poistaa.").arg(tempPath));

    store::SessionDatabase::create(tempPath);
    QStringList notes;
    store::SessionRecord record;
    {
        store::SessionDatabase db(tempPath);
        db.beginBulkLoad();
        store::Transaction transaction(db.database());
        record.archiver = archiver;
        record.bbsId = packetName.mid(4, 2);
        db.saveSession(record);

        if (isQwk) {
            QwkReader reader(db, settings_, progress_);
            const ReadResult read = reader.read(work);
            if (!read.ok)
                return failure(read.error);
            notes += read.notes;
        }
        if (isOmen) {
            OmenReader reader(db, settings_, progress_, clock_.now());
            const ReadResult read = reader.read(work);
            if (!read.ok)
                return failure(read.error);
            notes += read.notes;
        }
        applyFilters(db, settings_);
        db.correctChainNumbers();
        if (isQwk)
            linkFirstAnswers(db);
        transaction.commit();
        db.flushToDisk();

        registerMailSystem(settings_, db);
        record = db.session();
    }

    QString finalPath;
    if (options.sessionPath) {
        finalPath = *options.sessionPath;
    } else {
        finalPath = sessionsFolder() + sessionFileBaseName(record.bbsName) + QStringLiteral(".dks");
        if (QFileInfo::exists(finalPath)) {
            const std::optional<QString> chosen = chooseFinalPath(finalPath);
            if (chosen)
                finalPath = *chosen;
        }
    }
    if (!replaceFile(tempPath, finalPath)) {
        return failure(QStringLiteral("Istuntoa ei voitu tallentaa nimellä %1.").arg(finalPath));
    }
    if (!notes.isEmpty())
        dialogs_.message(notes.join(u'\n'), store::Dialogs::Icon::Information);

    OpenPacketResult result;
    result.ok = true;
    result.sessionPath = finalPath;
    return result;
}

std::optional<QString> PacketOpener::chooseFinalPath(const QString& proposed) {
    store::Dialogs::FileRequest request;
    request.title = QStringLiteral("Valitse istunnon nimi");
    request.filter = QStringLiteral("Istunnot (*.dks)");
    request.proposed = proposed;
    request.folder = sessionsFolder();
    const std::optional<QString> chosen = dialogs_.saveFileName(request);
    if (!chosen) {
        dialogs_.message(QStringLiteral("Istunto tallennettu nimellä '") + proposed +
                             QStringLiteral("'"),
                         store::Dialogs::Icon::Information);
        return proposed;
    }
    return chosen;
}

} // namespace rilo::importer
