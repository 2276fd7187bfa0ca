#pragma once

#include <QDialog>

class QListWidget;

namespace rilo::store {
class SettingsStore;
}

namespace rilo::ui {

// Picks one of the known mail systems for an empty session. The list is sorted in Finnish order.
// OK (or a double click) accepts only when a system is selected; "Peruuta" rejects.
class frmSession : public QDialog {
    Q_OBJECT

public:
    explicit frmSession(const store::SettingsStore& settings, QWidget* parent = nullptr);

    // The chosen system; empty when none is selected.
    QString selectedSystem() const;

private:
    void acceptSelection();

    QListWidget* list_ = nullptr;
};

} // namespace rilo::ui
