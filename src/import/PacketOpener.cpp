#include "PacketOpener.h"

#include "FilterApplier.h"
#include "MailSystemRegistry.h"
#include "OmenReader.h"
#include "OpenedPackets.h"
#include "OutboxCarryOver.h"
#include "PacketContents.h"
#include "PacketTextFiles.h"
#include "PacketUnpacker.h"
#include "QwkReader.h"
#include "ReplyLinks.h"
#include "store/FinnishText.h"
#include "store/MessageInfo.h"
#include "store/OwnedFiles.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

// Every import unpacks into a folder of its own inside the work folder, named after the process.
const QString kUnpackPrefix = QStringLiteral("tuonti-");
// Sessions are written under a name of their own before they get the final name.
const QString kTempSessionPrefix = QStringLiteral(".rilo-istunto-");

OpenPacketResult databaseFailure(const store::DatabaseError& error) {
    OpenPacketResult result;
    result.error = QStringLiteral("Istuntotiedostoa %1 ei voitu kirjoittaa.").arg(error.path());
    result.details = error.detail();
    return result;
}

QString messagesText(int count) {
    return count == 1 ? QStringLiteral("1 viesti") : QStringLiteral("%1 viestiä").arg(count);
}

// Says that the session was replaced and what came over from it.
QString replacedNote(const CarryOverResult& carried, const QString& session,
                     const QString& backup) {
    QString note = QStringLiteral("Istunto %1 korvattiin uudella; edellinen on tallessa "
                                  "varmuuskopiossa %2.")
                       .arg(session, backup);
    if (carried.carried > 0)
        note += QStringLiteral(" Lähtevistä siirrettiin uuteen istuntoon %1, joka lähtee "
                               "seuraavassa vastauspaketissa.")
                    .arg(messagesText(carried.carried));
    if (carried.sent > 0)
        note += QStringLiteral(" Lähetetyistä siirrettiin %1.").arg(messagesText(carried.sent));
    return note;
}

// What the replaced session held that the mail system has not received and that did not come
// over: the user has to see to it in the backup.
QStringList carryOverWarnings(const CarryOverResult& carried, const QString& backup) {
    QStringList warnings;
    if (carried.leftBehind > 0)
        warnings.append(QStringLiteral("Korvatun istunnon lähtevissä oli %1 toiselle "
                                       "postijärjestelmälle. Ne ovat tallessa varmuuskopiossa %2.")
                            .arg(messagesText(carried.leftBehind), backup));
    if (carried.decisions == 1)
        warnings.append(QStringLiteral("Korvatussa istunnossa oli 1 lähettämätön poisto, siirto "
                                       "tai yksityisyysmerkinnän muutos. Sitä ei lähetetty; "
                                       "edellinen istunto on tallessa varmuuskopiossa %1.")
                            .arg(backup));
    else if (carried.decisions > 1)
        warnings.append(QStringLiteral("Korvatussa istunnossa oli %1 lähettämätöntä poistoa, "
                                       "siirtoa tai yksityisyysmerkinnän muutosta. Niitä ei "
                                       "lähetetty; edellinen istunto on tallessa "
                                       "varmuuskopiossa %2.")
                            .arg(carried.decisions)
                            .arg(backup));
    return warnings;
}

} // namespace

PacketOpener::PacketOpener(const store::AppFolders& folders, store::SettingsStore& settings,
                           store::Dialogs& dialogs, ImportProgress& progress,
                           store::ProcessRunner& runner, const store::Clock& clock,
                           ZipReadAhead* readAhead)
    : folders_(folders)
    , settings_(settings)
    , dialogs_(dialogs)
    , progress_(progress)
    , runner_(runner)
    , clock_(clock)
    , readAhead_(readAhead) {}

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
    store::removeLeftovers(work, kUnpackPrefix);

    // The packet is unpacked into a new folder of this import alone, so no file of another
    // packet (a failed import's leftovers, a parallel import) can be read in its place; the
    // folder goes with everything in it whatever happens.
    QTemporaryDir unpackFolder(work + store::ownedPrefix(kUnpackPrefix) + QStringLiteral("XXXXXX"));
    if (!unpackFolder.isValid())
        return failure(QStringLiteral("Työkansioon %1 ei voitu kirjoittaa.").arg(work));
    const QString folder = unpackFolder.path() + u'/';
    const QString packetName = packet.fileName();
    PacketContents contents;
    PacketUnpacker unpacker(runner_, readAhead_);
    const UnpackResult unpacked = unpacker.unpack(packetPath, folder, contents);
    if (!unpacked.error.isEmpty()) {
        OpenPacketResult failed = failure(unpacked.error);
        failed.details = unpacked.details;
        return failed;
    }
    if (!unpacked.unpacked)
        return failure(QStringLiteral("Tiedosto %1 ei ole pakattu viestipaketti: se ei ole ZIP-, "
                                      "ARJ-, LHA-, RAR- eikä UC2-paketti.")
                           .arg(packetName));

    progress_.setMarker(1);
    const QString sessions = sessionsFolder();
    if (!QDir().mkpath(sessions))
        return failure(QStringLiteral("Istuntokansiota %1 ei voitu luoda.").arg(sessions));
    store::removeLeftovers(sessions, kTempSessionPrefix);
    store::removeLeftoverCopies(sessions);
    // Beside the final name when it is known, so that the last step is a rename.
    QString tempFolder = sessions;
    if (options.sessionPath) {
        tempFolder = QFileInfo(*options.sessionPath).absolutePath() + u'/';
        if (!QDir().mkpath(tempFolder))
            return failure(QStringLiteral("Kansiota %1 ei voitu luoda.").arg(tempFolder));
        store::removeLeftovers(tempFolder, kTempSessionPrefix);
        store::removeLeftoverCopies(tempFolder);
    }
    const QString tempPath =
        tempFolder + store::uniqueOwnedName(kTempSessionPrefix, QStringLiteral(".tmp"));

    OpenPacketResult result;
    try {
        result = importInto(packetPath, unpacked.archiver, contents, tempPath, options);
        if (result.ok)
            settings_.sync();
    } catch (const store::DatabaseError& error) {
        result = databaseFailure(error);
    }
    if (!result.ok) {
        QFile::remove(tempPath);
        return result;
    }
    OpenedPackets::remember(settings_, packet);
    settings_.sync();
    // The packet is deleted only once its session is safely saved.
    if (settings_.getFlag(store::settings::DeletePacketsOnOpen))
        QFile::remove(packetPath);
    return result;
}

