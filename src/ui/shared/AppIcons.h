#pragma once

#include <QIcon>

namespace rilo::ui {

enum class AppIcon {
    Bbs,
    FolderInbox,
    FolderInboxOpen,
    Folder,
    FolderOpen,
    Trashcan,
    MessageUnread,
    MessageRead,
    MessageOutgoing,
    NewSession,
    OpenSession,
    SaveReply,
    FetchMail,
    Properties,
    Undo,
    MarkRead,
    MarkUnread,
    SelectAll,
    NewMessage,
    Reply,
    ReplyAll,
    Forward,
    Delete,
    Move,
    Private,
    Find,
    Contacts,
    Notepad,
};

// An icon from the desktop's icon theme, or one of Qt's own standard icons where the theme has
// none (a bare system, the offscreen platform of the tests).
QIcon appIcon(AppIcon icon);
// The freedesktop.org name of the icon ("mail-mark-unread"): it says what the command does.
QString appIconName(AppIcon icon);

// Looks icons up in the Adwaita theme where the desktop's own theme lacks them (a window manager
// without a desktop sets none), so the toolbar shows pictures of what its buttons do rather
// than Qt's generic ones.
void installIconFallback();

} // namespace rilo::ui
