#pragma once

#include "SoakRandom.h"

#include "store/Dialogs.h"

#include <QStringList>

namespace rilo::soak {

// Answers every question at random, as a hurried user would: file choosers pick among the
// soak's own files (or cancel, or name one that does not exist); save choosers write only
// inside the soak's folder.
class SoakDialogs : public store::Dialogs {
public:
    SoakDialogs(SoakRandom& random, QString root);

    void message(const QString& text, Icon icon) override;
    Answer ask(const QString& text, Icon icon, bool withCancel) override;
    std::optional<QString> saveFileName(const FileRequest& request) override;
    std::optional<QString> openFileName(const FileRequest& request) override;
    std::optional<QString> folderName(const QString& title, const QString& start) override;

    int messages() const { return messages_; }
    int questions() const { return questions_; }

private:
    QStringList filesFor(const QString& filter) const;

    SoakRandom& random_;
    QString root_;
    int messages_ = 0;
    int questions_ = 0;
};

} // namespace rilo::soak
