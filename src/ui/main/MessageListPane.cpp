/*
 * Stacks the filter box above the message list and joins the two. Typed text goes to the view,
 * which filters its model and settles the current row, and filterChanged goes out after that.
 * clearFilter() bypasses this path, and countText() reads the outcome from the model.
 */
#include "MessageListPane.h"

#include "MessageListModel.h"
#include "MessageListView.h"

#include <QLineEdit>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace rilo::ui {

namespace {

QString messageCountText(int count) {
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" viesti") : QStringLiteral(" viestiä"));
}

} // namespace

MessageListPane::MessageListPane(const store::Clock& clock, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("txtFilter"));
    filter_->setPlaceholderText(
        QStringLiteral("Suodata lähettäjän, vastaanottajan tai aiheen mukaan (Ctrl+Vaihto+K)"));
    filter_->setClearButtonEnabled(true);
    list_ = new MessageListView(clock, this);
    layout->addWidget(filter_);
    layout->addWidget(list_, 1);

    // The list is filtered first, so a listener to filterChanged that calls countText() gets the
    // new figures.
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        list_->setFilter(text);
        emit filterChanged();
    });
    auto* clear = new QShortcut(QKeySequence(Qt::Key_Escape), filter_);
    // Esc is taken only while the filter box itself has the focus.
    clear->setContext(Qt::WidgetShortcut);
    connect(clear, &QShortcut::activated, this, [this] {
        filter_->clear();
        list_->setFocus();
    });
    connect(filter_, &QLineEdit::returnPressed, this, [this] { list_->setFocus(); });
}

void MessageListPane::focusFilter() {
    filter_->setFocus(Qt::ShortcutFocusReason);
    filter_->selectAll();
}

void MessageListPane::clearFilter() {
    if (filter_->text().isEmpty())
        return;
    // Blocked so that no row is selected and no filterChanged goes out. The model still has to be
    // told, or it would filter the next listing by the old text.
    const QSignalBlocker block(filter_);
    filter_->clear();
    list_->listModel()->setFilter({});
}

QString MessageListPane::countText() const {
    const MessageListModel* model = list_->listModel();
    const int count = model->count();
    if (model->filterText().isEmpty())
        return messageCountText(count);
    int shown = 0;
    // A matching thread counts with all its messages, so one match in a thread of 3 adds 3.
    for (int row = 0; row < count; ++row)
        shown += model->indexOfRow(row).isValid() ? 1 : 0;
    return QStringLiteral("Suodatin: %1 / %2").arg(shown).arg(messageCountText(count));
}

} // namespace rilo::ui
