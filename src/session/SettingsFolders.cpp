#include "SettingsFolders.h"

#include "store/Dialogs.h"

#include <QDir>

namespace rilo::session {

namespace {

// "~" and "~/..." name the home folder; the store keeps the full path.
QString expandHome(const QString& folder) {
    if (folder == QLatin1String("~"))
        return QDir::homePath();
    if (folder.startsWith(QLatin1String("~/")))
        return QDir::homePath() + folder.mid(1);
    return folder;
}

} // namespace

QString missingFolderQuestion(const QString& folder) {
    return QStringLiteral("Kansiota '") + folder +
           QStringLiteral("' ei löydy. Haluatko luoda kansion?");
}

std::optional<QString> prepareTransferFolder(const QString& boxText, store::Dialogs& dialogs) {
    if (boxText.trimmed().isEmpty())
        return QString();

    QString folder = expandHome(boxText);
    // The root folder keeps its only "/".
    if (folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
        folder.chop(1);

    if (!QDir(folder).exists()) {
        const auto answer = dialogs.ask(missingFolderQuestion(QDir::toNativeSeparators(folder)),
                                        store::Dialogs::Icon::Question, false);
        if (answer != store::Dialogs::Answer::Yes)
            return std::nullopt;
        if (!QDir().mkpath(folder)) {
            dialogs.message(QStringLiteral("Kansiota '") + QDir::toNativeSeparators(folder) +
                                QStringLiteral("' ei voitu luoda."),
                            store::Dialogs::Icon::Stop);
            return std::nullopt;
        }
    }
    return folder == QLatin1String("/") ? folder : folder + QLatin1Char('/');
}

} // namespace rilo::session
