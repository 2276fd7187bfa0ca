#include "CloseGuard.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

namespace rilo::ui {

void CloseGuard::run(const std::function<void()>& work) {
    running_ = true;
    work();
    running_ = false;
    if (closeAsked_) {
        closeAsked_ = false;
        QTimer::singleShot(0, window_, [window = window_] { window->close(); });
    }
}

bool CloseGuard::holdBack(QCloseEvent* event) {
    if (!running_)
        return false;
    closeAsked_ = true;
    event->ignore();
    return true;
}

} // namespace rilo::ui
