#include "FolderTree.h"

#include "store/SessionCodes.h"
#include "ui/shared/AppIcons.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace rilo::ui {
namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole + 1;

QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                         session::NodeKind kind, const QIcon& icon) {
    auto* item = new QTreeWidgetItem(parent, {text});
    item->setData(0, kKeyRole, key);
    item->setData(0, kTagRole, int(kind));
    item->setIcon(0, icon);
    return item;
}

} // namespace

void buildFolderTree(QTreeWidget* tree, const QString& bbsName,
                     const QList<store::AreaRecord>& areas) {
    const QSignalBlocker block(tree);
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, {bbsName});
    root->setData(0, kKeyRole, QStringLiteral("BBS"));
    root->setData(0, kTagRole, int(session::NodeKind::Root));
    root->setIcon(0, appIcon(AppIcon::Bbs));
    using session::NodeKind;
    QTreeWidgetItem* inbox = addNode(root, QStringLiteral("inbox"), QStringLiteral("Saapuneet"),
                                     NodeKind::Inbox, appIcon(AppIcon::FolderInbox));
    addNode(root, QStringLiteral("personal"), QStringLiteral("Henkilökohtaiset"),
            NodeKind::Personal, appIcon(AppIcon::Folder));
    addNode(root, QStringLiteral("outbox"), QStringLiteral("Lähtevät"), NodeKind::Outbox,
            appIcon(AppIcon::Folder));
    addNode(root, QStringLiteral("sent"), QStringLiteral("Lähetetyt"), NodeKind::Sent,
            appIcon(AppIcon::Folder));
    addNode(root, QStringLiteral("trashcan"), QStringLiteral("Poistetut"), NodeKind::Trashcan,
            appIcon(AppIcon::Trashcan));

    QString counter;
    int next = 0;
    for (const store::AreaRecord& area : areas) {
        if (area.status & store::areastatus::Selected) {
            addNode(inbox, QStringLiteral("area") + counter, area.name, NodeKind::Area,
                    appIcon(AppIcon::Folder));
        }
        counter = QString::number(++next);
    }
    root->setExpanded(true);
    inbox->setExpanded(true);
    tree->setCurrentItem(inbox);
}

QString nodeKey(const QTreeWidgetItem* node) {
    return node ? node->data(0, kKeyRole).toString() : QString();
}

session::NodeKind nodeKind(const QTreeWidgetItem* node) {
    return node ? session::NodeKind(node->data(0, kTagRole).toInt()) : session::NodeKind::Root;
}

QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& key) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (nodeKey(*it) == key)
            return *it;
    }
    return nullptr;
}

} // namespace rilo::ui
