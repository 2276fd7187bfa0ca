/*
 * Keeps the reading pane, the message list and the read-on commands in step. The list's current
 * key decides what the pane shows, and the commands are enabled by whether unread messages remain
 * or the pane can page further. Reading on asks a TreeReadingOrder for the next stop, which may
 * list other areas on the way, and then selects that message and moves the session's navigation to
 * it. The menu items' checked states are the working copy of the pane's layout, filled from the
 * settings by restore.
 */
#include "ReadingController.h"

#include "MainActions.h"
#include "MessageListView.h"
#include "ReadingPane.h"
#include "TreeReadingOrder.h"
#include "session/OpenSession.h"
#include "session/ViewerNavigator.h"
#include "store/Dialogs.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"
#include "store/WindowSettings.h"
#include "ui/viewer/MessageReader.h"

#include <QAction>
#include <QSplitter>

namespace rilo::ui {

namespace settings = store::settings;

ReadingController::ReadingController(Parts parts, QObject* parent)
    : QObject(parent)
    , parts_(std::move(parts)) {
    MainActions& a = parts_.actions;
    // The triggered signal comes from the user's choice and not from setChecked, so restore can
    // set the check marks without saving the settings again.
    connect(a.mnuViewReadingPane, &QAction::triggered, this, [this](bool on) {
        parts_.settings.save(settings::ReadingPaneShown, on ? 1 : 0);
        applyLayout();
        showCurrent();
    });
    connect(a.mnuViewPaneBeside, &QAction::triggered, this, [this](bool on) {
        parts_.settings.save(settings::ReadingPaneBeside, on ? 1 : 0);
        applyLayout();
    });
    connect(a.mnuViewReadOn, &QAction::triggered, this, &ReadingController::readOnCommand);
    connect(a.mnuViewNextUnread, &QAction::triggered, this, [this] { readOnTo(true); });
    connect(a.mnuViewPreviousUnread, &QAction::triggered, this, [this] { readOnTo(false); });
    connect(parts_.pane, &ReadingPane::chainRequested, this, &ReadingController::followChain);
    connect(parts_.pane, &ReadingPane::pageChanged, this, [this] {
        // Paging can't change what is unread, so the stored unreadLeft_ is used instead of
        // searching the tree and list again at each page.
        parts_.actions.mnuViewReadOn->setEnabled(unreadLeft_ || parts_.pane->canPageDown());
    });
}

void ReadingController::restore() {
    MainActions& a = parts_.actions;
    a.mnuViewReadingPane->setChecked(parts_.settings.getInt(settings::ReadingPaneShown) == 1);
    a.mnuViewPaneBeside->setChecked(parts_.settings.getInt(settings::ReadingPaneBeside) == 1);
    QList<int> sizes;
    for (const QString& size :
         parts_.settings.get(settings::ReadingPaneSizes).split(u',', Qt::SkipEmptyParts))
        sizes.append(size.toInt());
    // Text that is not a number becomes 0, so only two positive sizes are taken: "300,200" is
    // applied, while "300", "0,200" or an empty setting leaves the splitter as it is.
    if (sizes.size() == 2 && sizes[0] > 0 && sizes[1] > 0)
        parts_.splitter->setSizes(sizes);
    applyLayout();
}

void ReadingController::saveSizes() {
    // With the pane off the splitter's sizes say nothing about it, so the last stored ones are
    // kept.
    if (!parts_.actions.mnuViewReadingPane->isChecked())
        return;
    const QList<int> sizes = parts_.splitter->sizes();
    parts_.settings.save(settings::ReadingPaneSizes,
                         QStringLiteral("%1,%2").arg(sizes.value(0)).arg(sizes.value(1)));
}

void ReadingController::applyLayout() {
    MainActions& a = parts_.actions;
    const bool shown = a.mnuViewReadingPane->isChecked();
    parts_.splitter->setOrientation(a.mnuViewPaneBeside->isChecked() ? Qt::Horizontal
                                                                     : Qt::Vertical);
    a.mnuViewPaneBeside->setEnabled(shown);
    parts_.pane->setVisible(shown);
}

void ReadingController::showCurrent() {
    const bool shown = parts_.actions.mnuViewReadingPane->isChecked();
    // Key 0 stands for no message and empties the pane. The commands are updated afterwards,
    // because they depend on whether the newly shown message can be paged.
    parts_.pane->showKey(shown && parts_.session() ? parts_.list->currentKey() : 0);
    applyReadOnState();
}

void ReadingController::followList() {
    const bool shown = parts_.actions.mnuViewReadingPane->isChecked();
    if (!shown || parts_.list->currentKey() != parts_.pane->shownKey())
        showCurrent();
}

bool ReadingController::unreadLeft() {
    return parts_.session() && readingOrder().anyLeft();
}

TreeReadingOrder ReadingController::readingOrder() {
    return TreeReadingOrder(parts_.tree, parts_.list, parts_.listNode);
}

void ReadingController::applyReadOnState() {
    unreadLeft_ = unreadLeft();
    MainActions& a = parts_.actions;
    a.mnuViewNextUnread->setEnabled(unreadLeft_);
    a.mnuViewPreviousUnread->setEnabled(unreadLeft_);
    a.mnuViewReadOn->setEnabled(unreadLeft_ || parts_.pane->canPageDown());
}

// Searches first and moves afterwards, so a failed search leaves the selection alone, though areas
// may have been listed on the way. It does not emit readingMoved; readOnTo does that for the menu
// commands.
bool ReadingController::readOn(bool forward) {
    session::OpenSession* session = parts_.session();
    if (!session)
        return false;
    std::optional<qint64> stop;
    // Listing areas during the walk changes the list several times; the flag tells others to
    // ignore these stops. It is cleared before selectKey, so the final selection counts as a real
    // move, and also after a database error.
    walking_ = true;
    try {
        stop = readingOrder().walk(*session, forward);
    } catch (const store::DatabaseError& error) {
        parts_.dialogs.databaseError(QStringLiteral("Viestejä ei voitu lukea"), error);
    }
    walking_ = false;
    if (!stop || !parts_.list->selectKey(*stop)) {
        applyReadOnState();
        return false;
    }
    session->navigation().moveTo(*stop);
    parts_.list->setFocus();
    return true;
}

void ReadingController::readOnTo(bool forward) {
    if (readOn(forward))
        emit readingMoved();
}

void ReadingController::readOnCommand() {
    const bool paneShown = parts_.actions.mnuViewReadingPane->isChecked();
    // As long as the pane can still page, the command ends here; the message is marked read and
    // left only when there is no further page.
    if (paneShown && parts_.pane->pageDown())
        return;
    // Paged to its end: the message has been read.
    if (paneShown)
        parts_.pane->markReadNow();
    readOnTo(true);
}

// Does nothing until the pane has a message loaded. The navigator finds the keys that match in the
// chain, and the list's order then decides which one is selected.
void ReadingController::followChain(bool forward) {
    const MessageReader* reader = parts_.pane->reader();
    session::OpenSession* session = parts_.session();
    if (!session || !reader || !reader->message())
        return;
    const store::MessageRecord& m = *reader->message();
    QSet<qint64> matches;
    try {
        matches = session::ViewerNavigator(*session).chainKeys(m, forward);
    } catch (const store::DatabaseError& error) {
        parts_.dialogs.databaseError(QStringLiteral("Viestiä ei voitu lukea"), error);
        return;
    }
    // The list's order picks among messages sharing the number: the nearest in the chain's
    // direction first.
    const QList<qint64> keys = parts_.list->keysInShownOrder();
    const qsizetype at = keys.indexOf(m.index);
    const qsizetype size = keys.size();
    // Goes round the list once, leaving out the message itself. With 4 keys and the message at
    // position 1, forward tries 2, 3, 0 and backward 0, 3, 2. Adding size before the second
    // remainder is needed because C++ gives a negative remainder for a negative number: -1 % 4 is
    // -1, which becomes 3.
    for (qsizetype k = 1; k < size; ++k) {
        const qint64 key = keys.at(((at + (forward ? k : -k)) % size + size) % size);
        if (matches.contains(key)) {
            parts_.list->selectKey(key);
            return;
        }
    }
    parts_.tell(QStringLiteral("Viestiketjun viesti ei ole tässä listassa."));
}

} // namespace rilo::ui
