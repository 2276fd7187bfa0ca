#pragma once

#include "store/SettingsStore.h"

#include <QFileInfo>

namespace rilo::importer {

// Remembers the packets opened, by name, size and modification time, so that the welcome window
// can tell a packet already read from a new one of the same name. The newest 50 are kept.
class OpenedPackets {
public:
    static void remember(store::SettingsStore& settings, const QFileInfo& packet);
    static bool contains(const store::SettingsStore& settings, const QFileInfo& packet);

private:
    static QString key(const QFileInfo& packet);
};

} // namespace rilo::importer
