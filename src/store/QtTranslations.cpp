#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace rilo::store {

bool installQtTranslations(QCoreApplication& app) {
    // The user interface is Finnish, so Qt's texts follow it rather than the system locale.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Finnish, QLocale::Finland), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace rilo::store
