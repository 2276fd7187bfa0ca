/*
 * Drives a running Qt program with random input, one action per turn of the event loop. A turn
 * looks for its target in a fixed order: an open popup is closed, a modal dialog is worked on, a
 * hidden main window is shown again, and only then is an open window chosen and a weighted roll
 * made for the kind of action. The helpers that return bool tell whether they found something to
 * act on, and a key press replaces those that did not. When the time is up, step() hands over to
 * drain(), which closes the other windows turn by turn and then emits finished().
 */
#include "Monkey.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace rilo::soak {

namespace {

// Commands a soak leaves alone: ending the program, and calling a BBS over the network.
bool denied(const QAction* action, const QWidget* window, const QWidget* main) {
    // The fetch command is held back in every window, the exit command only in the main one, so an
    // action of that name elsewhere may still be triggered.
    const QString name = action->objectName();
    return (window == main && name == u"mnuFileExit"_s) || name == u"mnuFileFetch"_s;
}

// The class name stands in for a missing object name, so that a log line still tells which sort of
// widget was used.
QString nameOf(const QObject* object) {
    if (!object)
        return u"-"_s;
    const QString name = object->objectName();
    return name.isEmpty() ? QString::fromLatin1(object->metaObject()->className()) : name;
}

template <typename T> QList<T*> usable(QWidget* window) {
    QList<T*> result;
    for (T* widget : window->findChildren<T*>()) {
        // findChildren() also goes into dialogs and windows that are children of this one; the
        // window() test drops their widgets, so an action meant for one window does not land in
        // another.
        if (widget->isVisible() && widget->isEnabled() && widget->window() == window)
            result.append(widget);
    }
    return result;
}

// Dialogs of Qt's own whose accepting would print or touch files outside the soak's folder.
bool onlyToCancel(const QWidget* dialog) {
    const QString className = QString::fromLatin1(dialog->metaObject()->className());
    return qobject_cast<const QFileDialog*>(dialog) || className.contains(u"Print"_s) ||
           className.contains(u"PageSetup"_s);
}

// From depth 5 on, which is the fourth dialog opened from within another, dialogs are cancelled
// instead of used. This limits how many event loops pile up on the stack.
constexpr int kMaxDepth = 4;
constexpr int kMaxWindows = 8;

} // namespace

Monkey::Monkey(SoakRandom& random, QWidget& mainWindow, std::chrono::seconds duration,
               ActionLog& log, std::function<bool()> paused)
    : random_(random)
    , main_(&mainWindow)
    , duration_(duration)
    , log_(log)
    , paused_(std::move(paused)) {}

void Monkey::start() {
    elapsed_.start();
    QTimer::singleShot(0, this, &Monkey::step);
}

void Monkey::step() {
    // Counted before any return, so that paused turns also show the watchdog a living event loop.
    ++heartbeat_;
    if (finishing_)
        return;
    if (elapsed_.elapsed() >= std::chrono::milliseconds(duration_).count()) {
        finishing_ = true;
        log_.record(u"loppu"_s, u"aika täynnä"_s);
        // Time may run out inside a dialog's own loop. drain() then starts in that loop, and its
        // later turns run in the outer one once the dialog has returned.
        QTimer::singleShot(0, this, &Monkey::drain);
        return;
    }
    if (paused_()) {
        // A short wait instead of zero, so that a long pause does not spin the event loop.
        QTimer::singleShot(5, this, &Monkey::step);
        return;
    }
    // Scheduled first: when this action opens a modal dialog, the next ones run in its loop.
    QTimer::singleShot(0, this, &Monkey::step);
    // An action that opens a modal dialog stays inside act() until the dialog closes, and the
    // steps run meanwhile add to the count: 1 in the outermost loop, 2 in a dialog, 3 in a dialog
    // opened from that one.
    ++depth_;
    act();
    --depth_;
}

