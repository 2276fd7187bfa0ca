#include "QwkReader.h"

#include "ImportPipeline.h"
#include "PacketContents.h"
#include "PacketFiles.h"
#include "QwkControlFile.h"
#include "QwkHeaderCheck.h"
#include "QwkHeadersFile.h"
#include "QwkMessageDecoder.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "store/TextHelpers.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace rilo::importer {
namespace {

using store::areastatus::Qwk;
constexpr qsizetype kBlock = QwkMessageDecoder::kBlockSize;

const QString kControlName = QStringLiteral("CONTROL.DAT");
const QString kMessagesName = QStringLiteral("MESSAGES.DAT");
const QString kHeadersName = QStringLiteral("HEADERS.DAT");
const QString kToReaderName = QStringLiteral("TOREADER.EXT");

// Where one message lies in MESSAGES.DAT (its header block and block count) and the header
// fields that link it to others.
struct MessageSpan {
    qsizetype block;
    int count;
    const QwkHeaderSection* full;
    int area;
    int nbr;
    int chainPrev;
    int chainNext = 0;
};

// Each answered message gets the number of its first answer in packet order, as the links
// made after an import (linkFirstAnswers of ReplyLinks) would; done before the messages are
// stored, so no stored row has to be rewritten.
void linkFirstAnswers(std::vector<MessageSpan>& spans) {
    QHash<QPair<int, int>, int> firstAnswer; // (area, answered number) → answer's number
    for (const MessageSpan& m : spans) {
        // A message that names itself answers nothing.
        const QPair<int, int> key{m.area, m.chainPrev};
        if (m.chainPrev > 0 && m.chainPrev != m.nbr && !firstAnswer.contains(key))
            firstAnswer.insert(key, m.nbr);
    }
    for (MessageSpan& m : spans)
        m.chainNext = firstAnswer.value({m.area, m.nbr}, 0);
}

QString missingFile(const QString& name) {
    return QStringLiteral("Viestipaketista puuttuu tiedosto %1.").arg(name);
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
    PacketContents contents;
    const QString error = contents.addFolder(workFolder);
    if (!error.isEmpty())
        return ReadResult::failure(error);
    const ReadResult result = read(contents);
    if (result.ok) {
        for (const QString& name : {kControlName, kMessagesName, kHeadersName})
            removeFiles(workFolder, name);
        removeFiles(workFolder, QStringLiteral("*.ndx"));
    }
    return result;
}

ReadResult QwkReader::read(const PacketContents& contents) {
    const QByteArray* control = contents.find(kControlName);
    if (!control)
        return ReadResult::failure(missingFile(kControlName));
    const QByteArray* messages = contents.find(kMessagesName);
    if (!messages)
        return ReadResult::failure(missingFile(kMessagesName));
    const QByteArray* headers = contents.find(kHeadersName);
    ReadResult result = readData(*control, *messages, headers ? *headers : QByteArray());
    if (result.ok)
        result.qwke = headers || contents.contains(kToReaderName);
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

    // Areas a message may name; a conference the control file does not list gets an area of its
    // own, named by its number, so that its messages can be read.
    QSet<int> knownAreas;
    for (const QwkConference& conference : control.conferences)
        knownAreas.insert(conference.nbr);

    // First the headers alone, which is quick: where each message lies, which areas are new and
    // which message answers which. Then the texts, decoded on a second thread.
    std::vector<MessageSpan> spans;
    spans.reserve(std::size_t(blocks / 8 + 1));
    qsizetype consumed = 0;
    qsizetype skipped = 0;
    int votes = 0;
    while (consumed < blocks) {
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
        if (!QwkMessageDecoder::isVote(header)) {
            const int area = QwkMessageDecoder::conference(header);
            if (!knownAreas.contains(area)) {
                db_.addArea({0, QString::number(area), area, Qwk});
                knownAreas.insert(area);
            }
            spans.push_back({consumed + 1, count, full, area, QwkMessageDecoder::number(header),
                             unwrappedChainNumber(QwkMessageDecoder::reference(header))});
        } else {
            ++votes;
        }
        consumed += count;
    }
    if (linkAnswers_)
        linkFirstAnswers(spans);

    const QwkMessageDecoder decoder(settings_.getInt(store::settings::AddRe) != 0);
    ImportPipeline pipeline(db_, progress_, control.total);
    const bool finished = pipeline.run([&](ImportPipeline::Output& output) {
        qsizetype stored = 0;
        for (const MessageSpan& span : spans) {
            const char* at = messages.constData() + span.block * kBlock;
            ImportItem item;
            item.message = decoder.decodeUtf8(
                QByteArrayView(at, kBlock), QByteArrayView(at + kBlock, (span.count - 1) * kBlock),
                span.full);
            item.message->chainNext = span.chainNext;
            item.progressValue = span.block - 1 + span.count;
            item.counter = ++stored;
            if (!output.put(std::move(item)))
                return;
        }
    });
    if (!finished)
        return false;
    result.tally = pipeline.takeTally();
    result.messagesRead = int(spans.size());
    if (spans.empty() || spans.back().block - 1 + spans.back().count != consumed)
        progress_.setValue(int(consumed));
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
