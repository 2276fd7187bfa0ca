#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace rilo::store {

namespace {

// Mends two gaps of Qt's Finnish catalogue; installed after it, so it is asked first. The cancel
// button is "Peru" there, while rilo's own dialogs say "Peruuta"; and the file type names of the
// file dialog ("Folder", "%1 File") moved to a context the catalogue has no entries for yet, so
// they are looked up under their older context.
class WordingTranslator : public QTranslator {
public:
    WordingTranslator(const QTranslator& catalogue, QObject* parent)
        : QTranslator(parent)
        , catalogue_(catalogue) {}

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        if (!context || !sourceText)
            return {};
        if (std::strcmp(context, "QAbstractFileIconProvider") == 0)
            return catalogue_.translate("QFileDialog", sourceText, disambiguation, n);
        if (std::strcmp(context, "QPlatformTheme") == 0 && std::strcmp(sourceText, "Cancel") == 0)
            return QStringLiteral("Peruuta");
        if (std::strcmp(context, "QGnomeTheme") == 0 && std::strcmp(sourceText, "&Cancel") == 0)
            return QStringLiteral("&Peruuta");
        return {};
    }

    bool isEmpty() const override { return false; }

private:
    const QTranslator& catalogue_;
};

} // namespace

bool installQtTranslations(QCoreApplication& app) {
    // The user interface is Finnish, so Qt's texts follow it rather than the system locale.
    auto* catalogue = new QTranslator(&app);
    if (!catalogue->load(QLocale(QLocale::Finnish, QLocale::Finland), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete catalogue;
        return false;
    }
    return QCoreApplication::installTranslator(catalogue) &&
           QCoreApplication::installTranslator(new WordingTranslator(*catalogue, &app));
}

} // namespace rilo::store
