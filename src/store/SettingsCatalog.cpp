#include "SettingsCatalog.h"

namespace rilo::store::settings {

QString windowPrefix(Window window) {
    switch (window) {
    case Window::Main:
        return QStringLiteral("Main");
    case Window::Editor:
        return QStringLiteral("Editor");
    case Window::Viewer:
        return QStringLiteral("Viewer");
    case Window::Contacts:
        return QStringLiteral("Contacts");
    }
    return {};
}

Setting placement(Window window, Placement key) {
    const QString prefix = windowPrefix(window);
    switch (key) {
    case Placement::Left:
        return {section::CustomSettings, prefix + QStringLiteral("Left"), QStringLiteral("1000")};
    case Placement::Top:
        return {section::CustomSettings, prefix + QStringLiteral("Top"), QStringLiteral("1000")};
    case Placement::Width:
        return {section::CustomSettings, prefix + QStringLiteral("Width"), QStringLiteral("6500")};
    case Placement::Height:
        return {section::CustomSettings, prefix + QStringLiteral("Height"), QStringLiteral("6500")};
    case Placement::WindowState:
        return {section::CustomSettings, prefix + QStringLiteral("WindowState"),
                window == Window::Main ? QStringLiteral("2") : QStringLiteral("0")};
    case Placement::ToolbarVisible:
        return {section::CustomSettings, prefix + QStringLiteral("ToolbarVisible"),
                QStringLiteral("True")};
    case Placement::StatusbarVisible:
        return {section::CustomSettings, prefix + QStringLiteral("StatusbarVisible"),
                QStringLiteral("True")};
    }
    return {};
}

QString bbsSection(const QString& bbsName) {
    return section::Bbs + u'\\' + bbsName;
}

Setting bbsSetting(const QString& bbsName, const bbs::Key& key) {
    return {bbsSection(bbsName), key.key, key.fallback};
}

ListSetting bbsAreaList(const QString& bbsName) {
    return {bbsSection(bbsName), QStringLiteral("AreaCount"), QStringLiteral("Area")};
}

} // namespace rilo::store::settings