// The main window is in the list while it is visible, so drain() has to take it out before asking
// whether others are left.
QList<QWidget*> Monkey::windows() const {
    QList<QWidget*> result;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !qobject_cast<QMenu*>(widget) &&
            widget->windowType() != Qt::ToolTip && widget->windowType() != Qt::Popup &&
            widget->windowType() != Qt::SplashScreen)
            result.append(widget);
    }
    return result;
}

void Monkey::act() {
    // An open popup takes the mouse and keyboard input, so it has to go before anything else can
    // be used.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        log_.record(u"sulje valikko"_s, nameOf(popup));
        popup->close();
        return;
    }
    // Qt blocks input to the windows behind a modal dialog, so the turn goes to the dialog alone.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        actInDialog(modal);
        return;
    }
    // main_ is a QPointer and turns null when the window is destroyed; from then on turns without
    // a popup or dialog do nothing until the time is up.
    if (!main_)
        return;
    if (!main_->isVisible()) {
        log_.record(u"pääikkuna"_s, u"näytetään uudelleen"_s);
        main_->show();
        return;
    }
    const QList<QWidget*> open = windows();
    if (open.size() > kMaxWindows) {
        QWidget* extra = random_.pick(open);
        // The pick may fall on the main window, which is not closed here; the turn then goes on to
        // an ordinary action.
        if (extra != main_) {
            log_.record(u"sulje ikkuna"_s, nameOf(extra));
            extra->close();
            return;
        }
    }
    // The main window gets more turns than the others: first a chance of its own, then its share
    // of the pick among the open windows.
    QWidget* window = random_.chance(45) || open.isEmpty() ? main_.data() : random_.pick(open);
    window->activateWindow();
    actInWindow(window);
}

void Monkey::actInDialog(QWidget* dialog) {
    auto* asDialog = qobject_cast<QDialog*>(dialog);
    // A progress window is mostly left to finish its work: a user watches it and cancels now
    // and then.
    if (!dialog->findChildren<QProgressBar*>().isEmpty() && !random_.chance(3))
        return;
    if (depth_ > kMaxDepth || onlyToCancel(dialog) || random_.chance(15)) {
        log_.record(u"peru dialogi"_s, nameOf(dialog));
        // reject() ends a QDialog with its cancel result; a modal window of another class can only
        // be closed.
        if (asDialog)
            asDialog->reject();
        else
            dialog->close();
        return;
    }
    // These dialogs have a current colour or font from the start, so accepting them as they stand
    // gives the program a usable answer.
    if (asDialog && (qobject_cast<QColorDialog*>(dialog) || qobject_cast<QFontDialog*>(dialog))) {
        log_.record(u"hyväksy dialogi"_s, nameOf(dialog));
        asDialog->accept();
        return;
    }
    if (random_.chance(5)) {
        log_.record(u"näppäin"_s, nameOf(dialog) + u" Enter"_s);
        // Sent to the dialog itself and not to its focused control, so a QDialog presses its
        // default button, if it has one.
        QTest::keyClick(dialog, Qt::Key_Return);
        return;
    }
    actOnControls(dialog);
}

void Monkey::actInWindow(QWidget* window) {
    // Of 100 rolls 30 trigger a command, 20 click and 8 double-click an item, 12 press a key, 27
    // go to the controls and 3 close the window. In the main window those last 3 leave done false:
    // a roll of 98 there becomes a key press.
    const int roll = random_.below(100);
    bool done = false;
    if (roll < 30)
        done = triggerAction(window);
    else if (roll < 50)
        done = clickItem(window, false);
    else if (roll < 58)
        done = clickItem(window, true);
    else if (roll < 70)
        done = pressKey(window);
    else if (roll < 97)
        actOnControls(window), done = true;
    else if (window != main_) {
        log_.record(u"sulje ikkuna"_s, nameOf(window));
        window->close();
        done = true;
    }
    // Reached only when nothing was done. After a helper that did act, the window must not be
    // used, since a nested event loop may have destroyed it.
    if (!done)
        pressKey(window);
}

