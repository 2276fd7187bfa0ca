#include "QwkReader.h"

#include "PacketFiles.h"
#include "QwkControlFile.h"
#include "QwkHeaderCheck.h"
#include "QwkHeadersFile.h"
#include "QwkMessageDecoder.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "store/TextHelpers.h"

#include <QFile>
#include <QSet>

#include <algorithm>

namespace rilo::importer {
namespace {

using store::areastatus::Qwk;
constexpr qsizetype kBlock = QwkMessageDecoder::kBlockSize;

const QString kControlName = QStringLiteral("CONTROL.DAT");
const QString kMessagesName = QStringLiteral("MESSAGES.DAT");
const QString kHeadersName = QStringLiteral("HEADERS.DAT");
const QString kToReaderName = QStringLiteral("TOREADER.EXT");

// Finds one of the packet's files in folder and reads it whole. Returns a Finnish message when
// the file is missing or cannot be read, otherwise an empty text.
QString loadPacketFile(const QString& folder, const QString& name, QString* path,
                       QByteArray* bytes) {
    *path = findFile(folder, name);
    if (path->isEmpty())
        return QStringLiteral("Viestipaketista puuttuu tiedosto %1.").arg(name);
    QFile file(*path);
    if (file.open(QIODevice::ReadOnly)) {
        *bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return {};
    }
    return QStringLiteral("Viestipaketin tiedostoa %1 ei voi lukea.").arg(name);
}

bool allZero(QByteArrayView block) {
    return std::all_of(block.begin(), block.end(), [](char c) { return c == '\0'; });
}

QString skippedNote(qsizetype blocks) {
    if (blocks == 1)
        return QStringLiteral("Viestipaketista ohitettiin 1 vahingoittunut lohko.");
    return QStringLiteral("Viestipaketista ohitettiin %1 vahingoittunutta lohkoa.").arg(blocks);
}

QString votesNote(int votes) {
    if (votes == 1)
        return QStringLiteral("Viestipaketista jätettiin pois 1 äänestys tai ääni: se ei ole "
                              "viesti.");
    return QStringLiteral("Viestipaketista jätettiin pois %1 äänestystä ja ääntä: ne eivät ole "
                          "viestejä.")
        .arg(votes);
}

QString headersNote(qsizetype entries) {
    if (entries == 1)
        return QStringLiteral("Viestipaketin tiedostosta HEADERS.DAT ohitettiin 1 kohta, jota "
                              "ei voitu lukea tai joka ei osoita mihinkään viestiin.");
    return QStringLiteral("Viestipaketin tiedostosta HEADERS.DAT ohitettiin %1 kohtaa, joita "
                          "ei voitu lukea tai jotka eivät osoita mihinkään viestiin.")
        .arg(entries);
}

} // namespace

QwkReader::QwkReader(store::SessionDatabase& db, const store::SettingsStore& settings,
                     ImportProgress& progress)
    : db_(db)
    , settings_(settings)
    , progress_(progress) {}

ReadResult QwkReader::read(const QString& workFolder) {
    QString controlPath;
    QString messagesPath;
    QByteArray control;
    QByteArray messages;
    QString error = loadPacketFile(workFolder, kControlName, &controlPath, &control);
    if (error.isEmpty())
        error = loadPacketFile(workFolder, kMessagesName, &messagesPath, &messages);
    if (!error.isEmpty())
        return ReadResult::failure(error);

    // The long headers are a help, not a need: a HEADERS.DAT that cannot be read is passed over.
    QByteArray headers;
    QStringList headersNotes;
    QString headersPath = findFile(workFolder, kHeadersName);
    if (!headersPath.isEmpty()) {
        const QString headersError =
            loadPacketFile(workFolder, kHeadersName, &headersPath, &headers);
        if (!headersError.isEmpty())
            headersNotes.append(headersError);
    }

    ReadResult result = readData(control, messages, headers);
    if (result.ok) {
        result.notes += headersNotes;
        result.qwke = !headersPath.isEmpty() || !findFile(workFolder, kToReaderName).isEmpty();
        QFile::remove(controlPath);
        QFile::remove(messagesPath);
        if (!headersPath.isEmpty())
            QFile::remove(headersPath);
        removeFiles(workFolder, QStringLiteral("*.ndx"));
    }
    return result;
}

ReadResult QwkReader::readData(const QByteArray& controlBytes, const QByteArray& messages,
                               const QByteArray& headerBytes) {
    QString error;
    const std::optional<QwkControlFile> control = QwkControlFile::parse(controlBytes, &error);
    if (!control)
        return ReadResult::failure(error);

    ReadResult result;
    if (control->negativeConferenceCount)
        result.notes.append(QStringLiteral("Viestipaketin tiedostossa CONTROL.DAT alueiden määrä "
                                           "on virheellinen; alueet otettiin viesteistä."));
    if (control->missingConferences > 0)
        result.notes.append(
            QStringLiteral("Viestipaketin tiedostosta CONTROL.DAT puuttuu %1 alueen tiedot.")
                .arg(control->missingConferences));

    for (const QwkConference& conference : control->conferences)
        db_.addArea({0, conference.name, conference.nbr, Qwk});
    writeSession(*control);

    QwkHeadersFile headers = QwkHeadersFile::parse(headerBytes);
    if (!readMessages(messages, *control, headers, result))
        return ReadResult::failure(QStringLiteral("Viestipaketin avaaminen keskeytettiin."));
    if (headers.unusedEntries() > 0)
        result.notes.append(headersNote(headers.unusedEntries()));
    result.qwke = !headerBytes.isEmpty();
    return result;
}

void QwkReader::writeSession(const QwkControlFile& control) {
    store::SessionRecord session = db_.session();
    session.created = control.created;
    session.lastRead = 1;
    session.format = store::packetformat::Qwk;
    if (control.bbsId)
        session.bbsId = *control.bbsId;
    session.bbsName = control.bbsName;
    session.sysop = control.sysop;
    session.user = store::normalizeName(control.user);
    session.msgNbr = 0;
    session.chains = 0;
    session.selectArea = 0;
    session.charset = store::charset::Ibm;
    if (control.pcboard)
        session.pcboard = true;
    db_.saveSession(session);
}

bool QwkReader::readMessages(const QByteArray& messages, const QwkControlFile& control,
                             QwkHeadersFile& headers, ReadResult& result) {
    // Block 0 is the packet's title; a partial block at the end is ignored.
    const qsizetype blocks = std::max<qsizetype>(messages.size() / kBlock - 1, 0);
    progress_.setMaximum(int(std::max<qsizetype>(blocks, 1)));
    const QString ofTotal = QLatin1Char('/') + QString::number(control.total);
    const QwkMessageDecoder decoder(settings_.getInt(store::settings::AddRe) != 0);

    // Areas a message may name; a conference the control file does not list gets an area of its
    // own, named by its number, so that its messages can be read.
    QSet<int> knownAreas;
    for (const QwkConference& conference : control.conferences)
        knownAreas.insert(conference.nbr);

    qsizetype consumed = 0;
    qsizetype skipped = 0;
    int votes = 0;
    while (consumed < blocks) {
        if (progress_.cancelRequested())
            return false;
        const QByteArrayView header(messages.constData() + (consumed + 1) * kBlock, kBlock);
        const int count = QwkMessageDecoder::blockCount(header);
        // Not a header (a stray zero block or damage): try the next block.
        if (count <= 0 || allZero(header) || !plausibleHeader(header)) {
            ++skipped;
            ++consumed;
            continue;
        }
        if (count > blocks - consumed) {
            result.notes.append(QStringLiteral("Viestipaketin tiedosto MESSAGES.DAT päättyy "
                                               "kesken viestin; viestit ennen sitä luettiin."));
            break;
        }
        const QwkHeaderSection* full = headers.take((consumed + 1) * kBlock);
        if (QwkMessageDecoder::isVote(header)) {
            ++votes;
            consumed += count;
            progress_.setValue(int(consumed));
            continue;
        }
        const QByteArrayView text(header.data() + kBlock, (count - 1) * kBlock);
        const store::MessageRecord message = decoder.decode(header, text, full);
        if (!knownAreas.contains(message.area)) {
            db_.addArea({0, QString::number(message.area), message.area, Qwk});
            knownAreas.insert(message.area);
        }
        db_.addMessage(message);

        consumed += count;
        ++result.messagesRead;
        progress_.setValue(int(consumed));
        progress_.setCounter(QString::number(result.messagesRead) + ofTotal);
    }
    if (skipped > 0)
        result.notes.append(skippedNote(skipped));
    if (messages.size() > kBlock && messages.size() % kBlock != 0)
        result.notes.append(QStringLiteral("Viestipaketin tiedosto MESSAGES.DAT päättyy kesken "
                                           "lohkon; vajaa lohko ohitettiin."));
    if (votes > 0)
        result.notes.append(votesNote(votes));
    return true;
}

} // namespace rilo::importer
