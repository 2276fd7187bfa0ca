#include "compose/MessageStarter.h"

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

    QStringList lines = body.split(kLineBreak);
    // A final line break ends the last line; it does not start another.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();

    QString quoted;
    quoted.reserve(body.size() + lines.size() * (prefix.size() + 2));
    for (const QString& line : std::as_const(lines)) {
        const QString full = prefix + (trim ? withoutLeadingBlanks(line) : line);
        quoted += QStringView(full).left(lineLength);
        quoted += kLineBreak;
    }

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
