#include "SettingsNewMailPage.h"

#include "SettingsControls.h"
#include "frmSkip.h"

#include "import/FilterRule.h"
#include "reply/OmenReplyLists.h"
#include "session/SettingsValues.h"
#include "ui/shared/AppIcons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace rilo::ui {

namespace {

QPushButton* button(const QString& caption, const char* name) {
    auto* result = new QPushButton(caption);
    result->setObjectName(QString::fromLatin1(name));
    result->setAutoDefault(false);
    return result;
}

} // namespace

SettingsNewMailPage::SettingsNewMailPage(QWidget* parent)
    : QWidget(parent) {
    autoOpen_ = new QCheckBox(QStringLiteral("Avaa uudet viestipaketit käynnistettäessä"));
    autoOpen_->setObjectName(QStringLiteral("chkAutoOpen"));
    deleteOnOpen_ = new QCheckBox(QStringLiteral("Poista avatut viestipaketit"));
    deleteOnOpen_->setObjectName(QStringLiteral("chkDelOnOpen"));
    auto* packets = new QGroupBox(QStringLiteral("Uudet viestipaketit"));
    packets->setObjectName(QStringLiteral("fraNewPackets"));
    auto* packetLayout = new QVBoxLayout(packets);
    packetLayout->addWidget(autoOpen_);
    packetLayout->addWidget(deleteOnOpen_);

    useFilters_ = new QCheckBox(QStringLiteral("Poista viestit, joiden..."));
    useFilters_->setObjectName(QStringLiteral("chkSkip"));
    rules_ = new QListWidget;
    rules_->setObjectName(QStringLiteral("lstSkip"));
    newRule_ = button(QStringLiteral("Uusi..."), "cmdNewFilter");
    editRule_ = button(QStringLiteral("Muokkaa..."), "cmdEditFilter");
    deleteRule_ = button(QStringLiteral("Poista"), "cmdDeleteFilter");
    auto* sentNote = new QLabel(QStringLiteral(
        "Merkityt säännöt lähtevät vastauspaketissa myös OMEN-BBS:lle, joka jättää niiden "
        "viestit pois seuraavista paketeista. Muut säännöt toimivat vain paketteja avattaessa."));
    sentNote->setObjectName(QStringLiteral("lblSkipSent"));
    sentNote->setWordWrap(true);
    auto* junk = new QGroupBox(QStringLiteral("Roskapostin käsittely"));
    junk->setObjectName(QStringLiteral("fraJunk"));
    auto* junkGrid = new QGridLayout(junk);
    junkGrid->addWidget(useFilters_, 0, 0, 1, 2);
    junkGrid->addWidget(rules_, 1, 0, 4, 1);
    junkGrid->addWidget(newRule_, 1, 1);
    junkGrid->addWidget(editRule_, 2, 1);
    junkGrid->addWidget(deleteRule_, 3, 1);
    junkGrid->addWidget(sentNote, 5, 0, 1, 2);
    junkGrid->setRowStretch(4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(packets);
    layout->addWidget(junk, 1);

    connect(autoOpen_, &QCheckBox::toggled, this, &SettingsNewMailPage::autoOpenChanged);
    connect(useFilters_, &QCheckBox::toggled, this, &SettingsNewMailPage::filtersSwitched);
    connect(newRule_, &QPushButton::clicked, this, &SettingsNewMailPage::newFilter);
    connect(editRule_, &QPushButton::clicked, this, &SettingsNewMailPage::editFilter);
    connect(rules_, &QListWidget::itemDoubleClicked, this, &SettingsNewMailPage::editFilter);
    connect(deleteRule_, &QPushButton::clicked, this, &SettingsNewMailPage::deleteFilter);
}

void SettingsNewMailPage::load(const session::SettingsValues& values) {
    autoOpen_->setChecked(values.autoOpen);
    autoOpenChanged();
    deleteOnOpen_->setChecked(values.deleteOnOpen);

    useFilters_->setChecked(values.useFilters);
    rules_->clear();
    rules_->addItems(values.filters);
    markSentRules();
    filtersSwitched();
}

void SettingsNewMailPage::collect(session::SettingsValues& values) const {
    values.autoOpen = autoOpen_->isChecked();
    values.deleteOnOpen = deleteOnOpen_->isChecked();
    values.useFilters = useFilters_->isChecked();
    values.filters.clear();
    for (int row = 0; row < rules_->count(); ++row)
        values.filters += rules_->item(row)->text();
}

void SettingsNewMailPage::autoOpenChanged() {
    // Packets opened automatically are deleted, or they would be opened again at every start.
    if (autoOpen_->isChecked()) {
        deleteOnOpen_->setChecked(true);
        deleteOnOpen_->setEnabled(false);
    } else {
        deleteOnOpen_->setEnabled(true);
    }
}

void SettingsNewMailPage::filtersSwitched() {
    const bool on = useFilters_->isChecked();
    settingscontrols::switchControl(rules_, on);
    newRule_->setEnabled(on);
    enableRuleButtons();
}

void SettingsNewMailPage::enableRuleButtons() {
    const bool editable = useFilters_->isChecked() && rules_->count() > 0;
    editRule_->setEnabled(editable);
    deleteRule_->setEnabled(editable);
}

void SettingsNewMailPage::newFilter() {
    frmSkip dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString rule = importer::buildRuleText(dialog.values());
    if (rule.isEmpty())
        return;
    rules_->addItem(rule);
    markSentRules();
    enableRuleButtons();
}

void SettingsNewMailPage::editFilter() {
    QListWidgetItem* item = rules_->currentItem();
    if (!item || !rules_->isEnabled())
        return;
    frmSkip dialog(this);
    dialog.setValues(importer::parseRuleText(item->text()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // An emptied rule stays listed; it tests nothing when packets are filtered.
    item->setText(importer::buildRuleText(dialog.values()));
    markSentRules();
    enableRuleButtons();
}

void SettingsNewMailPage::deleteFilter() {
    const int row = rules_->currentRow();
    if (row < 0)
        return;
    delete rules_->takeItem(row);
    markSentRules();
    enableRuleButtons();
}

void SettingsNewMailPage::markSentRules() {
    QStringList stored;
    for (int row = 0; row < rules_->count(); ++row)
        stored.append(importer::toStoredForm(rules_->item(row)->text()));
    const QList<bool> sent = reply::OmenReplyLists::sentRules(stored);
    for (int row = 0; row < rules_->count(); ++row) {
        QListWidgetItem* item = rules_->item(row);
        item->setIcon(sent[row] ? appIcon(AppIcon::SaveReply) : QIcon());
        item->setToolTip(sent[row] ? QStringLiteral("Lähtee myös OMEN-BBS:lle")
                                   : QStringLiteral("Toimii vain paketteja avattaessa"));
        item->setData(Qt::UserRole, sent[row]);
    }
}

} // namespace rilo::ui