void Monkey::actOnControls(QWidget* window) {
    // 35 rolls of 100 type, 30 press a button, 20 change a choice and 15 click an item. As 27 of
    // 100 window actions come here, typing makes up about 9 of 100 of them.
    const int roll = random_.below(100);
    bool done = false;
    if (roll < 35)
        done = typeText(window);
    else if (roll < 65)
        done = clickButton(window);
    else if (roll < 85)
        done = changeChoice(window);
    else
        done = clickItem(window, random_.chance(30));
    if (!done)
        pressKey(window);
}

bool Monkey::triggerAction(QWidget* window) {
    QList<QAction*> actions;
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->isSeparator() || !action->isEnabled() || action->menu() ||
            action->text().isEmpty() || denied(action, window, main_))
            continue;
        // Only actions placed in a menu or on a toolbar are offered; one reachable by shortcut or
        // from code alone is passed over.
        bool shown = false;
        for (QObject* place : action->associatedObjects())
            shown = shown || qobject_cast<QMenu*>(place) || qobject_cast<QToolBar*>(place);
        if (shown)
            actions.append(action);
    }
    if (actions.isEmpty())
        return false;
    QAction* action = random_.pick(actions);
    // Logged before it runs, as in the other helpers, so that the last line names the action under
    // way if it crashes or hangs.
    log_.record(u"komento"_s,
                nameOf(window) + u' ' + nameOf(action) + u" \""_s + action->text() + u'"');
    action->trigger();
    return true;
}

bool Monkey::clickItem(QWidget* window, bool doubleClick) {
    QList<QAbstractItemView*> views = usable<QAbstractItemView>(window);
    if (!random_.chance(10)) {
        // A QHeaderView is an item view too, and would otherwise take picks from the lists and
        // trees.
        views.removeIf([](QAbstractItemView* view) { return qobject_cast<QHeaderView*>(view); });
    }
    if (views.isEmpty())
        return false;
    // Of two views, the one with more rows: the message list rather than the folder tree.
    QAbstractItemView* view = random_.pick(views);
    QAbstractItemView* other = random_.pick(views);
    // rowCount() without a parent counts top-level rows only, so a tree with few roots loses to a
    // long list. With views of 5 and 200 rows and even picks, the short one is used only when both
    // picks fall on it, one time in four.
    if (other->model() && view->model() && other->model()->rowCount() > view->model()->rowCount())
        view = other;
    QAbstractItemModel* model = view->model();
    if (!model)
        return false;
    QModelIndex parent;
    QModelIndex chosen;
    // Goes down at most four levels. A level without rows ends the walk with the item chosen above
    // it still standing, so a leaf gets the click itself; a model with no rows at all leaves
    // chosen invalid.
    for (int level = 0; level < 4; ++level) {
        const int rows = model->rowCount(parent);
        if (rows == 0)
            break;
        const int columns = std::max(1, model->columnCount(parent));
        chosen = model->index(random_.below(rows), random_.below(columns), parent);
        if (!random_.chance(40))
            break;
        // Qt models by convention hang children on column 0, so a pick in row 7, column 2 goes on
        // from row 7, column 0.
        parent = model->index(chosen.row(), 0, parent);
    }
    if (!chosen.isValid())
        return false;
    // Five of the seven entries are plain clicks; Ctrl and Shift, which extend a selection, have
    // one each.
    static const QList<Qt::KeyboardModifiers> modifiers = {
        Qt::NoModifier, Qt::NoModifier,      Qt::NoModifier,   Qt::NoModifier,
        Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier};
    const Qt::KeyboardModifiers held = doubleClick ? Qt::NoModifier : random_.pick(modifiers);
    log_.record(doubleClick ? u"kaksoisnapsautus"_s : u"napsautus"_s,
                nameOf(window) + u' ' + nameOf(view) +
                    u" rivi %1 sarake %2"_s.arg(chosen.row()).arg(chosen.column()));
    view->scrollTo(chosen);
    const QRect place = view->visualRect(chosen);
    // An item with no visible spot after scrolling cannot be hit with the mouse, so it is made
    // current directly. A double-click then counts as done without one being sent.
    if (!place.isValid() || !view->viewport()->rect().contains(place.center())) {
        view->setCurrentIndex(chosen);
        return true;
    }
    if (doubleClick)
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, held, place.center());
    else
        QTest::mouseClick(view->viewport(), Qt::LeftButton, held, place.center());
    return true;
}

