#pragma once

#include <QWidget>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace rilo::session {
struct SettingsValues;
}

namespace rilo::ui {

// Page "Uusi posti" of the settings dialog: what happens to new packets, and the junk-mail rules
// (the list shows them in their Finnish form; the rule dialog frmSkip edits one). Rules that also
// go to an OMEN mail system carry a mark (an icon, a tool tip, and true as Qt::UserRole data).
class SettingsNewMailPage : public QWidget {
    Q_OBJECT

public:
    explicit SettingsNewMailPage(QWidget* parent = nullptr);

    void load(const session::SettingsValues& values);
    void collect(session::SettingsValues& values) const;

private:
    void autoOpenChanged();
    void filtersSwitched();
    void newFilter();
    void editFilter();
    void deleteFilter();
    void enableRuleButtons();
    void markSentRules();

    QCheckBox* autoOpen_ = nullptr;
    QCheckBox* deleteOnOpen_ = nullptr;
    QCheckBox* useFilters_ = nullptr;
    QListWidget* rules_ = nullptr;
    QPushButton* newRule_ = nullptr;
    QPushButton* editRule_ = nullptr;
    QPushButton* deleteRule_ = nullptr;
};

} // namespace rilo::ui
