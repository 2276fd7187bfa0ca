#pragma once

#include "ActionLog.h"
#include "SoakRandom.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

class QWidget;

namespace rilo::soak {

// Uses the program's windows at random but meaningfully, one action per turn of the event loop:
// menu commands and toolbar buttons, clicks and double-clicks on tree nodes and list rows, keys,
// typing, the controls of dialogs. Every modal dialog runs its own event loop, and the next
// action is always scheduled before the current one runs, so the monkey goes on inside dialogs
// too, as a user would.
class Monkey : public QObject {
    Q_OBJECT

public:
    // paused() is true while the program holds back user input (an outside program runs).
    Monkey(SoakRandom& random, QWidget& mainWindow, std::chrono::seconds duration, ActionLog& log,
           std::function<bool()> paused);

    void start();
    // Turns of the event loop taken so far; a watchdog sees a hang when this stands still.
    const std::atomic<std::uint64_t>& heartbeat() const { return heartbeat_; }

signals:
    // Time is up and every dialog and secondary window is closed.
    void finished();

private:
    void step();
    void act();
    void actInDialog(QWidget* dialog);
    void actInWindow(QWidget* window);
    void actOnControls(QWidget* window);
    bool triggerAction(QWidget* window);
    bool clickItem(QWidget* window, bool doubleClick);
    bool pressKey(QWidget* window);
    bool typeText(QWidget* window);
    bool clickButton(QWidget* window);
    bool changeChoice(QWidget* window);
    QList<QWidget*> windows() const;
    void drain();

    SoakRandom& random_;
    QPointer<QWidget> main_;
    std::chrono::seconds duration_;
    ActionLog& log_;
    std::function<bool()> paused_;
    QElapsedTimer elapsed_;
    std::atomic<std::uint64_t> heartbeat_{0};
    int depth_ = 0;
    int drainTurns_ = 0;
    bool finishing_ = false;
};

} // namespace rilo::soak