bool Monkey::pressKey(QWidget* window) {
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Shift+Tab is listed as Key_Backtab with Shift held, the form in which Qt delivers it.
    static const QList<Key> keys = {
        {Qt::Key_Up, Qt::NoModifier},
        {Qt::Key_Down, Qt::NoModifier},
        {Qt::Key_PageUp, Qt::NoModifier},
        {Qt::Key_PageDown, Qt::NoModifier},
        {Qt::Key_Home, Qt::NoModifier},
        {Qt::Key_End, Qt::NoModifier},
        {Qt::Key_Space, Qt::NoModifier},
        {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_Delete, Qt::NoModifier},
        {Qt::Key_Escape, Qt::NoModifier},
        {Qt::Key_Tab, Qt::NoModifier},
        {Qt::Key_Backtab, Qt::ShiftModifier},
        {Qt::Key_F3, Qt::NoModifier},
        {Qt::Key_F5, Qt::NoModifier},
        {Qt::Key_F6, Qt::NoModifier},
        {Qt::Key_N, Qt::NoModifier},
        {Qt::Key_P, Qt::NoModifier},
        {Qt::Key_BracketLeft, Qt::NoModifier},
        {Qt::Key_BracketRight, Qt::NoModifier},
        {Qt::Key_Slash, Qt::NoModifier},
        {Qt::Key_A, Qt::ControlModifier},
        {Qt::Key_C, Qt::ControlModifier},
        {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_Z, Qt::ControlModifier},
        {Qt::Key_S, Qt::ControlModifier},
        {Qt::Key_W, Qt::ControlModifier},
        {Qt::Key_F, Qt::ControlModifier},
        {Qt::Key_R, Qt::ControlModifier},
        {Qt::Key_Backspace, Qt::NoModifier},
    };
    QWidget* target = window->focusWidget();
    if (!target || random_.chance(30)) {
        QList<QWidget*> focusable;
        for (QWidget* widget : usable<QWidget>(window)) {
            // The policy is a set of bits: StrongFocus and WheelFocus contain TabFocus, ClickFocus
            // and NoFocus do not.
            if (widget->focusPolicy() & Qt::TabFocus)
                focusable.append(widget);
        }
        // With nothing to focus, the window itself gets the key. A target is thus found in every
        // case, which lets callers use this method as their last resort.
        target = focusable.isEmpty() ? window : random_.pick(focusable);
        target->setFocus();
    }
    const Key& key = random_.pick(keys);
    log_.record(u"näppäin"_s, nameOf(window) + u' ' + nameOf(target) + u' ' +
                                  QKeySequence(key.modifiers | key.key).toString());
    QTest::keyClick(target, key.key, key.modifiers);
    return true;
}

