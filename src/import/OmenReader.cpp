#include "OmenReader.h"

#include "Cp437Text.h"
#include "ExtendedHeaderLines.h"
#include "ImportPipeline.h"
#include "OmenHeader.h"
#include "PacketContents.h"
#include "store/Cp437.h"
#include "store/PacketCharset.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "store/TextHelpers.h"

#include <QDir>
#include <QFile>

#include <array>
#include <climits>
#include <cstring>
#include <utility>

namespace rilo::importer {
namespace {

using namespace rilo::store;
using namespace Qt::StringLiterals;

// System file: a length byte and 40 bytes of name, then 20-byte area records.
constexpr qsizetype kNameRecordSize = 41;
constexpr int kMaxNameLength = 40;
constexpr qsizetype kAreaRecordSize = 20;
constexpr int kMaxAreaNameLength = 16;

// Area flag bits of the system file and the Areas.Status bits they stand for; 128 has no use.
constexpr std::array<std::pair<int, int>, 7> kAreaFlags = {{
    {1, areastatus::Writable},
    {2, areastatus::Manageable},
    {4, areastatus::PrivateAllowed},
    {8, areastatus::PublicAllowed},
    {16, areastatus::Unused},
    {32, areastatus::AliasAllowed},
    {64, areastatus::Selected},
}};

int statusOfFlags(int flags) {
    int status = 0;
    for (const auto& [flag, bit] : kAreaFlags) {
        if (flags & flag)
            status |= bit;
    }
    return status;
}

// Lines of a DOS text file: CR LF or LF line ends, nothing read after a Ctrl-Z.
QList<QByteArrayView> textLines(QByteArrayView text) {
    const qsizetype eof = text.indexOf('\x1a');
    if (eof >= 0)
        text = text.first(eof);
    QList<QByteArrayView> lines;
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        QByteArrayView line = end < 0 ? text : text.first(end);
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
    }
    return lines;
}

bool sameText(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString senderName(const QString& name) {
    return name.trimmed().isEmpty() ? kNothing : normalizeName(name);
}

QString recipientName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return kNothing;
    if (sameText(trimmed, u"Kaikki") || sameText(trimmed, u"All"))
        return kEverybody;
    return normalizeName(trimmed);
}

QString missingFileMessage(const QString& name) {
    return u"Viestipaketista puuttuu tiedosto %1."_s.arg(name);
}

// How many times byte occurs in bytes; memchr finds them several times faster than a loop.
qsizetype countByte(QByteArrayView bytes, char byte) {
    qsizetype count = 0;
    const char* at = bytes.data();
    const char* end = at + bytes.size();
    while (at < end) {
        const void* found = std::memchr(at, byte, size_t(end - at));
        if (!found)
            break;
        ++count;
        at = static_cast<const char*>(found) + 1;
    }
    return count;
}

// The values of a message's extended header lines.
struct HeaderLines {
    std::optional<QString> to;
    std::optional<QString> from;
    std::optional<QString> subject;
    std::optional<QString> receipt;
};

template <typename Text> HeaderLines takeHeaderLines(Text& text) {
    HeaderLines lines;
    lines.to = takeExtendedHeaderLine(text, extendedtag::To);
    lines.from = takeExtendedHeaderLine(text, extendedtag::From);
    lines.subject = takeExtendedHeaderLine(text, extendedtag::Subject);
    if (lines.subject) {
        if (const auto follow = takeExtendedHeaderLine(text, extendedtag::SubjectFollow))
            lines.subject->append(*follow);
    }
    takeExtendedHeaderLine(text, extendedtag::ReceiptRequested);
    lines.receipt = takeExtendedHeaderLine(text, extendedtag::Receipt);
    return lines;
}

// Names and subject from the extended lines where the message has them, else from its header.
void setNames(MessageRecord& message, const HeaderLines& lines, const OmenHeader& header) {
    message.to = recipientName(lines.to.value_or(header.recipient));
    message.from = senderName(lines.from.value_or(header.sender));
    message.subj = lines.subject.value_or(header.subject);
    if (message.subj.trimmed().isEmpty())
        message.subj = kNothing;
    if (lines.receipt)
        message.subj.prepend(u"Lk: "_s);
}

} // namespace

OmenReader::OmenReader(SessionDatabase& db, const SettingsStore& settings, ImportProgress& progress,
                       QDateTime now)
    : db_(db)
    , settings_(settings)
    , progress_(progress)
    , now_(std::move(now)) {}

QString OmenReader::displayName(const QString& prefix, const QString& extension) const {
    return (prefix + bbsId_ + extension).toUpper();
}

ReadResult OmenReader::read(const QString& workFolder) {
    PacketContents contents;
    const QString error = contents.addFolder(workFolder);
    if (!error.isEmpty())
        return ReadResult::failure(error);
    const ReadResult result = read(contents);
    if (result.ok) {
        // Names compared whole, so characters of the system's id are never taken as wildcards.
        QStringList read;
        for (const char* prefix : {"Info", "System", "BNames", "Bullet", "NFile"})
            read.append(QLatin1String(prefix) + bbsId_ + u".bbs"_s);
        read.append(u"newmsg"_s + bbsId_ + u".txt"_s);
        const QDir folder(workFolder);
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
            if (read.contains(name, Qt::CaseInsensitive))
                QFile::remove(folder.filePath(name));
        }
    }
    return result;
}

