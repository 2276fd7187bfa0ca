#pragma once

#include "store/Dialogs.h"

class QWidget;

namespace rilo::ui {

// The program's questions as real message boxes and file dialogs, over the window that asks
// (see Dialogs::ownedBy), or else over the parent window.
class QtDialogs : public store::Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr);
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(const QString& text, Icon icon) override;
    void detailedMessage(const QString& text, const QString& details, Icon icon) override;
    Answer ask(const QString& text, Icon icon, bool withCancel) override;
    Answer askWithDefault(const QString& text, Icon icon, bool withCancel,
                          Answer preferred) override;
    std::optional<QString> saveFileName(const FileRequest& request) override;
    std::optional<QString> openFileName(const FileRequest& request) override;
    std::optional<QString> folderName(const QString& title, const QString& start) override;
    std::optional<PasswordAnswer> askPassword(const QString& text, bool remember) override;

private:
    // The window of the question being asked, else the one given.
    QWidget* owner() const;

    QWidget* parent_;
};

} // namespace rilo::ui
