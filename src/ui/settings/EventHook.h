#pragma once

#include <QObject>

#include <functional>

namespace rilo::ui {

// Hands every event of one widget to a function first; the function returns true to swallow
// the event. The hook belongs to the widget and goes away with it.
class EventHook : public QObject {
public:
    using Handler = std::function<bool(QEvent*)>;

    EventHook(QObject* target, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler handler_;
};

} // namespace rilo::ui
