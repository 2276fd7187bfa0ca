#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

namespace rilo::store {
class Clock;
}

namespace rilo::ui {

class MessageListView;

// The message list with its quick filter above it. Typing filters the list at once; Esc empties
// the filter and Enter hands the keys to the list.
class MessageListPane : public QWidget {
    Q_OBJECT

public:
    explicit MessageListPane(const store::Clock& clock, QWidget* parent = nullptr);

    MessageListView* view() const { return list_; }
    QLineEdit* filterBox() const { return filter_; }
    // Puts the keys into the filter with its text selected.
    void focusFilter();
    // Empties the filter without filtering: the list is about to be filled afresh.
    void clearFilter();
    // "12 viestiä", or with a filter "Suodatin: 3 / 12 viestiä".
    QString countText() const;

signals:
    // The filter's text changed and the list shows what it lets through.
    void filterChanged();

private:
    QLineEdit* filter_ = nullptr;
    MessageListView* list_ = nullptr;
};

} // namespace rilo::ui
