#pragma once

#include "session/MessageThreads.h"

#include <QObject>

namespace rilo::store {
class SettingsStore;
}

namespace rilo::ui {

class MainActions;
class MessageListView;

// How the main window's message list is arranged: the View menu's sort items and the list's
// column headers (a click on the sorted column turns the order around), threads or a flat list,
// and the steps between threads; each choice is stored.
class ListArrangement : public QObject {
    Q_OBJECT

public:
    ListArrangement(MainActions& actions, store::SettingsStore& settings, MessageListView* list,
                    QObject* parent = nullptr);

    // The menu and the header's arrow as the settings say.
    void restore();
    // Whether an area's list shows threads, and how they are ordered.
    bool threaded() const;
    session::ThreadOrder threadOrder() const;
    // "]" and "[" follow the list's current row.
    void applyThreadState();

signals:
    // The user chose another order, already stored: the list is to be read again.
    void sorted();
    // Threads were turned on or off, or reordered: the list is to be read again.
    void threadsChanged();

private:
    void sortBy(int item);
    void showIndicator();
    void saveThreads();

    MainActions& actions_;
    store::SettingsStore& settings_;
    MessageListView* list_;
};

} // namespace rilo::ui
