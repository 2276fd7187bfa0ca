#pragma once

class QCoreApplication;

namespace rilo::store {

// Installs Qt's own Finnish translations (the qt6-translations-l10n package) into app, so that
// the standard dialogs and Qt's messages ("Peruuta", "Kyllä", file errors) are Finnish whatever
// the user's locale. Returns false when the translations are not installed; the texts then stay
// in English and nothing else changes. The cancel button says "Peruuta", as in rilo's own
// dialogs, and the file dialog names file types in Finnish too.
bool installQtTranslations(QCoreApplication& app);

} // namespace rilo::store
