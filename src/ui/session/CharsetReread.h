#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace rilo::session {
class OpenSession;
}

namespace rilo::store {
class Dialogs;
class SettingsStore;
} // namespace rilo::store

namespace rilo::ui {

// The name of a QWK system's character set as the choices show it: "IBM", "ISO Latin-1",
// "UTF-8".
QString qwkCharsetName(int charset);

// A QWK session's character set was changed (in its properties or in the settings): asks
// whether the session is read again from its packet in that set, or, when the packet is no
// longer at hand, says that the set applies from the system's next packet and to its replies.
// True when the user wants the session read again.
bool askCharsetReread(store::Dialogs& dialogs, const QString& bbsName,
                      const std::optional<QString>& packet, int charset);

// The settings were stored: an open QWK session takes its mail system's character set when it
// changed there, so that its replies go out in it, and the user is asked about reading it
// again. The packet and the set to read it in, when the user wants that.
std::optional<std::pair<QString, int>> followSystemCharset(session::OpenSession& session,
                                                           store::SettingsStore& settings,
                                                           store::Dialogs& dialogs);

} // namespace rilo::ui
