/*
 * Ties the sort and thread actions of the menu to the list's header and to the stored settings.
 * Between saves the arrangement lives in the checked state of the actions: sortBy and saveThreads
 * write it to the settings and then emit a signal, while restore puts it back without emitting
 * sorted or threadsChanged. restore has to run first, as MainActions leaves all sort items
 * unchecked.
 */
#include "ListArrangement.h"

#include "MainActions.h"
#include "MessageListView.h"
#include "session/SortOrder.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"
#include "store/WindowSettings.h"

#include <QAction>
#include <QHeaderView>

namespace rilo::ui {

namespace settings = store::settings;

namespace {

// Subject, sender, recipient, date, number; number order has no column.
constexpr int kItems = 5;
// A column and the sort item with the same index stand for the same field, which lets the header
// handler use one number for both.
constexpr int kColumns = 4;

} // namespace

ListArrangement::ListArrangement(MainActions& actions, store::SettingsStore& settings,
                                 MessageListView* list, QObject* parent)
    : QObject(parent)
    , actions_(actions)
    , settings_(settings)
    , list_(list) {
    for (int i = 0; i < kItems; ++i)
        connect(actions_.mnuSortBy[i], &QAction::triggered, this, [this, i] { sortBy(i); });
    // The sort item is unchanged, so sortBy runs again for the checked one just to store and
    // announce the new direction.
    connect(actions_.mnuSortAscending, &QAction::triggered, this, [this] {
        for (int i = 0; i < kItems; ++i) {
            if (actions_.mnuSortBy[i]->isChecked())
                sortBy(i);
        }
    });
    // setChecked does not emit triggered, so sortBy is called here by hand. With the list
    // ascending by column 1, a click on 1 makes it descending, and a click on 3 then sorts by
    // date, still descending.
    connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column < 0 || column >= kColumns)
            return;
        // Clicking the column the list is sorted by turns the order around.
        if (actions_.mnuSortBy[column]->isChecked())
            actions_.mnuSortAscending->setChecked(!actions_.mnuSortAscending->isChecked());
        actions_.mnuSortBy[column]->setChecked(true);
        sortBy(column);
    });
    connect(actions_.mnuViewThreads, &QAction::triggered, this, &ListArrangement::saveThreads);
    connect(actions_.mnuViewThreadsByNewest, &QAction::triggered, this,
            &ListArrangement::saveThreads);
    connect(actions_.mnuViewNextThread, &QAction::triggered, this, [this] {
        list_->goToThread(1);
        list_->setFocus();
    });
    connect(actions_.mnuViewPreviousThread, &QAction::triggered, this, [this] {
        list_->goToThread(-1);
        list_->setFocus();
    });
    connect(list_, &MessageListView::shownChanged, this, &ListArrangement::applyThreadState);
}

void ListArrangement::restore() {
    const session::SortOrder order =
        session::SortOrder::fromSetting(settings_.get(settings::MessagesSortedBy));
    actions_.mnuSortBy[order.item]->setChecked(true);
    actions_.mnuSortAscending->setChecked(order.ascending);
    showIndicator();
    actions_.mnuViewThreads->setChecked(settings_.getInt(settings::ShowThreads) == 1);
    actions_.mnuViewThreadsByNewest->setChecked(settings_.getInt(settings::ThreadsByNewest) == 1);
    actions_.mnuViewThreadsByNewest->setEnabled(threaded());
}

bool ListArrangement::threaded() const {
    return actions_.mnuViewThreads->isChecked();
}

session::ThreadOrder ListArrangement::threadOrder() const {
    return actions_.mnuViewThreadsByNewest->isChecked() ? session::ThreadOrder::NewestMessage
                                                        : session::ThreadOrder::FirstMessage;
}

void ListArrangement::applyThreadState() {
    actions_.mnuViewNextThread->setEnabled(list_->hasThread(1));
    actions_.mnuViewPreviousThread->setEnabled(list_->hasThread(-1));
}

// The by-newest choice is saved even while its item is disabled, so it is back when threads are
// turned on again.
void ListArrangement::saveThreads() {
    const auto flag = [](const QAction* action) {
        return action->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    };
    settings_.save(settings::ShowThreads, flag(actions_.mnuViewThreads));
    settings_.save(settings::ThreadsByNewest, flag(actions_.mnuViewThreadsByNewest));
    actions_.mnuViewThreadsByNewest->setEnabled(threaded());
    emit threadsChanged();
}

void ListArrangement::sortBy(int item) {
    for (int i = 0; i < kItems; ++i)
        actions_.mnuSortBy[i]->setChecked(i == item);
    session::SortOrder order;
    order.item = item;
    order.ascending = actions_.mnuSortAscending->isChecked();
    // Saved before the signal goes out, so a slot that reads the setting gets the new order.
    settings_.save(settings::MessagesSortedBy, order.toSetting());
    showIndicator();
    emit sorted();
}

// Number order is item 4, outside the four columns, so column stays -1 and the list is told of no
// sorted column.
void ListArrangement::showIndicator() {
    int column = -1;
    for (int i = 0; i < kColumns; ++i) {
        if (actions_.mnuSortBy[i]->isChecked())
            column = i;
    }
    list_->showSortIndicator(column, actions_.mnuSortAscending->isChecked());
}

} // namespace rilo::ui
