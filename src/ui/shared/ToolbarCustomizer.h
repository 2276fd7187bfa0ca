#pragma once

#include "ToolbarButton.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolBar;

namespace rilo::store {
class SettingsStore;
}

namespace rilo::ui {

// The customise dialog of a toolbar: the buttons left out on the left, the toolbar's buttons in
// their order on the right, with add, remove, up, down and reset to the window's own arrangement.
// A separator can be added any number of times.
class ToolbarCustomizer : public QDialog {
    Q_OBJECT

public:
    // current and defaults are arrangements as ToolbarLayout keeps them ("|" for a separator).
    ToolbarCustomizer(const QList<ToolbarButton>& all, const QStringList& current,
                      const QStringList& defaults, QWidget* parent = nullptr);

    // The arrangement as the dialog shows it now.
    QStringList keys() const;

    // Runs the dialog over the toolbar. When the user accepts, the toolbar gets the chosen
    // arrangement and it is saved under name; returns whether that happened.
    static bool customize(QToolBar* toolbar, const QList<ToolbarButton>& all,
                          const QStringList& defaults, store::SettingsStore& settings,
                          const QString& name, QWidget* parent);

private:
    void fill(const QStringList& current);
    QListWidgetItem* makeItem(const QString& key) const;
    void addSelected();
    void removeSelected();
    void moveSelected(int step);
    void reset();
    void updateButtons();

    QList<ToolbarButton> all_;
    QStringList defaults_;
    QListWidget* available_ = nullptr;
    QListWidget* current_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
};

} // namespace rilo::ui
