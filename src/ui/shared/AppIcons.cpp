#include "AppIcons.h"
#include "IconTheme.h"

#include <QApplication>
#include <QStyle>

namespace rilo::ui {
namespace {

struct IconSource {
    const char* themeName;
    QStyle::StandardPixmap fallback;
};

IconSource sourceOf(AppIcon icon) {
    switch (icon) {
    case AppIcon::Bbs:
        return {"network-server", QStyle::SP_DriveNetIcon};
    case AppIcon::FolderInbox:
        return {"mail-folder-inbox", QStyle::SP_DirIcon};
    case AppIcon::FolderInboxOpen:
        return {"mail-folder-inbox", QStyle::SP_DirOpenIcon};
    case AppIcon::Folder:
        return {"folder", QStyle::SP_DirClosedIcon};
    case AppIcon::FolderOpen:
        return {"folder-open", QStyle::SP_DirOpenIcon};
    case AppIcon::Trashcan:
        return {"user-trash", QStyle::SP_TrashIcon};
    case AppIcon::MessageUnread:
        return {"mail-unread", QStyle::SP_FileIcon};
    case AppIcon::MessageRead:
        return {"mail-read", QStyle::SP_FileDialogContentsView};
    case AppIcon::MessageOutgoing:
        return {"mail-send", QStyle::SP_ArrowForward};
    case AppIcon::NewSession:
        return {"document-new", QStyle::SP_FileDialogNewFolder};
    case AppIcon::OpenSession:
        return {"document-open", QStyle::SP_DialogOpenButton};
    case AppIcon::SaveReply:
        return {"document-save", QStyle::SP_DialogSaveButton};
    case AppIcon::FetchMail:
        return {"mail-send-receive", QStyle::SP_BrowserReload};
    case AppIcon::Properties:
        return {"document-properties", QStyle::SP_FileDialogInfoView};
    case AppIcon::Undo:
        return {"edit-undo", QStyle::SP_ArrowBack};
    case AppIcon::MarkRead:
        return {"mail-mark-read", QStyle::SP_DialogApplyButton};
    case AppIcon::MarkUnread:
        return {"mail-mark-unread", QStyle::SP_DialogResetButton};
    case AppIcon::SelectAll:
        return {"edit-select-all", QStyle::SP_FileDialogListView};
    case AppIcon::NewMessage:
        return {"mail-message-new", QStyle::SP_FileIcon};
    case AppIcon::Reply:
        return {"mail-reply-sender", QStyle::SP_ArrowLeft};
    case AppIcon::ReplyAll:
        return {"mail-reply-all", QStyle::SP_ArrowUp};
    case AppIcon::Forward:
        return {"mail-forward", QStyle::SP_ArrowRight};
    case AppIcon::Delete:
        return {"edit-delete", QStyle::SP_TrashIcon};
    case AppIcon::Move:
        return {"go-jump", QStyle::SP_FileDialogToParent};
    case AppIcon::Private:
        return {"security-high", QStyle::SP_MessageBoxWarning};
    case AppIcon::Find:
        return {"edit-find", QStyle::SP_FileDialogContentsView};
    case AppIcon::Contacts:
        return {"x-office-address-book", QStyle::SP_DirHomeIcon};
    case AppIcon::Notepad:
        return {"accessories-text-editor", QStyle::SP_FileDialogDetailedView};
    }
    return {"", QStyle::SP_FileIcon};
}

} // namespace

QString appIconName(AppIcon icon) {
    return QString::fromLatin1(sourceOf(icon).themeName);
}

void installIconFallback() {
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == u"hicolor")
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

QIcon appIcon(AppIcon icon) {
    const IconSource source = sourceOf(icon);
    const QString name = QString::fromLatin1(source.themeName);
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return QApplication::style()->standardIcon(source.fallback);
}

} // namespace rilo::ui
