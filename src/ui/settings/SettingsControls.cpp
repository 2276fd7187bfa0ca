#include "SettingsControls.h"

#include "EventHook.h"

#include "session/SettingsTexts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace rilo::ui::settingscontrols {

namespace {

const QColor kWhite(255, 255, 255);
const QColor kGrey(192, 192, 192);
// The text of a switched-off control: the grey background already says it is off, so the text
// stays dark enough to read (the style's own disabled text is light grey, lost on this grey).
const QColor kSwitchedOffText(64, 64, 64);

void setBase(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, colour);
    palette.setColor(QPalette::Disabled, QPalette::Text, kSwitchedOffText);
    control->setPalette(palette);
}

// Keys that type no character, or that belong to the dialog or to a shortcut.
bool isCommandKey(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
        return true;
    default:
        return key->text().isEmpty();
    }
}

} // namespace

void switchControl(QWidget* control, bool on) {
    control->setEnabled(on);
    setBase(control, on ? kWhite : kGrey);
}

void greyBackground(QWidget* control) {
    setBase(control, kGrey);
}

void filterEmailKeys(QLineEdit* box) {
    new EventHook(box, [](QEvent* event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace || isCommandKey(key))
            return false;
        const QString text = key->text();
        if (text.size() == 1 && session::emailKeyPasses(text.front().unicode()))
            return false;
        QApplication::beep();
        return true;
    });
}

void onTypedKey(QLineEdit* box, std::function<void()> action) {
    new EventHook(box, [action = std::move(action)](QEvent* event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        if (isCommandKey(static_cast<QKeyEvent*>(event)))
            return false;
        action();
        return true;
    });
}

} // namespace rilo::ui::settingscontrols
