#pragma once

#include <QString>

#include <memory>
#include <optional>

class QObject;

namespace rilo::store {

class DatabaseError;
class OwnedDialogs;

// Every question and message to the user goes through this interface: the windows answer with
// real dialogs, the command line on its terminal, the tests with scripted answers.
class Dialogs {
public:
    // The icons of the old message boxes: exclamation for missing input, stop for refusals,
    // information for completion notes.
    enum class Icon { Information, Exclamation, Stop, Question };
    enum class Answer { Yes, No, Cancel };

    struct FileRequest {
        QString title;
        // Qt filter text, such as "Istunnot (*.dks)".
        QString filter;
        // Proposed file name (a full path) or the initial folder.
        QString proposed;
        QString folder;
        // Save dialogs ask before replacing an existing file.
        bool confirmOverwrite = true;
        // When set, receives the filter the user had chosen (one entry of filter).
        QString* selectedFilter = nullptr;
    };

    virtual ~Dialogs() = default;

    virtual void message(const QString& text, Icon icon) = 0;
    // A Finnish sentence that stands alone, with technical text (the database engine's or an
    // external program's own words) kept apart for a details box. Those without a place for
    // details show the sentence alone.
    virtual void detailedMessage(const QString& text, const QString& /*details*/, Icon icon) {
        message(text, icon);
    }
    // A question with Yes and No (and Cancel when withCancel).
    virtual Answer ask(const QString& text, Icon icon, bool withCancel) = 0;
    // The same with the answer that Enter gives named; those that cannot show one just ask.
    virtual Answer askWithDefault(const QString& text, Icon icon, bool withCancel,
                                  Answer /*preferred*/) {
        return ask(text, icon, withCancel);
    }
    // nullopt when the user cancels.
    virtual std::optional<QString> saveFileName(const FileRequest& request) = 0;
    virtual std::optional<QString> openFileName(const FileRequest& request) = 0;
    // An existing folder, starting in start; nullopt when the user cancels. Those that cannot
    // ask cancel.
    virtual std::optional<QString> folderName(const QString& /*title*/, const QString& /*start*/) {
        return std::nullopt;
    }

    struct PasswordAnswer {
        QString password;
        // "Muista salasana" was checked.
        bool remember = false;
    };
    // Asks for a password (never echoed), offering to remember it; nullopt when the user
    // cancels. Those that cannot ask cancel.
    virtual std::optional<PasswordAnswer> askPassword(const QString& /*text*/, bool /*remember*/) {
        return std::nullopt;
    }

    // Tells that something failed ("Istuntoa X ei voitu avata"), ending the sentence with the
    // failure's Finnish reason; the engine's own text goes to the details. A note, when given,
    // follows as its own paragraph.
    void databaseError(const QString& failed, const DatabaseError& error, Icon icon = Icon::Stop,
                       const QString& note = QString());

    // The same questions, asked for window: a window that asks through these has its messages,
    // questions and file choosers shown over it, so that they return to it when they close.
    // The result must not outlive this object.
    std::unique_ptr<Dialogs> ownedBy(QObject* window);

protected:
    // The window the question being asked now belongs to; null when the asker named none.
    QObject* askingWindow() const { return askingWindow_; }

private:
    friend class OwnedDialogs;
    QObject* askingWindow_ = nullptr;
};

} // namespace rilo::store
