/*
 * Builds the folder tree of a session and reads it back through data roles on column 0 of its
 * items. buildFolderTree empties the tree and writes each node's key and kind, plus an area
 * number, label or text id where one applies; showFolderCounts then adds the counts. A rebuild
 * drops the counts, so showFolderCounts has to follow it before nodeUnread or firstAreaWithUnread
 * can tell anything. The delegate and nodeLabel join label and count in the same way, so what is
 * painted and what nodeLabel returns agree.
 */
#include "FolderTree.h"

#include "session/AreaLabels.h"
#include "store/SessionCodes.h"
#include "ui/shared/AppIcons.h"

#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace rilo::ui {
namespace {

// A role that was never set reads as an invalid QVariant, which turns into 0 or an empty string;
// the readers below count on that, for instance for nodes without a count.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole + 1;
constexpr int kAreaRole = Qt::UserRole + 2;
constexpr int kLabelRole = Qt::UserRole + 3;
constexpr int kCountRole = Qt::UserRole + 4;
constexpr int kTextRole = Qt::UserRole + 5;
constexpr int kUnreadRole = Qt::UserRole + 6;

// Paints the node's label and counts in place of its text, which stays the area's name.
class FolderDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call comes first because it fills option->text from the item; the label then
    // replaces that text and the count is appended. Both painting and sizeHint go through here, so
    // measured widths include the count.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant label = index.data(kLabelRole);
        if (label.isValid())
            option->text = label.toString();
        option->text += index.data(kCountRole).toString();
    }
};

QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                         session::NodeKind kind, const QIcon& icon) {
    auto* item = new QTreeWidgetItem(parent, {text});
    item->setData(0, kKeyRole, key);
    item->setData(0, kTagRole, int(kind));
    item->setIcon(0, icon);
    return item;
}

// The count starts with a space because it is joined straight onto the label: 12 unread of 31
// gives " (12/31)". The unread number is also kept on its own, so it need not be parsed back.
void showCount(QTreeWidgetItem* item, const session::MessageCount& count) {
    item->setData(0, kCountRole, QStringLiteral(" (%1/%2)").arg(count.unread).arg(count.total));
    item->setData(0, kUnreadRole, count.unread);
    QFont font = item->font(0);
    font.setBold(count.unread > 0);
    item->setFont(0, font);
}

} // namespace

void buildFolderTree(QTreeWidget* tree, const QString& bbsName,
                     const QList<store::AreaRecord>& areas, const QList<store::PacketText>& texts) {
    // With the tree's signals blocked, neither the clearing nor the selection of the inbox at the
    // end emits currentItemChanged; a caller that depends on the selection has to act on it
    // itself.
    const QSignalBlocker block(tree);
    // setItemDelegate takes no ownership, so the tree is made the delegate's parent, and the cast
    // keeps a rebuild from adding a second one.
    if (!dynamic_cast<FolderDelegate*>(tree->itemDelegate()))
        tree->setItemDelegate(new FolderDelegate(tree));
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

    const session::AreaLabels labels(areas);
    // The first area gets no number: with three areas of which the second is not selected, the
    // keys are "area" and "area2".
    QString counter;
    int next = 0;
    for (const store::AreaRecord& area : areas) {
        if (area.status & store::areastatus::Selected) {
            QTreeWidgetItem* item = addNode(inbox, QStringLiteral("area") + counter, area.name,
                                            NodeKind::Area, appIcon(AppIcon::Folder));
            item->setData(0, kAreaRole, area.nbr);
            const QString label = labels.label(area);
            if (label != area.name)
                item->setData(0, kLabelRole, label);
            if (!area.name.trimmed().isEmpty() && label != area.name)
                item->setToolTip(0, QStringLiteral("Alue %1").arg(area.nbr));
        }
        counter = QString::number(++next);
    }
    if (!texts.isEmpty()) {
        QTreeWidgetItem* node = addNode(root, QStringLiteral("texts"), QStringLiteral("Tiedotteet"),
                                        NodeKind::Texts, appIcon(AppIcon::Folder));
        node->setData(0, kCountRole, QStringLiteral(" (%1)").arg(texts.size()));
        for (const store::PacketText& text : texts) {
            QTreeWidgetItem* item = addNode(node, QStringLiteral("text%1").arg(text.id), text.title,
                                            NodeKind::Text, appIcon(AppIcon::Folder));
            item->setData(0, kTextRole, text.id);
            item->setToolTip(0, text.fileName);
        }
    }
    root->setExpanded(true);
    inbox->setExpanded(true);
    tree->setCurrentItem(inbox);
}

