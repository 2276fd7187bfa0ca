/*
 * Turns the files of an unpacked QWK packet into area, session and message rows. Reading a
 * packet's contents looks up its files, keeps the prepared index and the area rules in members for
 * the length of one readData() call, and lets that call parse the control data, add the areas,
 * save the session and hand over to readMessages(). There the message index is settled first, then
 * the texts are decoded through a pipeline that stores them. A missing required file, unusable
 * control data or a cancelled import fails the read, while lesser damage becomes a note in the
 * result.
 */
#include "QwkReader.h"

#include "ImportPipeline.h"
#include "PacketContents.h"
#include "PacketFiles.h"
#include "QwkControlFile.h"
#include "QwkHeadersFile.h"
#include "QwkMessageDecoder.h"
#include "QwkMessageIndex.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "store/TextHelpers.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace rilo::importer {
namespace {

using store::areastatus::Qwk;
constexpr qsizetype kBlock = QwkMessageDecoder::kBlockSize;

const QString kControlName = QStringLiteral("CONTROL.DAT");
const QString kMessagesName = QStringLiteral("MESSAGES.DAT");
const QString kHeadersName = QStringLiteral("HEADERS.DAT");
const QString kToReaderName = QStringLiteral("TOREADER.EXT");

QString missingFile(const QString& name) {
    return QStringLiteral("Viestipaketista puuttuu tiedosto %1.").arg(name);
}

// One block has its own text because Finnish puts the noun in the partitive after other numbers: 1
// lohko, but 2 lohkoa. The notes below split for the same reason.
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

QString unmatchedNote(qsizetype sections) {
    if (sections == 1)
        return QStringLiteral("Viestipaketin tiedostosta HEADERS.DAT jäi käyttämättä 1 kohta, "
                              "joka ei osoita mihinkään viestiin.");
    return QStringLiteral("Viestipaketin tiedostosta HEADERS.DAT jäi käyttämättä %1 kohtaa, "
                          "jotka eivät osoita mihinkään viestiin.")
        .arg(sections);
}

QString unreadableNote(qsizetype entries) {
    if (entries == 1)
        return QStringLiteral("Viestipaketin tiedostosta HEADERS.DAT ohitettiin 1 kohta, jota "
                              "ei voitu lukea.");
    return QStringLiteral("Viestipaketin tiedostosta HEADERS.DAT ohitettiin %1 kohtaa, joita "
                          "ei voitu lukea.")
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
    // Files are removed only after a successful read, so a failed one leaves the folder's packet
    // files in place.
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
    prepared_ = contents.messageIndex();
    const QByteArray* toReaderFile = contents.find(kToReaderName);
    const bool toReader = toReaderFile != nullptr;
    // Presence and content are kept apart: an absent file is parsed as empty bytes, giving the
    // area rules a defined value, while an empty file that exists still sets toReader.
    toReader_ = QwkToReader::parse(toReader ? *toReaderFile : QByteArray());
    ReadResult result = readData(*control, *messages, headers ? *headers : QByteArray(), toReader);
    // Both members belong to this one packet. Resetting them keeps a later direct readData() call
    // from using its index or its area rules.
    prepared_ = nullptr;
    toReader_ = {};
    // Here a HEADERS.DAT that exists but is empty counts too; readData() gets only bytes and
    // cannot tell that from an absent file.
    if (result.ok)
        result.qwke = headers || toReader;
    return result;
}

ReadResult QwkReader::readData(const QByteArray& controlBytes, const QByteArray& messages,
                               const QByteArray& headerBytes, bool toReader) {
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

    // Conferences get their areas before any message is read, and readMessages() relies on that
    // when it treats every listed number as known.
    for (const QwkConference& conference : control->conferences)
        db_.addArea(
            {0, conference.name, conference.nbr, Qwk | toReader_.extraStatus(conference.nbr)});
    writeSession(*control);

    QwkHeadersFile headers = QwkHeadersFile::parse(headerBytes);
    if (!readMessages(messages, *control, headers, toReader || !headerBytes.isEmpty(), result))
        return ReadResult::failure(QStringLiteral("Viestipaketin avaaminen keskeytettiin."));
    // Asked only after readMessages() has taken the sections of all messages and votes; any
    // earlier, sections still waiting for their message would be counted as unmatched.
    if (headers.unmatchedSections() > 0)
        result.notes.append(unmatchedNote(headers.unmatchedSections()));
    if (headers.unreadableEntries() > 0)
        result.notes.append(unreadableNote(headers.unreadableEntries()));
    result.qwke = toReader || !headerBytes.isEmpty();
    return result;
}

void QwkReader::writeSession(const QwkControlFile& control) {
    // Starting from the stored row keeps what the caller put there and this method does not set,
    // such as the archiver. The BBS id is replaced only when the control file gives one, and
    // pcboard is only ever switched on.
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
                             QwkHeadersFile& headers, bool qwkePacket, ReadResult& result) {
    // Block 0 is the packet's title; a partial block at the end is ignored.
    const qsizetype blocks = std::max<qsizetype>(messages.size() / kBlock - 1, 0);
    // Progress is measured in blocks after the title: 1280 bytes are 10 blocks, so the maximum is
    // 9. A packet without messages still gets a maximum of 1.
    progress_.setMaximum(int(std::max<qsizetype>(blocks, 1)));

    // Areas a message may name; a conference the control file does not list gets an area of its
    // own, named by its number, so that its messages can be read.
    QSet<int> knownAreas;
    for (const QwkConference& conference : control.conferences)
        knownAreas.insert(conference.nbr);

    // First the headers alone, which is quick (and may have been done while the packet was
    // unpacked): where each message lies, which areas are new and which message answers which.
    // Then the texts, decoded on a second thread.
    std::optional<QwkMessageIndex> own;
    // The prepared index is used only if it was made from this very buffer, since its spans are
    // positions in it. Otherwise one is built into own, which is declared outside the expression
    // so that the reference stays valid to the end of the method.
    const QwkMessageIndex& index = prepared_ && prepared_->madeFrom(messages)
                                       ? *prepared_
                                       : own.emplace(QwkMessageIndex::build(messages));
    if (index.cutShort)
        result.notes.append(QStringLiteral("Viestipaketin tiedosto MESSAGES.DAT päättyy "
                                           "kesken viestin; viestit ennen sitä luettiin."));
    std::vector<const QwkHeaderSection*> full;
    full.reserve(index.spans.size());
    for (const QwkMessageIndex::Span& span : index.spans) {
        if (!knownAreas.contains(span.area)) {
            db_.addArea(
                {0, QString::number(span.area), span.area, Qwk | toReader_.extraStatus(span.area)});
            knownAreas.insert(span.area);
        }
        // A section is looked up by the byte offset of the message's header, so block 5 asks for
        // 640. One entry is added per span, null when there is no section, so full[i] always
        // belongs to spans[i].
        full.push_back(headers.take(span.block * kBlock));
    }
    // Votes are not stored, but their sections are taken as well, or they would be reported as
    // pointing to no message.
    for (const qsizetype block : index.voteBlocks)
        headers.take(block * kBlock);
    const std::vector<QwkMessageIndex::Span>& spans = index.spans;
    const qsizetype consumed = index.consumed;

    const QwkMessageDecoder decoder(settings_.getInt(store::settings::AddRe) != 0, qwkePacket);
    ImportPipeline pipeline(db_, progress_, control.total);
    // The lambda only decodes and hands items on, leaving the database to the pipeline, because it
    // runs on the second thread. All it captures by reference must stay alive and unchanged until
    // run() returns.
    const bool finished = pipeline.run([&](ImportPipeline::Output& output) {
        qsizetype stored = 0;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const QwkMessageIndex::Span& span = spans[i];
            const char* at = messages.constData() + span.block * kBlock;
            ImportItem item;
            // A count of 6 gives 640 bytes of text, and a count of 1 gives none. The range stays
            // inside the buffer because the index holds no message that runs past the last whole
            // block.
            item.message = decoder.decodeUtf8(
                QByteArrayView(at, kBlock), QByteArrayView(at + kBlock, (span.count - 1) * kBlock),
                full[i], &item.info);
            if (linkAnswers_)
                item.message->chainNext = span.chainNext;
            // The last block of this message: a header at block 5 with a count of 3 covers blocks
            // 5 to 7, and the value is 7.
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
    // Skipped blocks or votes after the last message belong to no item, so the progress would stop
    // short of them. If the last message ends at block 7 and one skipped block follows, consumed
    // is 8 and is set here.
    if (spans.empty() || spans.back().block - 1 + spans.back().count != consumed)
        progress_.setValue(int(consumed));
    if (index.skipped > 0)
        result.notes.append(skippedNote(index.skipped));
    // A file of 300 bytes has two whole blocks and 44 bytes over, and gets the note; one of 128
    // bytes or less has nothing after the title and does not.
    if (messages.size() > kBlock && messages.size() % kBlock != 0)
        result.notes.append(QStringLiteral("Viestipaketin tiedosto MESSAGES.DAT päättyy kesken "
                                           "lohkon; vajaa lohko ohitettiin."));
    if (!index.voteBlocks.empty())
        result.notes.append(votesNote(int(index.voteBlocks.size())));
    return true;
}

} // namespace rilo::importer
