#pragma once

#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"

namespace rilo::importer {

// "BBS\" + name, "HeadersDat": the QWK system's last packet carried HEADERS.DAT, so it reads one
// in replies, and with it texts in UTF-8.
inline const store::settings::bbs::Key kHeadersDatKey{QStringLiteral("HeadersDat"),
                                                      QStringLiteral("False")};

// Records the mail system of a freshly imported session in the settings store: adds it to the
// known systems when it is new and writes its parameters section. The area list is written for
// a QWK system when it is first met and for an OMEN system after every packet. qwke: the QWK
// packet came from a system that reads long header lines (remembered for its replies);
// headersDat: it carried HEADERS.DAT, so the system reads UTF-8 replies.
void registerMailSystem(store::SettingsStore& settings, store::SessionDatabase& session,
                        bool qwke = false, bool headersDat = false);

// Writes the session's areas (number;name;status) and their count into the system's section.
void saveAreaList(store::SettingsStore& settings, store::SessionDatabase& session);

} // namespace rilo::importer
