#include "MessageComposer.h"

#include "FinnishCorpus.h"
#include "Random.h"
#include "SentenceDeck.h"
#include "store/Cp437.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace rilo::bench {
namespace {

constexpr qsizetype kWrapColumn = 72;
// The lead-in byte of an extended header line.
constexpr char kLeadIn = '\xFF';

QList<QByteArray> encodeAll(const QStringList& texts) {
    QList<QByteArray> encoded;
    for (const QString& text : texts)
        encoded.append(store::cp437::encode(text));
    return encoded;
}

// Quoting initials: the first letters of the first and the last word of the name.
QString initials(const QString& name) {
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    QString result = words.first().left(1).toUpper();
    if (words.size() > 1)
        result += words.last().left(1).toUpper();
    return result;
}

} // namespace

MessageComposer::MessageComposer(const PacketPlan& plan, QByteArray lineEnd, bool qwkeLines)
    : plan_(plan)
    , lineEnd_(std::move(lineEnd))
    , qwkeLines_(qwkeLines)
    , sentences_(encodeAll(FinnishCorpus::sentences()))
    , taglines_(encodeAll(FinnishCorpus::taglines())) {}

QString MessageComposer::headerValue(const QString& value, bool extended) {
    return extended ? value.left(PacketPlan::HeaderFieldLength).trimmed() : value;
}

QString MessageComposer::firstName(const QString& name) {
    return name.section(u' ', 0, 0);
}

void MessageComposer::appendText(int index, QByteArray& out) const {
    const PlannedMessage& m = plan_.messages()[index];
    Random random(Random(plan_.seed() ^ (0xD1B54A32D192ED03ULL * (index + 1))).next());
    const QStringList& people = plan_.people();

    if (qwkeLines_) {
        if (m.extendedTo)
            appendQwkeLine("To:", people[m.to], out);
        if (m.extendedFrom)
            appendQwkeLine("From:", people[m.from], out);
        if (m.extendedSubject)
            appendQwkeLine("Subject:", plan_.subjectOf(m), out);
    } else {
        if (m.extendedFrom)
            appendExtendedLine("@FROM   :", people[m.from], out);
        if (m.extendedTo)
            appendExtendedLine("@TO     :", people[m.to], out);
        if (m.extendedSubject)
            appendExtendedLine("@SUBJECT:", plan_.subjectOf(m), out);
    }

    SentenceDeck deck(static_cast<int>(sentences_.size()), random);
    int lines = 0;
    const QString greeting =
        m.to == PlannedMessage::Everybody
            ? random.pick(FinnishCorpus::commonGreetings())
            : random.pick(FinnishCorpus::personalGreetings()).arg(firstName(people[m.to]));
    appendLine(store::cp437::encode(greeting), out);
    appendLine({}, out);
    lines += 2;

    if (m.reply && m.to != PlannedMessage::Everybody && random.chance(75)) {
        const QByteArray prefix = store::cp437::encode(initials(people[m.to]) + u"> "_s);
        const int quoted = random.between(1, 5);
        for (int q = 0; q < quoted; ++q)
            appendLine(prefix + sentences_[deck.next()], out);
        appendLine({}, out);
        lines += quoted + 1;
    }

    const int signature = random.chance(40) ? 3 : 1;
    do {
        QByteArray paragraph;
        const int count = random.between(2, 6);
        for (int s = 0; s < count; ++s) {
            if (s > 0)
                paragraph += ' ';
            paragraph += sentences_[deck.next()];
        }
        appendWrapped(paragraph, out, &lines);
        appendLine({}, out);
        ++lines;
    } while (lines + signature < m.lines);

    const QString closing = random.pick(FinnishCorpus::closings()).arg(firstName(people[m.from]));
    appendLine(store::cp437::encode(closing), out);
    if (signature > 1) {
        appendLine({}, out);
        appendLine(random.pick(taglines_), out);
    }
}

void MessageComposer::appendExtendedLine(const char* tag, const QString& value,
                                         QByteArray& out) const {
    out += kLeadIn;
    out += tag;
    const QByteArray encoded = store::cp437::encode(value.left(PacketPlan::ExtendedValueLength));
    out += encoded;
    out += QByteArray(PacketPlan::ExtendedValueLength - encoded.size(), ' ');
    out += 'N';
    out += lineEnd_;
}

void MessageComposer::appendQwkeLine(const char* tag, const QString& value, QByteArray& out) const {
    out += tag;
    out += ' ';
    out += store::cp437::encode(value);
    out += lineEnd_;
}

void MessageComposer::appendLine(QByteArrayView line, QByteArray& out) const {
    out += line;
    out += lineEnd_;
}

void MessageComposer::appendWrapped(QByteArrayView paragraph, QByteArray& out, int* lines) const {
    while (paragraph.size() > kWrapColumn) {
        qsizetype cut = kWrapColumn;
        while (cut > 0 && paragraph[cut] != ' ')
            --cut;
        if (cut == 0)
            cut = kWrapColumn;
        appendLine(paragraph.first(cut), out);
        ++*lines;
        paragraph = paragraph.sliced(cut);
        while (!paragraph.isEmpty() && paragraph.front() == ' ')
            paragraph = paragraph.sliced(1);
    }
    if (!paragraph.isEmpty()) {
        appendLine(paragraph, out);
        ++*lines;
    }
}

} // namespace rilo::bench