ReadResult OmenReader::read(const PacketContents& contents) {
    bbsId_ = db_.session().bbsId;
    const QString infoName = u"Info"_s + bbsId_ + u".bbs"_s;
    const QString systemName = u"System"_s + bbsId_ + u".bbs"_s;
    const QString namesName = u"BNames"_s + bbsId_ + u".bbs"_s;
    const QString messagesName = u"newmsg"_s + bbsId_ + u".txt"_s;

    const QByteArray* system = contents.find(systemName);
    if (!system)
        return ReadResult::failure(missingFileMessage(systemName.toUpper()));
    const QByteArray* messages = contents.find(messagesName);
    if (!messages)
        return ReadResult::failure(missingFileMessage(messagesName.toUpper()));
    return readData(contents.find(infoName), *system, contents.find(namesName), *messages);
}

ReadResult OmenReader::readData(const QByteArray* info, const QByteArray& system,
                                const QByteArray* names, const QByteArray& messages) {
    bbsId_ = db_.session().bbsId;
    if (system.size() < kNameRecordSize) {
        return ReadResult::failure(u"Viestipaketin tiedosto %1 on vaurioitunut."_s.arg(
            displayName(u"System"_s, u".bbs"_s)));
    }

    SessionRecord session = db_.session();
    // The creation time is kept to the minute, like every other time of a session.
    session.created = now_;
    if (now_.isValid())
        session.created.setTime(QTime(now_.time().hour(), now_.time().minute()));
    session.lastRead = 1;
    session.format = packetformat::Omen;
    session.user = settings_.get(settings::Name);
    session.charset = charset::Ibm;
    session.msgNbr = 0;
    session.chains = 0;
    session.selectArea = 0;
    if (info)
        readInfo(session, *info);
    charset_ = session.charset;
    const int nameLength = std::min<int>(static_cast<unsigned char>(system[0]), kMaxNameLength);
    // The name keeps its bytes as they are: it names the settings section and the session file.
    session.bbsName = QString::fromLatin1(system.constData() + 1, nameLength);
    db_.saveSession(session);

    readAreas(system, names);

    ReadResult result;
    if (!readMessages(messages, result))
        return ReadResult::failure(u"Viestipaketin avaaminen keskeytettiin."_s);
    return result;
}

void OmenReader::readInfo(SessionRecord& session, const QByteArray& info) const {
    for (const QByteArrayView raw : textLines(info)) {
        const QString line = QString::fromLatin1(raw);
        // A line is a key, one separator character and the value.
        const auto valueOf = [&line](QStringView key) -> std::optional<QString> {
            if (!line.startsWith(key, Qt::CaseInsensitive))
                return std::nullopt;
            return line.mid(key.size() + 1).trimmed();
        };
        if (const auto value = valueOf(u"ORIGIN"); value && sameText(*value, u"PCB-OMEN"))
            session.pcboard = true;
        if (const auto value = valueOf(u"SYSOP"))
            session.sysop = *value;
        if (const auto value = valueOf(u"C_SET")) {
            if (sameText(*value, u"IBM"))
                session.charset = charset::Ibm;
            else if (sameText(*value, u"ISO"))
                session.charset = charset::Latin1;
            else if (sameText(*value, u"SF7"))
                session.charset = charset::Sf7;
        }
        if (const auto value = valueOf(u"MSGNUM")) {
            if (sameText(*value, u"BOARD"))
                session.msgNbr = 0;
            else if (sameText(*value, u"BASE"))
                session.msgNbr = 1;
        }
        if (const auto value = valueOf(u"CHAINS")) {
            if (sameText(*value, u"ON"))
                session.chains = 1;
            else if (sameText(*value, u"OFF"))
                session.chains = 0;
        }
        if (const auto value = valueOf(u"SELECT")) {
            if (sameText(*value, u"ON"))
                session.selectArea = 1;
            else if (sameText(*value, u"OFF"))
                session.selectArea = 0;
        }
    }
}

void OmenReader::readAreas(const QByteArray& system, const QByteArray* names) {
    QList<AreaRecord> areas;
    const auto* bytes = reinterpret_cast<const unsigned char*>(system.constData());
    // A partial record at the end of the file is not read.
    for (qsizetype at = kNameRecordSize; at + kAreaRecordSize <= system.size();
         at += kAreaRecordSize) {
        const unsigned char* record = bytes + at;
        const int nameLength = std::min<int>(record[3], kMaxAreaNameLength);
        if (nameLength == 0)
            break;
        AreaRecord area;
        area.nbr = record[0] + 256 * record[2];
        area.status = statusOfFlags(record[1]);
        area.name = packetcharset::decode(
            QByteArrayView(reinterpret_cast<const char*>(record + 4), nameLength), charset_);
        qsizetype spaces = 0;
        while (spaces < area.name.size() && area.name[spaces] == u' ')
            ++spaces;
        area.name.remove(0, spaces);
        areas.append(area);
    }
    // Long names, one line per area in the same order; a line's name follows its first ":".
    if (names) {
        const QList<QByteArrayView> lines = textLines(*names);
        for (qsizetype i = 0; i < std::min(lines.size(), areas.size()); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            areas[i].name =
                packetcharset::decode(colon < 0 ? lines[i] : lines[i].sliced(colon + 1), charset_);
        }
    }
    knownAreas_.clear();
    for (const AreaRecord& area : std::as_const(areas)) {
        db_.addArea(area);
        knownAreas_.insert(area.nbr);
    }
}

