#pragma once

#include "session/FolderCounts.h"
#include "session/NodeKind.h"
#include "store/PacketText.h"
#include "store/SessionRecords.h"

#include <QList>
#include <QString>

#include <optional>

class QTreeWidget;
class QTreeWidgetItem;

namespace rilo::ui {

// Fills the folder tree of a session: the mail system as root, the five folders, and one node
// under "Saapuneet" per selected area. Areas left out still advance the key counter, so an
// area's key ("area", "area1", ...) follows its place in the table. The inbox ends selected.
// A node's text stays the area's name (the listing finds the area by it); what the tree shows is
// its label: "Alue N" for an unnamed area, the name and the number ("Entertain (2003)") for an
// area whose name another area has too, followed by the counts.
// The texts the packet brought (titles only) go under a last node "Tiedotteet" with their count;
// without texts there is no such node.
void buildFolderTree(QTreeWidget* tree, const QString& bbsName,
                     const QList<store::AreaRecord>& areas,
                     const QList<store::PacketText>& texts = {});

// Shows the counts on the inbox, personal and area nodes ("DOVE-Net (12/31)": unread/total),
// bold while a node holds unread mail, and hides the areas without messages when hideEmpty.
// Touches only the nodes' labels, fonts and visibility, so it is cheap after every change.
void showFolderCounts(QTreeWidget* tree, const session::FolderCounts& counts, bool hideEmpty);

// The first area node, in tree order, that is shown and holds unread messages by the counts
// shown last; null when there is none.
QTreeWidgetItem* firstAreaWithUnread(QTreeWidget* tree);

// The width the tree needs to show every shown node's label and counts whole, with the
// indentation, the frame and room for a scroll bar.
int fittingTreeWidth(QTreeWidget* tree);

// A node's key ("BBS", "inbox", "area3", ...) and kind (its Tag).
QString nodeKey(const QTreeWidgetItem* node);
session::NodeKind nodeKind(const QTreeWidgetItem* node);
// The area number of an area node.
std::optional<int> nodeArea(const QTreeWidgetItem* node);
// The unread messages the node's count shows (0 before counts are shown).
int nodeUnread(const QTreeWidgetItem* node);
// The stored text (PacketText id) a text node shows.
std::optional<qint64> nodePacketText(const QTreeWidgetItem* node);
// What the tree shows for the node: its label with the counts.
QString nodeLabel(const QTreeWidgetItem* node);
// The node with the given key, or null.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& key);

} // namespace rilo::ui
