#pragma once

#include "session/NodeKind.h"
#include "store/SessionRecords.h"

#include <QList>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace rilo::ui {

// Fills the folder tree of a session: the mail system as root, the five folders, and one node
// under "Saapuneet" per selected area. Areas left out still advance the key counter, so an
// area's key ("area", "area1", ...) follows its place in the table. The inbox ends selected.
void buildFolderTree(QTreeWidget* tree, const QString& bbsName,
                     const QList<store::AreaRecord>& areas);

// A node's key ("BBS", "inbox", "area3", ...) and kind (its Tag).
QString nodeKey(const QTreeWidgetItem* node);
session::NodeKind nodeKind(const QTreeWidgetItem* node);
// The node with the given key, or null.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& key);

} // namespace rilo::ui