bool OmenReader::readMessages(const QByteArray& messages, ReadResult& result) {
    // Each message is its header, the byte 2, its text and the byte 3.
    const qsizetype total = countByte(messages, '\x02');
    progress_.setMaximum(int(std::clamp<qsizetype>(total, 1, INT_MAX)));
    qsizetype stored = 0;
    int skipped = 0;
    bool truncatedStored = false;
    ImportPipeline pipeline(db_, progress_, total);
    const bool finished = pipeline.run([&](ImportPipeline::Output& output) {
        qsizetype start = 0;
        qsizetype done = 0;
        for (;;) {
            const qsizetype textStart = messages.indexOf('\x02', start);
            if (textStart < 0)
                break;
            qsizetype textEnd = messages.indexOf('\x03', textStart + 1);
            const bool truncated = textEnd < 0;
            if (truncated)
                textEnd = messages.size();
            ++done;
            ImportItem item;
            const bool decoded = decodeMessage(
                QByteArrayView(messages.constData() + start, textStart - start),
                QByteArrayView(messages.constData() + textStart + 1, textEnd - textStart - 1),
                item);
            // The next header begins at the byte 3; its text up to the "#" is skipped.
            start = textEnd;
            if (!decoded) {
                ++skipped;
                continue;
            }
            ++stored;
            truncatedStored = truncated;
            item.progressValue = done;
            item.counter = done;
            if (!output.put(std::move(item)))
                return;
        }
    });
    if (!finished)
        return false;
    result.tally = pipeline.takeTally();
    if (truncatedStored)
        result.notes.append(
            u"Viestitiedoston %1 viimeinen viesti oli katkennut; sen teksti luettiin "
            u"tiedoston loppuun asti."_s.arg(displayName(u"newmsg"_s, u".txt"_s)));
    if (skipped == 1)
        result.notes.append(u"Yksi viesti jätettiin pois, koska sen otsikko oli vaurioitunut."_s);
    else if (skipped > 1)
        result.notes.append(
            u"%1 viestiä jätettiin pois, koska niiden otsikot olivat vaurioituneet."_s.arg(
                skipped));
    result.messagesRead = int(std::min<qsizetype>(stored, INT_MAX));
    return true;
}

bool OmenReader::decodeMessage(QByteArrayView headerBytes, QByteArrayView text, ImportItem& item) {
    const std::optional<OmenHeader> header =
        OmenHeader::parse(packetcharset::decode(headerBytes, charset_));
    if (!header)
        return false;
    if (!knownAreas_.contains(header->area)) {
        // An area the system file does not list still gets a record, so its messages can be
        // read.
        item.area = AreaRecord{0, QString::number(header->area), header->area,
                               areastatus::Writable | areastatus::PublicAllowed |
                                   areastatus::PrivateAllowed | areastatus::Selected};
        knownAreas_.insert(header->area);
    }

    MessageRecord message;
    message.folder = folder::Incoming;
    message.read = false;
    message.status = header->status;
    message.data = msgdata::NoChange;
    message.area = header->area;
    message.nbr = header->nbr;
    message.chainPrev = header->chainPrev;
    message.chainNext = header->chainNext;
    message.date = header->date;

    // Every extended line starts with "@" after its lead-in byte; most texts have none.
    const bool extended =
        text.size() > 1 && std::memchr(text.data() + 1, '@', size_t(text.size() - 1));
    QByteArray body;
    if (charset_ != charset::Ibm) {
        QString decoded = packetcharset::decode(text, charset_);
        const HeaderLines lines = extended ? takeHeaderLines(decoded) : HeaderLines();
        setNames(message, lines, *header);
        // A receipt that carries no text of its own keeps the receipt line's value as its text.
        if (lines.receipt && decoded.trimmed().isEmpty())
            decoded = *lines.receipt;
        body = decoded.toUtf8();
    } else if (extended) {
        // Code page 437 texts are cut and turned into UTF-8 without a detour through UTF-16.
        Cp437Text cut(text, std::nullopt);
        const HeaderLines lines = takeHeaderLines(cut);
        setNames(message, lines, *header);
        body = lines.receipt && cut.toString().trimmed().isEmpty() ? lines.receipt->toUtf8()
                                                                   : cut.toUtf8();
    } else {
        setNames(message, {}, *header);
        body = cp437::decodeToUtf8(text);
    }
    item.message = EncodedMessage::encode(message, body.isEmpty() ? QByteArray(" ") : body);
    return true;
}

} // namespace rilo::importer
