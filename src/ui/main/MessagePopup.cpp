#include "MessagePopup.h"

#include "MainActions.h"

#include <QAction>
#include <QFont>
#include <QMenu>

namespace rilo::ui {

using session::NodeKind;

void MessagePopup::show(QMenu* popup, const MainActions& actions, NodeKind kind, bool listEnabled,
                        const std::function<void()>& open, const QPoint& at) {
    // Clearing deletes the items the menu owns from the last showing, and their connections with
    // them; otherwise items would pile up in the reused menu.
    popup->clear();
    QString editCaption = QStringLiteral("Näytä");
    if (kind == NodeKind::Outbox)
        editCaption = QStringLiteral("Muokkaa");
    else if (kind == NodeKind::Trashcan)
        editCaption = QStringLiteral("Kumoa Poista");
    auto add = [popup](const char* name, const QString& caption, QAction* source) {
        QAction* item = popup->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        if (source) {
            item->setEnabled(source->isEnabled());
            QObject::connect(item, &QAction::triggered, source, &QAction::trigger);
        }
        return item;
    };
    QAction* edit = add("popupEdit", editCaption, nullptr);
    // This item has no source action to copy from, so its rule stands here: with listEnabled true,
    // the outbox gets an enabled "Muokkaa", while the root and the inbox get a disabled "Näytä".
    edit->setEnabled(listEnabled && kind != NodeKind::Root && kind != NodeKind::Inbox);
    QObject::connect(edit, &QAction::triggered, popup, open);
    QFont bold = edit->font();
    bold.setBold(true);
    edit->setFont(bold);
    popup->addSeparator();
    add("popupMove", QStringLiteral("Siirrä"), actions.mnuMsgMove);
    add("popupDelete", QStringLiteral("Poista"), actions.mnuMsgDelete);
    add("popupPrivate", QStringLiteral("Yksityinen viesti"), actions.mnuMsgPrivate);
    popup->addSeparator();
    add("popupNew", QStringLiteral("Uusi viesti"), actions.mnuMsgNew);
    popup->addSeparator();
    add("popupReplyToAll", QStringLiteral("Vastaa kaikille"), actions.mnuMsgReplyToAll);
    add("popupReply", QStringLiteral("Vastaa lähettäjälle"), actions.mnuMsgReply);
    add("popupForward", QStringLiteral("Välitä"), actions.mnuMsgForward);
    popup->setDefaultAction(edit);
    popup->popup(at);
}

} // namespace rilo::ui
