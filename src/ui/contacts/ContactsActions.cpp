#include "ui/contacts/ContactsActions.h"

#include "ui/shared/AppIcons.h"
#include "ui/shared/MenuItems.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

namespace rilo::ui {

ContactsActions::ContactsActions(QMainWindow* window) {
    mnuFile = addMenu(window, "mnuFile", QStringLiteral("&Tiedosto"));
    mnuFileNew = addMenuItem(mnuFile, "mnuFileNew", QStringLiteral("&Uusi osoite..."));
    mnuFileNewMailingList =
        addMenuItem(mnuFile, "mnuFileNewMailingList", QStringLiteral("Uusi postitus&lista..."));
    mnuFileNewMsg = addMenuItem(mnuFile, "mnuFileNewMsg", QStringLiteral("Uusi vi&esti..."),
                                QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuFile->addSeparator();
    mnuFileProperties = addMenuItem(mnuFile, "mnuFileProperties", QStringLiteral("&Ominaisuudet"));
    mnuFileDelete =
        addMenuItem(mnuFile, "mnuFileDelete", QStringLiteral("&Poista"), QKeySequence::Delete);
    mnuFile->addSeparator();
    mnuFileExit = addMenuItem(mnuFile, "mnuFileExit", QStringLiteral("&Sulje"));

    mnuView = addMenu(window, "mnuView", QStringLiteral("&Näytä"));
    mnuViewToolbar = addMenuItem(mnuView, "mnuViewToolbar", QStringLiteral("&Työkalurivi"));
    mnuViewToolbar->setCheckable(true);
    mnuViewToolbar->setChecked(true);
    mnuViewStatusbar = addMenuItem(mnuView, "mnuViewStatusbar", QStringLiteral("T&ilarivi"));
    mnuViewStatusbar->setCheckable(true);
    mnuViewStatusbar->setChecked(true);

    mnuHelp = addMenu(window, "mnuHelp", QStringLiteral("&Ohje"));
    mnuHelpContents = addMenuItem(mnuHelp, "mnuHelpContents", QStringLiteral("&Ohjeen sisällys"),
                                  QKeySequence(Qt::Key_F1));
    mnuHelpContents->setVisible(false);
    // A hidden menu item keeps its shortcut only while the window holds the action itself.
    window->addAction(mnuHelpContents);
    mnuHelpReadme = addMenuItem(mnuHelp, "mnuHelpReadme", QStringLiteral("&Lueminut"));
    mnuHelp->addSeparator();
    mnuHelpAbout = addMenuItem(mnuHelp, "mnuHelpAbout", QStringLiteral("&Tietoja rilosta..."));

    popup = new QMenu(window);
    popup->setObjectName(QStringLiteral("popup"));
    popupAddToRecipients = new QAction(QStringLiteral("Lisää vastaanottajiin"), window);
    popupAddToRecipients->setObjectName(QStringLiteral("popupAddToRecipients"));
    popup->addAction(mnuFileNew);
    popup->addAction(mnuFileNewMailingList);
    popup->addAction(mnuFileNewMsg);
    popup->addSeparator();
    popup->addAction(mnuFileProperties);
    popup->addAction(mnuFileDelete);
    popupSeparator = popup->addSeparator();
    popup->addAction(popupAddToRecipients);

    mnuFileNew->setIcon(themeIcon("contact-new", QStyle::SP_FileIcon));
    mnuFileNewMailingList->setIcon(themeIcon("system-users", QStyle::SP_DirIcon));
    mnuFileNewMsg->setIcon(appIcon(AppIcon::NewMessage));
    mnuFileProperties->setIcon(appIcon(AppIcon::Properties));
    mnuFileDelete->setIcon(appIcon(AppIcon::Delete));
    applyTooltips(toolbarEntries());
}

QList<ToolbarEntry> ContactsActions::toolbarEntries() const {
    return {
        {QStringLiteral("new"), QStringLiteral("Tiedosto - Uusi osoite"),
         QStringLiteral("Uusi osoite"), mnuFileNew},
        {QStringLiteral("new list"), QStringLiteral("Tiedosto - Uusi postituslista"),
         QStringLiteral("Uusi postituslista"), mnuFileNewMailingList},
        {QStringLiteral("properties"), QStringLiteral("Tiedosto - Ominaisuudet"),
         QStringLiteral("Ominaisuudet"), mnuFileProperties},
        {QStringLiteral("delete"), QStringLiteral("Tiedosto - Poista"), QStringLiteral("Poista"),
         mnuFileDelete},
        {QStringLiteral("new msg"), QStringLiteral("Tiedosto - Uusi viesti"),
         QStringLiteral("Uusi viesti"), mnuFileNewMsg},
    };
}

} // namespace rilo::ui
