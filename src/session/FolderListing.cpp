#include "FolderListing.h"

#include "InboxOrder.h"
#include "ListColumns.h"
#include "MessageCommands.h"

#include "store/SessionCodes.h"
#include "store/SettingsCatalog.h"
#include "store/TextHelpers.h"

#include <QSet>

namespace rilo::session {
namespace {

using namespace Qt::StringLiterals;
namespace areastatus = store::areastatus;

QString folderIs(int folder) {
    return u"\"Folder\" = %1"_s.arg(folder);
}

// Ties fall back on the key, so that every listing of the same messages (and InboxOrder) gives
// the same order.
QString inOrder(const SortOrder& order) {
    return order.orderBy() + u", \"Index\" ASC"_s;
}

QString areaFirst(const SortOrder& order) {
    return u"\"Area\" ASC, "_s + inOrder(order);
}

// The messages addressed to one of names: one bound value per name.
QString addressedTo(qsizetype names) {
    if (names == 0)
        return u"0"_s;
    QStringList terms;
    for (qsizetype i = 0; i < names; ++i)
        terms.append(u"\"To\" = ? COLLATE FINNISH"_s);
    return u'(' + terms.join(u" OR "_s) + u')';
}

void enableForArea(CommandState& commands, int status) {
    commands.markRead = true;
    commands.markUnread = true;
    if (status & areastatus::Writable) {
        commands.newMessage = true;
        commands.replyToAll = true;
        commands.reply = true;
        commands.forward = true;
    }
    if (status & areastatus::Manageable) {
        commands.move = true;
        commands.deleteMessage = true;
        const int both = areastatus::PublicAllowed | areastatus::PrivateAllowed;
        commands.privateMark = (status & both) == both;
    }
}

// An empty list leaves nothing to act on; only a new message can still be written.
void applyListRule(CommandState& commands, bool empty) {
    if (!empty) {
        commands.selectAll = true;
        return;
    }
    const CommandState reset;
    commands.undo = false;
    commands.undoCaption = reset.undoCaption;
    commands.replyToAll = false;
    commands.reply = false;
    commands.forward = false;
    commands.deleteMessage = false;
    commands.move = false;
    commands.privateMark = false;
}

} // namespace

FolderListing::FolderListing(OpenSession& session, const store::SettingsStore& settings)
    : session_(session)
    , settings_(settings) {}

SortOrder FolderListing::sortOrder() const {
    return SortOrder::fromSetting(settings_.get(store::settings::MessagesSortedBy));
}

QStringList FolderListing::personalNames() {
    QStringList names;
    const QString user = session_.record().user;
    if (!user.isEmpty())
        names.append(user);
    QString aliases = settings_.get(store::settings::Aliases);
    aliases.replace(u"\r\n"_s, u";"_s).replace(u'\n', u';').replace(u'\r', u';');
    if (aliases.isEmpty())
        return names;
    for (const QString& entry : store::splitList(aliases)) {
        const QString alias = entry.trimmed();
        if (!alias.isEmpty())
            names.append(alias);
    }
    return names;
}

std::optional<store::AreaRecord> FolderListing::findArea(const QString& name,
                                                         std::optional<int> nbr) {
    if (nbr)
        return session_.database().findAreaByNbr(*nbr);
    return session_.database().findAreaByName(name);
}

Listing FolderListing::list(NodeKind kind, const QString& nodeText, std::optional<int> areaNbr) {
    Listing listing;
    const SortOrder order = sortOrder();
    CommandState& commands = listing.commands;

    switch (kind) {
    case NodeKind::Outbox:
        listing.rows = readRows(folderIs(store::folder::Outbox), areaFirst(order));
        commands.newMessage = true;
        commands.deleteMessage = true;
        break;
    case NodeKind::Trashcan:
        listing.rows = readRows(folderIs(store::folder::Deleted), areaFirst(order));
        commands.undo = true;
        commands.undoCaption = u"&Kumoa Poista"_s;
        break;
    case NodeKind::Sent:
    case NodeKind::Personal: {
        if (kind == NodeKind::Sent) {
            listing.rows = readRows(folderIs(store::folder::Sent), areaFirst(order));
            commands.deleteMessage = true;
        } else {
            const QStringList names = personalNames();
            listing.rows =
                readRows(folderIs(store::folder::Incoming) + u" AND "_s + addressedTo(names.size()),
                         areaFirst(order), names);
            commands.markRead = true;
            commands.markUnread = true;
        }
        // The list and the navigation set select the same messages in the same order.
        QList<qint64> keys;
        keys.reserve(listing.rows.size());
        for (const MessageRow& row : std::as_const(listing.rows))
            keys.append(row.index);
        session_.replaceNavigation(store::NavigationSet(std::move(keys)));
        const store::NavigationSet& navigation = session_.navigation();
        listing.navigationReplaced = true;
        listing.navigationEmpty = navigation.isEmpty();
        if (!navigation.isEmpty())
            listing.viewerKey = navigation.current();
        break;
    }
    case NodeKind::Area:
        listArea(listing, findArea(nodeText, areaNbr), order);
        break;
    case NodeKind::Root:
    case NodeKind::Inbox:
    case NodeKind::Texts:
    case NodeKind::Text:
        break;
    }

    session_.setLastFolder(int(kind));
    applyListRule(commands, listing.rows.isEmpty());
    return listing;
}

void FolderListing::listArea(Listing& listing, const std::optional<store::AreaRecord>& area,
                             const SortOrder& order) {
    if (area) {
        listing.rows =
            readRows(folderIs(store::folder::Incoming) + u" AND \"Area\" = %1"_s.arg(area->nbr),
                     inOrder(order));
    }
    // The set orders the inbox by area and then as the list does, so this area's first message
    // in the set is the list's first row.
    const std::optional<qint64> first =
        listing.rows.isEmpty() ? std::nullopt : std::optional<qint64>(listing.rows.first().index);

    // The navigation set is the whole inbox, area by area, so the viewer runs on from one area
    // into the next; it is kept between area nodes. A new one is built only when first used:
    // sorting the whole inbox would cost more than listing the area the user clicked.
    if (session_.lastFolder() != int(NodeKind::Area)) {
        store::Database& db = session_.database().database();
        session_.deferNavigation(
            [&db, order] {
                return store::NavigationSet(InboxOrder::read(db, order, std::nullopt).keys);
            },
            first);
        listing.navigationReplaced = true;
        store::Statement any = db.prepare(u"SELECT 1 FROM \"Messages\" WHERE %1 LIMIT 1"_s.arg(
            folderIs(store::folder::Incoming)));
        listing.navigationEmpty = !any.next();
    } else if (session_.navigationDeferred()) {
        session_.setDeferredPosition(first);
    } else {
        listing.navigationEmpty = session_.navigation().isEmpty();
    }
    if (!area)
        return;
    enableForArea(listing.commands, area->status);
    if (MessageCommands::deletesHereOnly(session_.record().format, area->status))
        listing.commands.deleteMessage = true;
    if (!first)
        return;

    // A kept set may be older than the latest delete or move: position on the first message of
    // the set that is still listed in this area.
    if (session_.navigationDeferred()) {
        listing.viewerKey = first;
        return;
    }
    store::NavigationSet& navigation = session_.navigation();
    QSet<qint64> listed;
    listed.reserve(listing.rows.size());
    for (const MessageRow& row : std::as_const(listing.rows))
        listed.insert(row.index);
    for (const qint64 key : navigation.keys()) {
        if (listed.contains(key)) {
            navigation.moveTo(key);
            listing.viewerKey = key;
            break;
        }
    }
}

QList<MessageRow> FolderListing::readRows(const QString& condition, const QString& orderBy,
                                          const QStringList& texts) {
    store::Statement s = session_.database().database().prepare(
        uR"(SELECT %1 FROM "Messages" WHERE %2 ORDER BY %3)"_s.arg(QStringView(kListColumns),
                                                                   condition, orderBy));
    int parameter = 1;
    for (const QString& text : texts)
        s.bind(parameter++, text);
    QList<MessageRow> rows;
    while (s.next())
        rows.append(readListRow(s));
    return rows;
}

bool FolderListing::hasReplyWork() {
    store::Statement s = session_.database().database().prepare(
        u"SELECT 1 FROM \"Messages\" WHERE %1 OR \"Data\" > -1 LIMIT 1"_s.arg(
            folderIs(store::folder::Outbox)));
    return s.next();
}

std::optional<store::AreaRecord> FolderListing::areaForNewMessage(NodeKind kind,
                                                                  const QString& nodeText,
                                                                  std::optional<int> areaNbr) {
    if (kind == NodeKind::Area)
        return findArea(nodeText, areaNbr);
    if (kind != NodeKind::Outbox)
        return std::nullopt;
    for (const store::AreaRecord& area : session_.areas()) {
        if (area.status & areastatus::Writable)
            return area;
    }
    return std::nullopt;
}

} // namespace rilo::session
