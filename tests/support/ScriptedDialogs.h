#pragma once

#include "store/Dialogs.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace rilo::test {

// Answers the program's questions from a script and records everything it was asked or told.
class ScriptedDialogs : public store::Dialogs {
public:
    struct Shown {
        QString text;
        Icon icon;
    };

    void message(const QString& text, Icon icon) override { messages.append({text, icon}); }
    Answer ask(const QString& text, Icon icon, bool) override {
        questions.append({text, icon});
        return answers.isEmpty() ? Answer::No : answers.takeFirst();
    }
    std::optional<QString> saveFileName(const FileRequest& request) override {
        fileRequests.append(request);
        if (request.selectedFilter && !filterAnswers.isEmpty())
            *request.selectedFilter = filterAnswers.takeFirst();
        return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.takeFirst();
    }
    std::optional<QString> openFileName(const FileRequest& request) override {
        return saveFileName(request);
    }

    QList<Shown> messages;
    QList<Shown> questions;
    QList<FileRequest> fileRequests;
    // Scripted answers, used in order; an empty queue answers No / Cancel.
    QList<Answer> answers;
    QList<std::optional<QString>> fileAnswers;
    // The filter each file dialog reports as chosen, in order; none leaves it as it was.
    QStringList filterAnswers;
};

} // namespace rilo::test
