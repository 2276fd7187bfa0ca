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

} // namespace rilo::ui
