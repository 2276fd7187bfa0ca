#include "ToolbarCustomizer.h"

#include "ToolbarLayout.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace rilo::ui {
namespace {

constexpr int kKeyRole = Qt::UserRole;

QString keyOf(const QListWidgetItem* item) {
    return item->data(kKeyRole).toString();
}

QListWidget* makeList(const QString& name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(QSize(16, 16));
    list->setMinimumSize(220, 260);
    return list;
}

QPushButton* makeButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

ToolbarCustomizer::ToolbarCustomizer(const QList<ToolbarButton>& all, const QStringList& current,
                                     const QStringList& defaults, QWidget* parent)
    : QDialog(parent)
    , all_(all)
    , defaults_(defaults) {
    setObjectName(QStringLiteral("frmCustomizeToolbar"));
    setWindowTitle(QStringLiteral("Mukauta työkaluriviä"));

    available_ = makeList(QStringLiteral("lstAvailable"), this);
    current_ = makeList(QStringLiteral("lstCurrent"), this);
    add_ = makeButton(QStringLiteral("cmdAdd"), QStringLiteral("&Lisää ->"), this);
    remove_ = makeButton(QStringLiteral("cmdRemove"), QStringLiteral("<- &Poista"), this);
    up_ = makeButton(QStringLiteral("cmdUp"), QStringLiteral("&Ylös"), this);
    down_ = makeButton(QStringLiteral("cmdDown"), QStringLiteral("&Alas"), this);
    QPushButton* resetButton =
        makeButton(QStringLiteral("cmdReset"), QStringLiteral("P&alauta oletukset"), this);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Peruuta"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(add_);
    middle->addWidget(remove_);
    middle->addStretch();
    auto* side = new QVBoxLayout;
    side->addWidget(up_);
    side->addWidget(down_);
    side->addStretch();
    side->addWidget(resetButton);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Käytettävissä olevat painikkeet:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Työkalurivin painikkeet:"), this), 0, 2);
    grid->addWidget(available_, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(current_, 1, 2);
    grid->addLayout(side, 1, 3);
    grid->addWidget(buttons, 2, 0, 1, 4);

    connect(add_, &QPushButton::clicked, this, &ToolbarCustomizer::addSelected);
    connect(remove_, &QPushButton::clicked, this, &ToolbarCustomizer::removeSelected);
    connect(up_, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(resetButton, &QPushButton::clicked, this, &ToolbarCustomizer::reset);
    connect(available_, &QListWidget::itemDoubleClicked, this, &ToolbarCustomizer::addSelected);
    connect(current_, &QListWidget::itemDoubleClicked, this, &ToolbarCustomizer::removeSelected);
    connect(available_, &QListWidget::itemSelectionChanged, this,
            &ToolbarCustomizer::updateButtons);
    connect(current_, &QListWidget::itemSelectionChanged, this, &ToolbarCustomizer::updateButtons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    fill(current);
}

QListWidgetItem* ToolbarCustomizer::makeItem(const QString& key) const {
    auto* item = new QListWidgetItem;
    item->setData(kKeyRole, key);
    if (key == ToolbarLayout::kSeparator) {
        item->setText(QStringLiteral("Erotin"));
        return item;
    }
    for (const ToolbarButton& button : all_) {
        if (button.key != key)
            continue;
        item->setText(button.description);
        if (button.action)
            item->setIcon(button.action->icon());
        break;
    }
    return item;
}

void ToolbarCustomizer::fill(const QStringList& current) {
    available_->clear();
    current_->clear();
    QStringList shown;
    for (const QString& key : current) {
        const bool known = std::any_of(all_.cbegin(), all_.cend(),
                                       [&](const ToolbarButton& b) { return b.key == key; });
        if (key != ToolbarLayout::kSeparator && (!known || shown.contains(key)))
            continue;
        current_->addItem(makeItem(key));
        shown += key;
    }
    available_->addItem(makeItem(ToolbarLayout::kSeparator));
    for (const ToolbarButton& button : std::as_const(all_)) {
        if (!shown.contains(button.key))
            available_->addItem(makeItem(button.key));
    }
    available_->setCurrentRow(0);
    current_->setCurrentRow(current_->count() > 0 ? 0 : -1);
    updateButtons();
}

QStringList ToolbarCustomizer::keys() const {
    QStringList result;
    for (int row = 0; row < current_->count(); ++row)
        result += keyOf(current_->item(row));
    return result;
}

void ToolbarCustomizer::addSelected() {
    QListWidgetItem* chosen = available_->currentItem();
    if (!chosen || !chosen->isSelected())
        return;
    const QString key = keyOf(chosen);
    QListWidgetItem* item = nullptr;
    if (key == ToolbarLayout::kSeparator) {
        item = makeItem(key);
    } else {
        const int from = available_->row(chosen);
        item = available_->takeItem(from);
        available_->setCurrentRow(std::min(from, available_->count() - 1));
    }
    // The new button goes behind the selected one, so repeated adds keep their order.
    const QListWidgetItem* selected = current_->currentItem();
    const int row =
        selected && selected->isSelected() ? current_->row(selected) + 1 : current_->count();
    current_->insertItem(row, item);
    current_->setCurrentItem(item);
    updateButtons();
}

void ToolbarCustomizer::removeSelected() {
    QListWidgetItem* chosen = current_->currentItem();
    if (!chosen || !chosen->isSelected())
        return;
    const int row = current_->row(chosen);
    QListWidgetItem* item = current_->takeItem(row);
    const QString key = keyOf(item);
    if (key == ToolbarLayout::kSeparator) {
        delete item;
    } else {
        // Back to its place among the left-out buttons, which keep the window's order.
        int place = 1;
        for (const ToolbarButton& button : std::as_const(all_)) {
            if (button.key == key)
                break;
            if (place < available_->count() && keyOf(available_->item(place)) == button.key)
                ++place;
        }
        available_->insertItem(place, item);
        available_->setCurrentItem(item);
    }
    if (current_->count() > 0)
        current_->setCurrentRow(std::min(row, current_->count() - 1));
    updateButtons();
}

void ToolbarCustomizer::moveSelected(int step) {
    QListWidgetItem* chosen = current_->currentItem();
    if (!chosen || !chosen->isSelected())
        return;
    const int row = current_->row(chosen);
    const int target = row + step;
    if (target < 0 || target >= current_->count())
        return;
    QListWidgetItem* item = current_->takeItem(row);
    current_->insertItem(target, item);
    current_->setCurrentItem(item);
    updateButtons();
}

void ToolbarCustomizer::reset() {
    fill(defaults_);
}

void ToolbarCustomizer::updateButtons() {
    const QListWidgetItem* left = available_->currentItem();
    const QListWidgetItem* right = current_->currentItem();
    const bool rightSelected = right && right->isSelected();
    add_->setEnabled(left && left->isSelected());
    remove_->setEnabled(rightSelected);
    up_->setEnabled(rightSelected && current_->row(right) > 0);
    down_->setEnabled(rightSelected && current_->row(right) < current_->count() - 1);
}

bool ToolbarCustomizer::customize(QToolBar* toolbar, const QList<ToolbarButton>& all,
                                  const QStringList& defaults, store::SettingsStore& settings,
                                  const QString& name, QWidget* parent) {
    ToolbarCustomizer dialog(all, ToolbarLayout::keys(toolbar, all), defaults, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    ToolbarLayout::apply(toolbar, all, dialog.keys());
    ToolbarLayout::save(toolbar, all, settings, name);
    return true;
}

} // namespace rilo::ui
