#pragma once

#include "compose/FormatCodeExpander.h"
#include "compose/MessageDraft.h"
#include "store/SessionRecords.h"
#include "store/SettingsStore.h"

#include <QList>
#include <QString>

namespace rilo::compose {

// The four ways of starting a message: each returns the draft a new editor window opens with.
// Quoting follows the user's quoting settings, read afresh on every call.
class MessageStarter {
public:
    MessageStarter(const store::SettingsStore& settings, const FormatCodeExpander& expander);

    // The answered body, without the tear, origin and kludge lines its software added, with its
    // prefix, trimming and wrapping, and the optional quote header.
    // name gives the initials; answeredTo is the answered message's recipient.
    QString QuoteMessage(const QString& body, const QString& name, const QString& answeredTo,
                         const store::SessionRecord& session) const;

    // recipient is the answered message's sender for Reply and "(kaikki)" for Reply to all;
    // area and number are the answered message's Area and Nbr.
    MessageDraft ReplyToMessage(const QString& subject, const QString& recipient,
                                const QString& answeredTo, const QString& body, int area,
                                int number, const store::SessionRecord& session) const;
    // Forwards to "(kaikki)" in the first writable area of areas (table order).
    MessageDraft ForwardMessage(const QString& sender, const QString& recipient,
                                const QString& subject, const QString& body,
                                const QList<store::AreaRecord>& areas) const;
    // An untouched new message; an empty recipient becomes "(kaikki)".
    MessageDraft NewMessage(int area, const QString& recipient) const;

    // The forwarded body: every line, an empty last one included, behind "> ", under the
    // forward line naming sender and recipient.
    static QString forwardedBody(const QString& sender, const QString& recipient,
                                 const QString& body);
    // The first area, in table order, where new messages may be written.
    static std::optional<int> firstWritableArea(const QList<store::AreaRecord>& areas);

private:
    const store::SettingsStore& settings_;
    const FormatCodeExpander& expander_;
};

} // namespace rilo::compose
