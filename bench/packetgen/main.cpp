// rilo-packetgen: writes a synthetic mail packet with Finnish messages, for trying rilo and for
// measuring the import.
//
//   rilo-packetgen qwk|omen OUTFILE [--messages N] [--areas M] [--seed S] [--id XX] [--store]
//                  [--unpacked FOLDER] [--qwke]
//
// The same arguments always give the same bytes.

#include "OmenPacketBuilder.h"
#include "PacketPlan.h"
#include "QwkPacketBuilder.h"
#include "ZipWriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int kMaxAreas = 9999;
constexpr int kMaxMessages = 5'000'000;

void printError(const QString& text) {
    std::fprintf(stderr, "rilo-packetgen: %s\n", text.toLocal8Bit().constData());
}

bool readNumber(const QCommandLineParser& parser, const QString& option, qint64 low, qint64 high,
                qint64* value) {
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    *value = parser.value(option).toLongLong(&ok);
    if (ok && *value >= low && *value <= high)
        return true;
    printError(u"--%1 wants a number from %2 to %3"_s.arg(option).arg(low).arg(high));
    return false;
}

// The system id: given, or taken from the packet's name the way rilo reads it.
QString systemId(const QString& format, const QString& given, const QString& packetName) {
    if (!given.isEmpty())
        return given.toUpper();
    if (format == u"omen") {
        static const QRegularExpression omenName(u"^OMEN(\\w\\w)\\."_s,
                                                 QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = omenName.match(packetName);
        return match.hasMatch() ? match.captured(1).toUpper() : u"01"_s;
    }
    QString id = QFileInfo(packetName).completeBaseName().toUpper();
    id.removeIf([](QChar ch) { return !(ch.isLetterOrNumber() && ch.unicode() < 0x80); });
    id.truncate(8);
    return id.isEmpty() ? u"RILO"_s : id;
}

bool validId(const QString& format, const QString& id) {
    static const QRegularExpression pattern(u"^[A-Z0-9]+$"_s);
    const bool lengthOk = format == u"omen" ? id.size() == 2 : id.size() <= 8;
    return lengthOk && pattern.match(id).hasMatch();
}

// rilo picks the reader by the packet's name; say so when the name will not be recognised.
void warnAboutName(const QString& format, const QString& id, const QString& packetName) {
    const QString upper = packetName.toUpper();
    if (format == u"qwk" && !QRegularExpression(u"\\.QW.$"_s).match(upper).hasMatch())
        printError(u"warning: rilo reads QWK packets named *.QW? (such as %1.QWK)"_s.arg(id));
    if (format == u"omen" && !upper.startsWith(u"OMEN"_s + id + u'.'))
        printError(u"warning: rilo reads this packet only as OMEN%1.<extension>"_s.arg(id));
}

bool writeUnpacked(const QString& folder, const QList<rilo::bench::PacketEntry>& entries) {
    if (!QDir().mkpath(folder)) {
        printError(u"cannot create %1"_s.arg(folder));
        return false;
    }
    for (const rilo::bench::PacketEntry& entry : entries) {
        QFile file(QDir(folder).filePath(entry.name));
        if (!file.open(QIODevice::WriteOnly) || file.write(entry.data) != entry.data.size()) {
            printError(u"cannot write %1"_s.arg(file.fileName()));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"rilo-packetgen"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Writes a synthetic QWK or OMEN mail packet."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"format"_s, u"qwk or omen"_s);
    parser.addPositionalArgument(u"outfile"_s, u"the packet to write"_s);
    parser.addOptions({
        {u"messages"_s, u"Number of messages (default 25)."_s, u"N"_s},
        {u"areas"_s, u"Number of areas (default 5)."_s, u"M"_s},
        {u"seed"_s, u"Seed of the content (default 1)."_s, u"S"_s},
        {u"id"_s, u"System id: two characters for OMEN, up to eight for QWK."_s, u"XX"_s},
        {u"store"_s, u"Store the entries uncompressed."_s},
        {u"unpacked"_s, u"Also write the packet's files loose into FOLDER."_s, u"FOLDER"_s},
        {u"qwke"_s, u"QWK only: long fields in QWKE lines, and a HEADERS.DAT."_s},
    });
    parser.process(app);

    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2 || (positional[0] != u"qwk" && positional[0] != u"omen")) {
        printError(u"usage: rilo-packetgen qwk|omen OUTFILE [--messages N] [--areas M] "
                   u"[--seed S] [--id XX] [--store] [--unpacked FOLDER] [--qwke]"_s);
        return 2;
    }
    const QString format = positional[0];
    const QString outFile = positional[1];
    qint64 messages = 25;
    qint64 areas = 5;
    qint64 seed = 1;
    if (!readNumber(parser, u"messages"_s, 0, kMaxMessages, &messages) ||
        !readNumber(parser, u"areas"_s, 1, kMaxAreas, &areas) ||
        !readNumber(parser, u"seed"_s, 0, std::numeric_limits<qint64>::max(), &seed))
        return 2;
    const QString packetName = QFileInfo(outFile).fileName();
    const QString id = systemId(format, parser.value(u"id"_s), packetName);
    if (!validId(format, id)) {
        printError(format == u"omen" ? u"--id wants two letters or digits"_s
                                     : u"--id wants one to eight letters or digits"_s);
        return 2;
    }
    warnAboutName(format, id, packetName);

    const rilo::bench::PacketPlan plan(static_cast<int>(messages), static_cast<int>(areas),
                                       static_cast<std::uint64_t>(seed));
    const QList<rilo::bench::PacketEntry> entries =
        format == u"qwk" ? rilo::bench::QwkPacketBuilder(plan, id, parser.isSet(u"qwke"_s)).build()
                         : rilo::bench::OmenPacketBuilder(plan, id).build();

    const auto method = parser.isSet(u"store"_s) ? rilo::bench::ZipWriter::Method::Store
                                                 : rilo::bench::ZipWriter::Method::Deflate;
    const QString error =
        rilo::bench::ZipWriter::write(outFile, entries, method, plan.system().created);
    if (!error.isEmpty()) {
        printError(error);
        return 1;
    }
    if (parser.isSet(u"unpacked"_s) && !writeUnpacked(parser.value(u"unpacked"_s), entries))
        return 1;

    std::printf("%s: %s, %lld messages in %lld areas\n", outFile.toLocal8Bit().constData(),
                plan.system().bbsName.toLocal8Bit().constData(), messages, areas);
    for (const rilo::bench::PacketEntry& entry : entries)
        std::printf("  %-14s %12lld bytes\n", entry.name.toLocal8Bit().constData(),
                    static_cast<long long>(entry.data.size()));
    return 0;
}
