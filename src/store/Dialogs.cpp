#include "Dialogs.h"

#include "Database.h"

#include <QObject>
#include <QPointer>

namespace rilo::store {

// Passes every question on to the dialogs it was made from, naming its window as the asker for
// the length of the question. Asked through another window's owned dialogs, that window wins.
class OwnedDialogs : public Dialogs {
public:
    OwnedDialogs(Dialogs& target, QObject* window)
        : target_(target)
        , window_(window) {}

    void message(const QString& text, Icon icon) override {
        const Asking asking(*this);
        target_.message(text, icon);
    }
    void detailedMessage(const QString& text, const QString& details, Icon icon) override {
        const Asking asking(*this);
        target_.detailedMessage(text, details, icon);
    }
    Answer ask(const QString& text, Icon icon, bool withCancel) override {
        const Asking asking(*this);
        return target_.ask(text, icon, withCancel);
    }
    Answer askWithDefault(const QString& text, Icon icon, bool withCancel,
                          Answer preferred) override {
        const Asking asking(*this);
        return target_.askWithDefault(text, icon, withCancel, preferred);
    }
    std::optional<QString> saveFileName(const FileRequest& request) override {
        const Asking asking(*this);
        return target_.saveFileName(request);
    }
    std::optional<QString> openFileName(const FileRequest& request) override {
        const Asking asking(*this);
        return target_.openFileName(request);
    }
    std::optional<QString> folderName(const QString& title, const QString& start) override {
        const Asking asking(*this);
        return target_.folderName(title, start);
    }

private:
    // Names the asking window on the target while a question is open, then puts back whatever
    // was named before (questions may nest: a dialog that asks something of its own).
    class Asking {
    public:
        explicit Asking(OwnedDialogs& owned)
            : target_(owned.target_)
            , previous_(owned.target_.askingWindow_) {
            QObject* window = owned.askingWindow_ ? owned.askingWindow_ : owned.window_.data();
            target_.askingWindow_ = window;
        }
        ~Asking() { target_.askingWindow_ = previous_; }
        Asking(const Asking&) = delete;
        Asking& operator=(const Asking&) = delete;

    private:
        Dialogs& target_;
        QObject* previous_;
    };

    Dialogs& target_;
    QPointer<QObject> window_;
};

std::unique_ptr<Dialogs> Dialogs::ownedBy(QObject* window) {
    return std::make_unique<OwnedDialogs>(*this, window);
}

void Dialogs::databaseError(const QString& failed, const DatabaseError& error, Icon icon,
                            const QString& note) {
    const QString reason = error.reason();
    QString text = reason.isEmpty() ? failed + u'.' : failed + QStringLiteral(": ") + reason + u'.';
    if (!note.isEmpty())
        text += QStringLiteral("\n\n") + note;
    detailedMessage(text, error.engineText(), icon);
}

} // namespace rilo::store
