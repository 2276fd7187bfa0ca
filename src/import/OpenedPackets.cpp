#include "OpenedPackets.h"

#include "store/SettingsCatalog.h"
#include "store/WindowSettings.h"

#include <QDateTime>

namespace rilo::importer {
namespace {

constexpr qsizetype kKept = 50;

} // namespace

QString OpenedPackets::key(const QFileInfo& packet) {
    return QStringLiteral("%1|%2|%3")
        .arg(packet.fileName())
        .arg(packet.size())
        .arg(packet.lastModified().toSecsSinceEpoch());
}

void OpenedPackets::remember(store::SettingsStore& settings, const QFileInfo& packet) {
    QStringList opened = settings.readList(store::settings::OpenedPackets);
    const QString entry = key(packet);
    opened.removeAll(entry);
    opened.prepend(entry);
    settings.saveList(store::settings::OpenedPackets, opened.mid(0, kKept));
}

bool OpenedPackets::contains(const store::SettingsStore& settings, const QFileInfo& packet) {
    return settings.readList(store::settings::OpenedPackets).contains(key(packet));
}

} // namespace rilo::importer
