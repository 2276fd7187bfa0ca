#include "compose/Outbox.h"

#include "store/SettingsCatalog.h"

namespace rilo::compose {

namespace msgstatus = store::msgstatus;

Outbox::Outbox(store::SessionDatabase& db, const store::SettingsStore& settings,
               const store::Clock& clock, const FormatCodeExpander& expander)
    : db_(db)
    , settings_(settings)
    , clock_(clock)
    , expander_(expander) {}

std::optional<qint64> Outbox::StoreOutgoingMessage(const OutgoingMessage& message, Body body) {
    if (!message.area)
        return std::nullopt;
    store::MessageRecord record;
    record.folder = store::folder::Outbox;
    record.read = false;
    record.data = store::msgdata::NoChange;
    record.nbr = 0;
    // The reference is typed text: its leading number counts, anything else gives 0.
    int reference = 0;
    if (store::SettingsStore::leadingNumber(message.reference, &reference))
        record.chainPrev = reference;
    record.chainNext = 0;
    const QDateTime now = clock_.now();
    record.date =
        QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()), now.timeSpec());
    record.status = message.status();
    record.area = *message.area;
    record.from = message.from;
    record.to = message.to;
    record.subj = message.subject;
    record.body = body == Body::AsShown
                      ? message.body
                      : expander_.ExpandFormatCodes(settings_.get(store::settings::Format),
                                                    message.body, message.to, db_.session());
    return db_.addMessage(record);
}

Outbox::UpdateResult Outbox::UpdateOutgoingMessage(const OutgoingMessage& message) {
    if (!message.area)
        return UpdateResult::NoArea;
    if (!message.index)
        return UpdateResult::RecordGone;
    store::Statement update = db_.database().prepare(
        R"(UPDATE "Messages" SET "Status" = ?, "Area" = ?, "From" = ?, "To" = ?, "Subj" = ?, )"
        R"("Body" = ? WHERE "Index" = ? AND "Folder" = ?)");
    update.bindAll(message.status(), *message.area, message.from, message.to, message.subject,
                   message.body, *message.index, store::folder::Outbox);
    return update.run() > 0 ? UpdateResult::Updated : UpdateResult::RecordGone;
}

std::optional<OutgoingMessage> Outbox::read(qint64 index) {
    const std::optional<store::MessageRecord> record = db_.message(index);
    if (!record || record->folder != store::folder::Outbox)
        return std::nullopt;
    OutgoingMessage message;
    message.from = record->from;
    message.to = record->to;
    message.area = record->area;
    message.subject = record->subj;
    message.body = record->body;
    message.reference = QString::number(record->chainPrev);
    message.index = record->index;
    message.receipt = record->status & msgstatus::ReturnReceipt;
    message.privateMark = record->status & msgstatus::Private;
    message.rot13 = record->status & msgstatus::Rot13;
    return message;
}

} // namespace rilo::compose
