#pragma once

#include <QList>
#include <QTreeView>

namespace rilo::ui {

class MessageListModel;

// The main window's message list: a report view over its own MessageListModel, rows selected
// whole, sorted by the header's arrow. A reading pane or a thread view goes beside it in the
// main window's splitter and follows its current row.
class MessageListView : public QTreeView {
    Q_OBJECT

public:
    explicit MessageListView(QWidget* parent = nullptr);

    MessageListModel* listModel() const { return model_; }

    // The selected rows in list order, and their message keys.
    QList<int> selectedRows() const;
    QList<qint64> selectedKeys() const;
    // The key of the current row; 0 when there is none.
    qint64 currentKey() const;
    // Every row's message key, in the order the list shows the rows.
    QList<qint64> keysInShownOrder() const;
    // Makes the row of key current and the only selected one, scrolled into view; false (the
    // selection untouched) when the list does not show key.
    bool selectKey(qint64 key);
    // Shows the arrow on column (−1: none, as for number order).
    void showSortIndicator(int column, bool ascending);

private:
    MessageListModel* model_ = nullptr;
};

} // namespace rilo::ui
