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
        // The window the message or question was shown over (Dialogs::ownedBy); null when the
        // asker named none.
        QObject* owner = nullptr;
        // The answer a question's Enter gives.
        Answer preferred = Answer::Yes;
    };

    void message(const QString& text, Icon icon) override {
        messages.append({text, icon, QString(), askingWindow()});
    }
    void detailedMessage(const QString& text, const QString& details, Icon icon) override {
        messages.append({text, icon, details, askingWindow()});
    }
    Answer ask(const QString& text, Icon icon, bool withCancel) override {
        return askWithDefault(text, icon, withCancel, Answer::Yes);
    }
    Answer askWithDefault(const QString& text, Icon icon, bool, Answer preferred) override {
        questions.append({text, icon, QString(), askingWindow(), preferred});
        return answers.isEmpty() ? Answer::No : answers.takeFirst();
    }
    std::optional<QString> saveFileName(const FileRequest& request) override {
        fileRequests.append(request);
        fileOwners.append(askingWindow());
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
    // The window each file chooser was shown over.
    QList<QObject*> fileOwners;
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