// Each area is hidden or shown anew on every call, so one hidden earlier returns once it has
// messages or hideEmpty is off. An empty area that was kept because it was current goes at the
// first call after the selection has moved on.
void showFolderCounts(QTreeWidget* tree, const session::FolderCounts& counts, bool hideEmpty) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QTreeWidgetItem* item = *it;
        switch (nodeKind(item)) {
        case session::NodeKind::Inbox:
            showCount(item, counts.inbox);
            break;
        case session::NodeKind::Personal:
            showCount(item, counts.personal);
            break;
        case session::NodeKind::Area: {
            const session::MessageCount count = counts.area(nodeArea(item).value_or(-1));
            showCount(item, count);
            // The selected node stays, so the list beside it keeps its node.
            item->setHidden(hideEmpty && count.total == 0 && tree->currentItem() != item);
            break;
        }
        default:
            break;
        }
    }
}

QTreeWidgetItem* firstAreaWithUnread(QTreeWidget* tree) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QTreeWidgetItem* item = *it;
        if (nodeKind(item) == session::NodeKind::Area && !item->isHidden() &&
            item->data(0, kUnreadRole).toInt() > 0)
            return item;
    }
    return nullptr;
}

// Measures each node through the delegate and takes the widest. Nodes in collapsed branches count
// too, so expanding one later needs no new width.
int fittingTreeWidth(QTreeWidget* tree) {
    QStyle* style = tree->style();
    QStyleOptionViewItem option;
    option.initFrom(tree);
    const int iconExtent = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
    // The delegate needs an icon size to reserve room for the icon, so the style's small size
    // fills in when the tree has none set.
    option.decorationSize =
        tree->iconSize().isValid() ? tree->iconSize() : QSize(iconExtent, iconExtent);
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    QAbstractItemDelegate* delegate = tree->itemDelegate();
    int widest = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QTreeWidgetItem* item = *it;
        if (item->isHidden())
            continue;
        // With a decorated root the root is one step in, the inbox two and an area three; at an
        // indentation of 20 an area's item starts 60 pixels in.
        int depth = tree->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
            ++depth;
        const QModelIndex index = tree->indexFromItem(item);
        widest = std::max(widest,
                          depth * tree->indentation() + delegate->sizeHint(option, index).width());
    }
    return widest + 2 * tree->frameWidth() +
           style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree) +
           style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) * 2;
}

QString nodeKey(const QTreeWidgetItem* node) {
    return node ? node->data(0, kKeyRole).toString() : QString();
}

session::NodeKind nodeKind(const QTreeWidgetItem* node) {
    // Null reads as Root, so a caller that must tell the two apart checks the pointer first.
    return node ? session::NodeKind(node->data(0, kTagRole).toInt()) : session::NodeKind::Root;
}

// Empty for other kinds, instead of the 0 that an unset role would give and that could pass for an
// area number.
std::optional<int> nodeArea(const QTreeWidgetItem* node) {
    if (!node || nodeKind(node) != session::NodeKind::Area)
        return std::nullopt;
    return node->data(0, kAreaRole).toInt();
}

int nodeUnread(const QTreeWidgetItem* node) {
    return node ? node->data(0, kUnreadRole).toInt() : 0;
}

std::optional<qint64> nodePacketText(const QTreeWidgetItem* node) {
    if (!node || nodeKind(node) != session::NodeKind::Text)
        return std::nullopt;
    return node->data(0, kTextRole).toLongLong();
}

QString nodeLabel(const QTreeWidgetItem* node) {
    if (!node)
        return {};
    const QVariant label = node->data(0, kLabelRole);
    return (label.isValid() ? label.toString() : node->text(0)) +
           node->data(0, kCountRole).toString();
}

QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& key) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (nodeKey(*it) == key)
            return *it;
    }
    return nullptr;
}

} // namespace rilo::ui