OpenPacketResult PacketOpener::importInto(const QString& packetPath, int archiver,
                                          const PacketContents& contents, const QString& tempPath,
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
    store::SessionDatabase::create(tempPath);
    QStringList notes;
    bool qwke = false;
    std::optional<MessageTally> counts;
    store::SessionRecord record;
    {
        store::SessionDatabase db(tempPath);
        db.beginBulkLoad();
        store::Transaction transaction(db.database());
        record.archiver = archiver;
        record.bbsId = packetName.mid(4, 2);
        db.saveSession(record);

        // Without junk-mail rules the readers link answers as they read; a rule that removes
        // messages changes which answer comes first, so then the links are made afterwards.
        const bool filtering = filtersApply(settings_);
        if (isQwk) {
            QwkReader reader(db, settings_, progress_);
            reader.setLinkAnswers(!filtering);
            const ReadResult read = reader.read(contents);
            if (!read.ok)
                return failure(read.error);
            notes += read.notes;
            qwke = read.qwke;
            counts = read.tally;
        }
        if (isOmen) {
            OmenReader reader(db, settings_, progress_, clock_.now());
            const ReadResult read = reader.read(contents);
            if (!read.ok)
                return failure(read.error);
            notes += read.notes;
            counts = read.tally;
        }
        if (filtering) {
            counts.reset();
            applyFilters(db, settings_);
            if (isQwk)
                linkFirstAnswers(db);
        }
        // Answers that name the answered message only by its identifier are linked both ways.
        if (isQwk && store::MessageInfo::linkByIdentifiers(db.database()) > 0)
            linkFirstAnswers(db);
        const int charset = db.session().charset;
        QList<store::PacketText> texts;
        if (isQwk)
            texts += qwkPacketTexts(contents, charset);
        if (isOmen)
            texts += omenPacketTexts(contents, charset);
        store::PacketText::replaceAll(db.database(), texts);
        transaction.commit();
        db.flushToDisk();

        registerMailSystem(settings_, db, qwke, isQwk && contents.contains(u"HEADERS.DAT"));
        record = db.session();
    }

    // The mail system's session is replaced: its backup and its carried-over mail keep what
    // the user had, so nothing is asked.
    const QString finalPath =
        options.sessionPath
            ? *options.sessionPath
            : sessionsFolder() + sessionFileBaseName(record.bbsName) + QStringLiteral(".dks");
    QStringList warnings;
    if (QFileInfo::exists(finalPath)) {
        // The replaced session's unsent mail and sent folder go on in the new one; the file
        // itself is kept as one backup.
        const QString backup = finalPath + QStringLiteral(".bak");
        CarryOverResult carried;
        {
            store::SessionDatabase db(tempPath);
            carried = carryOutbox(finalPath, db);
        }
        if (!carried.repaired)
            return failure(QStringLiteral("Istunnon %1 vastauspaketin tallennus on jäänyt kesken, "
                                          "eikä sitä voitu viedä loppuun, joten istuntoa ei "
                                          "korvattu. Tarkista lähetyskansio.")
                               .arg(finalPath));
        if (!store::keepCopy(finalPath, backup))
            return failure(QStringLiteral("Istunnosta %1 ei voitu tehdä varmuuskopiota, joten "
                                          "sitä ei korvattu.")
                               .arg(finalPath));
        notes.append(replacedNote(carried, finalPath, backup));
        warnings = carryOverWarnings(carried, backup);
        if (carried.carried > 0 || carried.sent > 0 || carried.leftBehind > 0 ||
            carried.decisions > 0)
            counts.reset();
    }
    if (!store::replaceFile(tempPath, finalPath)) {
        return failure(QStringLiteral("Istuntoa ei voitu tallentaa nimellä %1.").arg(finalPath));
    }

    OpenPacketResult result;
    result.ok = true;
    result.sessionPath = finalPath;
    result.counts = std::move(counts);
    result.notes = std::move(notes);
    result.warnings = std::move(warnings);
    return result;
}

} // namespace rilo::importer
