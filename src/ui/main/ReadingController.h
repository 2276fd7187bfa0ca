#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace rilo::session {
class OpenSession;
}

namespace rilo::store {
class Dialogs;
class SettingsStore;
} // namespace rilo::store

namespace rilo::ui {

class MainActions;
class MessageListView;
class ReadingPane;
class TreeReadingOrder;

// The main window's reading: the reading pane beside or below the list (shown or not, with the
// remembered sizes), the message it shows, and reading on with Space, N and P through the list
// and the tree's areas. The main window lists nodes (listNode) and says which session is open.
class ReadingController : public QObject {
    Q_OBJECT

public:
    struct Parts {
        MainActions& actions;
        store::SettingsStore& settings;
        store::Dialogs& dialogs;
        QTreeWidget* tree;
        MessageListView* list;
        QSplitter* splitter;
        ReadingPane* pane;
        std::function<session::OpenSession*()> session;
        std::function<void(QTreeWidgetItem*)> listNode;
        // A short note in the window's status bar.
        std::function<void(const QString&)> tell;
    };

    explicit ReadingController(Parts parts, QObject* parent = nullptr);

    // The pane as the settings say: shown or not, its side and sizes.
    void restore();
    // Stores the pane's sizes while it is shown.
    void saveSizes();
    // Shows the list's current message in the pane (nothing while the pane is off) and
    // enables reading on by what is left.
    void showCurrent();
    // The same after the list changed under the pane (a filter), leaving a message already
    // shown as it is.
    void followList();
    // Enables Space, N and P by what is left to read.
    void applyReadOnState();
    // Selects the next (previous) unread message after the list's current one, listing
    // another area when the shown list has none left; false with nothing moved when none is
    // left.
    bool readOn(bool forward);
    bool unreadLeft();
    // Reading on is listing areas on its way: the viewer stays put until it has arrived.
    bool walking() const { return walking_; }

signals:
    // Reading on moved the navigation set (a shown viewer follows).
    void readingMoved();

private:
    void applyLayout();
    void readOnTo(bool forward);
    // Space: pages the pane down, and at the message's end reads on.
    void readOnCommand();
    // The pane's chain items: selects the answered or answering message when the list shows it.
    void followChain(bool forward);
    TreeReadingOrder readingOrder();

    Parts parts_;
    bool walking_ = false;
    // Reading on has somewhere to go from the list's current message.
    bool unreadLeft_ = false;
};

} // namespace rilo::ui
