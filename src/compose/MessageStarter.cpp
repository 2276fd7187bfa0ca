#include "compose/MessageStarter.h"

#include "compose/QuoteCleaner.h"

#include "store/AnsiText.h"
#include "store/SessionCodes.h"
#include "store/SettingsCatalog.h"
#include "store/TextHelpers.h"

#include <QStringView>

#include <algorithm>

namespace rilo::compose {

namespace settings = store::settings;

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// The first letter of the name and the letter after every blank, "-", "+", "&", "/" or "\".
QString initialsOf(const QString& name) {
    if (name.isEmpty())
        return {};
    QString initials(name.front());
    static const QString separators = QStringLiteral(" -+&/\\");
    for (qsizetype i = 0; i + 1 < name.size(); ++i) {
        if (separators.contains(name.at(i)))
            initials.append(name.at(i + 1));
    }
    return initials;
}

QString withoutLeadingBlanks(const QString& line) {
    qsizetype start = 0;
    while (start < line.size() && line.at(start) == u' ')
        ++start;
    return line.mid(start);
}

// Quotes one line: within the line length it is the prefix and the line; a longer line is
// wrapped at blanks into several lines behind the same prefix, each within the length where its
// words allow. A word longer than the room stays whole on a line of its own: no text is lost.
void appendQuotedLine(QString& quoted, const QString& prefix, const QString& line,
                      qsizetype lineLength) {
    if (prefix.size() + line.size() <= lineLength) {
        quoted += prefix + line + kLineBreak;
        return;
    }
    const qsizetype room = std::max<qsizetype>(1, lineLength - prefix.size());
    QStringView rest(line);
    // Blanks at the start of the line were kept by the settings; those at a break are not.
    qsizetype indent = 0;
    while (indent < rest.size() && rest.at(indent) == u' ')
        ++indent;
    bool first = true;
    while (!rest.isEmpty()) {
        if (!first) {
            qsizetype skip = 0;
            while (skip < rest.size() && rest.at(skip) == u' ')
                ++skip;
            rest = rest.mid(skip);
            if (rest.isEmpty())
                break;
        }
        qsizetype take = rest.size();
        if (take > room) {
            // The last blank within the room ends this line; without one, the first word
            // goes whole.
            qsizetype cut = rest.lastIndexOf(u' ', room);
            if (first && cut >= 0 && cut < indent)
                cut = -1;
            if (cut <= 0) {
                cut = rest.indexOf(u' ', first ? indent : 0);
                if (cut < 0)
                    cut = rest.size();
            }
            take = cut;
        }
        QStringView piece = rest.left(take);
        while (piece.size() > (first ? indent : 0) && piece.back() == u' ')
            piece.chop(1);
        quoted += prefix;
        quoted += piece;
        quoted += kLineBreak;
        rest = rest.mid(take);
        first = false;
    }
}

} // namespace

MessageStarter::MessageStarter(const store::SettingsStore& settings,
                               const FormatCodeExpander& expander)
    : settings_(settings)
    , expander_(expander) {}

QString MessageStarter::QuoteMessage(const QString& body, const QString& name,
                                     const QString& answeredTo,
                                     const store::SessionRecord& session) const {
    const int quoteType = settings_.getInt(settings::QuoteType);
    const bool trim = settings_.getInt(settings::TrimQuoteLines) != 0;
    const qsizetype lineLength = std::max(0, settings_.getInt(settings::LineLength));

    QString prefix;
    if (quoteType == 1)
        prefix = QStringLiteral("> ");
    else if (quoteType == 2)
        prefix = initialsOf(name) + QStringLiteral("> ");

    QStringList lines = QuoteCleaner::clean(body).split(kLineBreak);
    // A final line break ends the last line; it does not start another.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();

    QString quoted;
    quoted.reserve(body.size() + lines.size() * (prefix.size() + 2));
    for (const QString& line : std::as_const(lines))
        appendQuotedLine(quoted, prefix, trim ? withoutLeadingBlanks(line) : line, lineLength);

    const QString headerType = settings_.get(settings::QuoteHeaderType);
    if (headerType == u"1" || (headerType == u"2" && answeredTo != session.user)) {
        quoted.prepend(expander_.ExpandFormatCodes(settings_.get(settings::QuoteHeaderText),
                                                   QString(), answeredTo, session));
    }
    return quoted;
}

MessageDraft MessageStarter::ReplyToMessage(const QString& subject, const QString& recipient,
                                            const QString& answeredTo, const QString& body,
                                            int area, int number,
                                            const store::SessionRecord& session) const {
    MessageDraft draft;
    draft.recipient = recipient;
    draft.area = area;
    // "Vs: " goes in front even when the subject already has one, as the old readers did.
    draft.subject = settings_.getFlag(settings::AddRe) ? QStringLiteral("Vs: ") + subject : subject;
    // The initials come from the recipient: the author for Reply, "(" for Reply to all.
    // Colour sequences of BBS art mean nothing inside a quote.
    draft.body = QuoteMessage(store::ansi::plainText(body), recipient, answeredTo, session);
    draft.reference = QString::number(number);
    draft.changed = true;
    return draft;
}

MessageDraft MessageStarter::ForwardMessage(const QString& sender, const QString& recipient,
                                            const QString& subject, const QString& body,
                                            const QList<store::AreaRecord>& areas) const {
    MessageDraft draft;
    draft.recipient = store::kEverybody;
    draft.area = firstWritableArea(areas);
    draft.subject = subject;
    draft.body = forwardedBody(sender, recipient, store::ansi::plainText(body));
    draft.changed = true;
    return draft;
}

MessageDraft MessageStarter::NewMessage(int area, const QString& recipient) const {
    MessageDraft draft;
    draft.recipient = recipient.isEmpty() ? store::kEverybody : recipient;
    draft.area = area;
    draft.changed = false;
    return draft;
}

QString MessageStarter::forwardedBody(const QString& sender, const QString& recipient,
                                      const QString& body) {
    QString quoted = QStringLiteral("> ") + body;
    quoted.replace(kLineBreak, kLineBreak + QStringLiteral("> "));
    return QStringLiteral("Välitetty viesti (alk. ") + sender + QStringLiteral(" -> ") + recipient +
           u')' + kLineBreak + kLineBreak + quoted;
}

std::optional<int> MessageStarter::firstWritableArea(const QList<store::AreaRecord>& areas) {
    for (const store::AreaRecord& area : areas) {
        if (area.status & store::areastatus::Writable)
            return area.nbr;
    }
    return std::nullopt;
}

} // namespace rilo::compose
