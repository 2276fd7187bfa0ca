#pragma once

#include "store/Dialogs.h"

namespace rilo::cli {

// Answers the program's questions without a user: messages go to standard error, questions get
// their cautious answer ("No"), and file dialogs are cancelled.
class ConsoleDialogs : public store::Dialogs {
public:
    void message(const QString& text, Icon icon) override;
    void detailedMessage(const QString& text, const QString& details, Icon icon) override;
    Answer ask(const QString& text, Icon icon, bool withCancel) override;
    std::optional<QString> saveFileName(const FileRequest& request) override;
    std::optional<QString> openFileName(const FileRequest& request) override;
};

} // namespace rilo::cli
