#pragma once

#include "store/SettingsStore.h"

#include <QString>

namespace rilo::compose {

// The sender's initials for a tagline: the first character, then each character right after a
// blank, "-", "+", "&", "/" or "\" ("Matti-Pekka Virtanen" gives "MPV").
QString Initials(const QString& sender);

// Stores "initials> selection" as the next numbered tagline and counts it in "Tags".
// Returns the stored tagline.
QString StoreTagline(store::SettingsStore& settings, const QString& sender,
                     const QString& selection);

} // namespace rilo::compose
