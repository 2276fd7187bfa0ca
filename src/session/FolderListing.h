#pragma once

#include "CommandState.h"
#include "MessageRow.h"
#include "NodeKind.h"
#include "OpenSession.h"
#include "SortOrder.h"

#include "store/SessionRecords.h"
#include "store/SettingsStore.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace rilo::session {

// What listing one tree node produced.
struct Listing {
    QList<MessageRow> rows;          // the list's rows, in the list's order
    CommandState commands;           // the commands the node enables, after the empty-list rule
    bool navigationReplaced = false; // the navigation set was rebuilt
    // Sent, personal and area nodes only: the navigation set holds no record, so the viewer
    // closes. Other nodes leave the set (and the viewer) as they were.
    bool navigationEmpty = false;
    // Where the viewer goes: for an area, its first message in the navigation set (the set is
    // already positioned there); for sent and personal, the new set's first record. Empty when
    // the set is unchanged or holds no such message.
    std::optional<qint64> viewerKey;

    int count() const { return int(rows.size()); }
};

// Lists the messages of a folder tree node and decides which message commands it enables,
// replacing the session's navigation set where the node asks for it. Knows no widgets.
class FolderListing {
public:
    FolderListing(OpenSession& session, const store::SettingsStore& settings);

    // nodeText is the area's name for NodeKind::Area (matched with the Finnish collation);
    // other kinds ignore it. areaNbr, when given, names the area instead (two areas may share a
    // name). Sets the session's LastFolder to the node's Tag. An area that is not found lists
    // nothing and enables no command.
    Listing list(NodeKind kind, const QString& nodeText, std::optional<int> areaNbr = std::nullopt);

    // True when the outbox holds a message or a received message carries a pending decision:
    // there is something for the reply packet.
    bool hasReplyWork();

    // The area a new message written from this node goes to: from the outbox, the first area in
    // table order that may be written to; from an area node, the area named nodeText; from any
    // other node none.
    std::optional<store::AreaRecord> areaForNewMessage(NodeKind kind, const QString& nodeText,
                                                       std::optional<int> areaNbr = std::nullopt);

    // The stored sort order.
    SortOrder sortOrder() const;
    // The user's names a personal message may be addressed to: the session's user name first,
    // then the aliases setting's entries; empty entries are dropped.
    QStringList personalNames();

private:
    // Reads the list columns of the messages matching condition (numbers written in, every "?"
    // bound to the next of texts in order), ordered by orderBy.
    QList<MessageRow> readRows(const QString& condition, const QString& orderBy,
                               const QStringList& texts = {});
    void listArea(Listing& listing, const std::optional<store::AreaRecord>& area,
                  const SortOrder& order);
    std::optional<store::AreaRecord> findArea(const QString& name, std::optional<int> nbr);

    OpenSession& session_;
    const store::SettingsStore& settings_;
};

} // namespace rilo::session