bool Monkey::typeText(QWidget* window) {
    QList<QWidget*> editable;
    for (QLineEdit* edit : usable<QLineEdit>(window)) {
        if (!edit->isReadOnly())
            editable.append(edit);
    }
    for (QPlainTextEdit* edit : usable<QPlainTextEdit>(window)) {
        if (!edit->isReadOnly())
            editable.append(edit);
    }
    for (QTextEdit* edit : usable<QTextEdit>(window)) {
        if (!edit->isReadOnly())
            editable.append(edit);
    }
    if (editable.isEmpty())
        return false;
    QWidget* target = random_.pick(editable);
    const QString text = random_.text(8);
    log_.record(u"kirjoitus"_s,
                nameOf(window) + u' ' + nameOf(target) + u" %1 merkkiä"_s.arg(text.size()));
    target->setFocus();
    // Key events can carry only ASCII letters here; the rest is inserted as typed text.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        // Tab, newline and escape lie below 0x20 and fail the test too, so a text holding them is
        // inserted; sent as a key, a tab could move the focus instead.
        return c.unicode() >= 0x20 && c.unicode() < 0x7f;
    });
    if (ascii && text.size() <= 30 && random_.chance(60)) {
        QTest::keyClicks(target, text);
        return true;
    }
    if (auto* line = qobject_cast<QLineEdit*>(target)) {
        if (random_.chance(30))
            line->clear();
        // insert() replaces a selection and obeys the field's validator and maximum length, so
        // less may arrive than was logged.
        line->insert(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(target)) {
        plain->insertPlainText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(target)) {
        rich->insertPlainText(text);
    }
    return true;
}

bool Monkey::clickButton(QWidget* window) {
    const QList<QAbstractButton*> buttons = usable<QAbstractButton>(window);
    if (buttons.isEmpty())
        return false;
    QAbstractButton* button = random_.pick(buttons);
    log_.record(u"painike"_s,
                nameOf(window) + u' ' + nameOf(button) + u" \""_s + button->text() + u'"');
    // click() may open a modal dialog and return only after it has closed, so the button is not
    // touched afterwards.
    button->click();
    return true;
}

bool Monkey::changeChoice(QWidget* window) {
    // 0 tries a tab, 1 a spin box and 2 a combo box; the first two fall through to the combo boxes
    // when the window has none of their kind.
    const int roll = random_.below(3);
    if (roll == 0) {
        const QList<QTabWidget*> tabs = usable<QTabWidget>(window);
        if (!tabs.isEmpty()) {
            QTabWidget* tab = random_.pick(tabs);
            const int page = random_.below(tab->count());
            log_.record(u"välilehti"_s,
                        nameOf(window) + u' ' + nameOf(tab) + u' ' + QString::number(page));
            tab->setCurrentIndex(page);
            return true;
        }
    }
    if (roll == 1) {
        const QList<QSpinBox*> spins = usable<QSpinBox>(window);
        if (!spins.isEmpty()) {
            QSpinBox* spin = random_.pick(spins);
            // Stays within the lowest thousand values: a range of 1 to 20 can give any of its
            // values, a range of 0 to 99999 only 0 to 999.
            const int value = spin->minimum() +
                              random_.below(std::min(1000, spin->maximum() - spin->minimum() + 1));
            log_.record(u"luku"_s,
                        nameOf(window) + u' ' + nameOf(spin) + u' ' + QString::number(value));
            spin->setValue(value);
            return true;
        }
    }
    const QList<QComboBox*> combos = usable<QComboBox>(window);
    if (combos.isEmpty())
        return false;
    QComboBox* combo = random_.pick(combos);
    const bool down = random_.chance(60);
    log_.record(u"valinta"_s,
                nameOf(window) + u' ' + nameOf(combo) + (down ? u" alas"_s : u" ylös"_s));
    combo->setFocus();
    // Moves one step from the present choice through the box's own key handling, so at an end of
    // the list it may change nothing.
    QTest::keyClick(combo, down ? Qt::Key_Down : Qt::Key_Up);
    return true;
}

void Monkey::drain() {
    ++heartbeat_;
    // Gives up on windows that keep refusing to close after many tries, so that a run ends.
    const bool force = ++drainTurns_ > 400;
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    } else if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        // A window's own code can refuse close() or reject(), but hide() does not ask. force holds
        // from turn 401 on, counted over the whole drain and not per window.
        if (force)
            modal->hide();
    } else {
        QList<QWidget*> others = windows();
        others.removeAll(main_.data());
        if (others.isEmpty()) {
            emit finished();
            return;
        }
        others.first()->close();
        if (force)
            others.first()->hide();
    }
    QTimer::singleShot(0, this, &Monkey::drain);
}

} // namespace rilo::soak
