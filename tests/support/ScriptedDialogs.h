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
        // What the details box held; empty for a plain message or a question.
        QString details = QString();
    };

    void message(const QString& text, Icon icon) override { messages.append({text, icon}); }
    void detailedMessage(const QString& text, const QString& details, Icon icon) override {
        messages.append({text, icon, details});
    }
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
    std::optional<QString> folderName(const QString&, const QString& start) override {
        folderStarts.append(start);
        return folderAnswers.isEmpty() ? std::nullopt : folderAnswers.takeFirst();
    }

    std::optional<PasswordAnswer> askPassword(const QString& text, bool) override {
        passwordPrompts.append(text);
        return passwordAnswers.isEmpty() ? std::nullopt : passwordAnswers.takeFirst();
    }

    QList<Shown> messages;
    QStringList passwordPrompts;
    QList<std::optional<PasswordAnswer>> passwordAnswers;
    QList<Shown> questions;
    QList<FileRequest> fileRequests;
    // The folder each folder chooser started in.
    QStringList folderStarts;
    // Scripted answers, used in order; an empty queue answers No / Cancel.
    QList<Answer> answers;
    QList<std::optional<QString>> fileAnswers;
    QList<std::optional<QString>> folderAnswers;
    // The filter each file dialog reports as chosen, in order; none leaves it as it was.
    QStringList filterAnswers;
};

} // namespace rilo::test
