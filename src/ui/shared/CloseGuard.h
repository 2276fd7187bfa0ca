#pragma once

#include <functional>

class QCloseEvent;
class QWidget;

namespace rilo::ui {

// Keeps a window open while work it started waits for a helper program (an encoder, a
// decoder). The wait runs an event loop that still delivers close requests (the window
// manager's, a session being replaced), and a window deleted under its own call would be used
// after it is gone. A close asked for meanwhile happens once the work has ended.
class CloseGuard {
public:
    explicit CloseGuard(QWidget* window)
        : window_(window) {}

    // Runs work with closing held back.
    void run(const std::function<void()>& work);
    // For the window's closeEvent: true (with the event ignored) when the close has to wait.
    bool holdBack(QCloseEvent* event);

private:
    QWidget* window_;
    bool running_ = false;
    bool closeAsked_ = false;
};

} // namespace rilo::ui
