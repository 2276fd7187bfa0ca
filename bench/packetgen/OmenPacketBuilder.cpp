#include "OmenPacketBuilder.h"

#include "MessageComposer.h"
#include "store/Cp437.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace rilo::bench {
namespace {

constexpr int kSystemNameLength = 40;
constexpr int kAreaNameLength = 16;

void appendLine(QByteArray& out, const QString& line) {
    out += store::cp437::encode(line);
    out += "\r\n";
}

// Padded with spaces to length; longer texts are cut.
QByteArray padded(QByteArray bytes, qsizetype length) {
    bytes.truncate(length);
    bytes += QByteArray(length - bytes.size(), ' ');
    return bytes;
}

// Every header carries its private and received marks in parentheses, empty when neither holds.
QString marker(char status) {
    switch (status) {
    case '-':
        return u"(R)"_s;
    case '+':
        return u"(P)"_s;
    case '*':
        return u"(PR)"_s;
    default:
        return u"()"_s;
    }
}

// A chain end without a message is written as a dash.
QString chainNumber(int nbr) {
    return nbr > 0 ? QString::number(nbr) : u"-"_s;
}

} // namespace

OmenPacketBuilder::OmenPacketBuilder(const PacketPlan& plan, QString id)
    : plan_(plan)
    , id_(std::move(id)) {}

QList<PacketEntry> OmenPacketBuilder::build() const {
    return {
        {u"Info%1.bbs"_s.arg(id_), infoFile()},
        {u"System%1.bbs"_s.arg(id_), systemFile()},
        {u"BNames%1.bbs"_s.arg(id_), namesFile()},
        {u"newmsg%1.txt"_s.arg(id_), messageFile()},
    };
}

QByteArray OmenPacketBuilder::infoFile() const {
    QByteArray out;
    // Each line is a label, a colon and the option, as OMEN systems write them.
    appendLine(out, u"ORIGIN:PCB-OMEN"_s);
    appendLine(out, u"SYSOP:"_s + plan_.system().sysop);
    appendLine(out, u"C_SET:IBM"_s);
    appendLine(out, u"MSGNUM:BOARD"_s);
    appendLine(out, u"CHAINS:ON"_s);
    appendLine(out, u"SELECT:ON"_s);
    return out;
}

QByteArray OmenPacketBuilder::systemFile() const {
    // The system name goes in as plain bytes: readers take it without conversion.
    const QByteArray name = plan_.system().bbsName.toLatin1().left(kSystemNameLength);
    QByteArray out;
    out += static_cast<char>(name.size());
    out += padded(name, kSystemNameLength);
    for (const PlannedArea& area : plan_.areas()) {
        const QByteArray areaName = store::cp437::encode(area.shortName).left(kAreaNameLength);
        out += static_cast<char>(area.nbr & 0xFF);
        out += static_cast<char>(area.omenFlags);
        out += static_cast<char>((area.nbr >> 8) & 0xFF);
        out += static_cast<char>(areaName.size());
        out += padded(areaName, kAreaNameLength);
    }
    return out;
}

QByteArray OmenPacketBuilder::namesFile() const {
    QByteArray out;
    for (const PlannedArea& area : plan_.areas())
        appendLine(out, u"%1:%2"_s.arg(area.nbr).arg(area.longName));
    return out;
}

// Each message is the byte 1, its header, the byte 2, its text and the byte 3, one right after
// the other; the byte 26 ends the file.
QByteArray OmenPacketBuilder::messageFile() const {
    const MessageComposer composer(plan_, "\r\n");
    QByteArray out;
    out.reserve(1400 * plan_.messages().size());
    for (int i = 0; i < plan_.messages().size(); ++i) {
        out += '\x01';
        appendHeader(i, out);
        out += '\x02';
        composer.appendText(i, out);
        out += '\x03';
    }
    out += '\x1A';
    return out;
}

void OmenPacketBuilder::appendHeader(int index, QByteArray& out) const {
    static const QStringList months = {u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s,
                                       u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
    const PlannedMessage& m = plan_.messages()[index];
    const PlannedArea& area = plan_.areas()[m.area];
    const QDateTime date = plan_.dateOf(m);
    const QString day = u"%1-%2-%3"_s.arg(date.date().day(), 2, 10, QChar(u'0'))
                            .arg(months[date.date().month() - 1])
                            .arg(date.date().year() % 100, 2, 10, QChar(u'0'));
    const QString to = m.to == PlannedMessage::Everybody
                           ? (m.nbr % 10 == 0 ? u"All"_s : u"Kaikki"_s)
                           : MessageComposer::headerValue(plan_.people()[m.to], m.extendedTo);
    const QString header =
        u"#%1  %2:%3  %4  %5  (%6/%7)  %8\r\n%9 => %10\r\nAihe: %11"_s.arg(
            QString::number(m.nbr), QString::number(area.nbr), area.shortName, day,
            date.toString(u"hh:mm"_s), chainNumber(m.refNbr), chainNumber(m.nextNbr),
            marker(m.status), MessageComposer::headerValue(plan_.people()[m.from], m.extendedFrom),
            to, MessageComposer::headerValue(plan_.subjectOf(m), m.extendedSubject));
    out += store::cp437::encode(header);
}

} // namespace rilo::bench
