#pragma once

#include "store/Dialogs.h"

namespace rilo::bench {

// Answers nothing: messages are dropped, questions get "No", file dialogs are cancelled. A
// measured import must never wait for a person.
class NoDialogs : public store::Dialogs {
public:
    void message(const QString&, Icon) override {}
    Answer ask(const QString&, Icon, bool withCancel) override {
        return withCancel ? Answer::Cancel : Answer::No;
    }
    std::optional<QString> saveFileName(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> openFileName(const FileRequest&) override { return std::nullopt; }
};

} // namespace rilo::bench
