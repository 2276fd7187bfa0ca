/*
 * Installs itself as its target's event filter and passes on whatever the handler declines.
 */
#include "EventHook.h"

namespace rilo::ui {

EventHook::EventHook(QObject* target, Handler handler)
    : QObject(target)
    , handler_(std::move(handler)) {
    target->installEventFilter(this);
}

bool EventHook::eventFilter(QObject* watched, QEvent* event) {
    // Checking the parent keeps other objects' events from the handler.
    if (watched == parent() && handler_(event))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace rilo::ui
