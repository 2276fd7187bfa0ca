#include "ui/shared/ToolbarButton.h"

#include <QAction>

namespace rilo::ui {

void applyTooltips(const QList<ToolbarEntry>& entries) {
    for (const ToolbarEntry& entry : entries)
        entry.action->setToolTip(entry.tooltip);
}

QList<ToolbarButton> toolbarButtonsOf(const QList<ToolbarEntry>& entries) {
    QList<ToolbarButton> buttons;
    buttons.reserve(entries.size());
    for (const ToolbarEntry& entry : entries)
        buttons.append({entry.key, entry.description, entry.action});
    return buttons;
}

} // namespace rilo::ui
