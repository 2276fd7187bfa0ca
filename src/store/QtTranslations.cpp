#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <array>
#include <cstring>

namespace rilo::store {

namespace {

// Qt's Finnish catalogue calls the cancel button "Peru"; rilo's own dialogs say "Peruuta", and
// the standard dialogs follow them. Installed after the catalogue, so it is asked first.
class WordingTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        struct Wording {
            const char* context;
            const char* source;
            const char16_t* text;
        };
        static constexpr std::array<Wording, 2> kWordings{{
            {"QPlatformTheme", "Cancel", u"Peruuta"},
            {"QGnomeTheme", "&Cancel", u"&Peruuta"},
        }};
        for (const Wording& wording : kWordings) {
            if (context && sourceText && std::strcmp(context, wording.context) == 0 &&
                std::strcmp(sourceText, wording.source) == 0)
                return QString::fromUtf16(wording.text);
        }
        return {};
    }

    bool isEmpty() const override { return false; }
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
           QCoreApplication::installTranslator(new WordingTranslator(&app));
}

} // namespace rilo::store
