#include "SettingToggle.h"

#include "MenuItems.h"
#include "store/SettingsCatalog.h"

#include <QAction>
#include <QFontDatabase>
#include <QMenu>
#include <QWidget>

namespace rilo::ui {

QAction* addSettingToggle(QMenu* menu, const char* name, const QString& caption,
                          store::SettingsStore& settings, const store::Setting& setting,
                          const std::function<void(bool)>& apply) {
    QAction* item = addMenuItem(menu, name, caption);
    item->setCheckable(true);
    item->setChecked(settings.getInt(setting) == 1);
    QObject::connect(item, &QAction::triggered, item, [&settings, setting, apply](bool on) {
        settings.save(setting, on ? 1 : 0);
        if (apply)
            apply(on);
    });
    if (apply)
        apply(item->isChecked());
    return item;
}

QFont bodyFont(bool fixedWidth) {
    if (fixedWidth) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setStyleHint(QFont::TypeWriter);
        return font;
    }
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    return font;
}

QAction* addFixedFontItem(QMenu* view, QWidget* body, store::SettingsStore& settings) {
    return addSettingToggle(view, "mnuViewFixedFont", QStringLiteral("Tasalevyinen &fontti"),
                            settings, store::settings::FixedWidthFont,
                            [body](bool on) { body->setFont(bodyFont(on)); });
}

} // namespace rilo::ui
