#include "EmptySession.h"

#include "store/OwnedFiles.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "store/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace rilo::importer {
namespace {

namespace bbs = store::settings::bbs;

// Area numbers are 16-bit on the mail systems, so no area list is longer; a larger stored count
// is damage and must not keep the loop running.
constexpr int kMaxAreas = 65536;

EmptySessionResult failure(const QString& message) {
    EmptySessionResult result;
    result.error = message;
    return result;
}

// Replaces target by source in one step, so an older session of the name is never lost half-way.
bool replaceFile(const QString& source, const QString& target) {
    return std::rename(QFile::encodeName(source).constData(),
                       QFile::encodeName(target).constData()) == 0;
}

// The time shown as a short date and a short time: seconds are not kept.
QDateTime toTheMinute(const QDateTime& time) {
    return QDateTime(time.date(), QTime(time.time().hour(), time.time().minute()), time.timeSpec());
}

// One stored area: number ";" name ";" status bits. A name holding ";" keeps it, since the number
// comes first and the status last.
std::optional<store::AreaRecord> parseArea(const QString& text) {
    const QStringList parts = store::splitList(text);
    if (parts.size() < 3)
        return std::nullopt;
    store::AreaRecord area;
    if (!store::SettingsStore::leadingNumber(parts.first(), &area.nbr) ||
        !store::SettingsStore::leadingNumber(parts.last(), &area.status))
        return std::nullopt;
    area.name = parts.mid(1, parts.size() - 2).join(u';');
    return area;
}

} // namespace

EmptySession::EmptySession(const store::AppFolders& folders, const store::SettingsStore& settings,
                           store::Dialogs& dialogs, const store::Clock& clock)
    : folders_(folders)
    , settings_(settings)
    , dialogs_(dialogs)
    , clock_(clock) {}

QString EmptySession::sessionsFolder() const {
    const QString folder = settings_.get(store::settings::Sessions);
    return folder.isEmpty() ? folders_.firstStartSessionsFolder()
                            : store::AppFolders::withTrailingSlash(folder);
}

QString EmptySession::fileName(const QString& bbsName) {
    QString name = bbsName;
    name.replace(u'/', u'-');
    name.remove(QChar(u'\0'));
    return QStringLiteral("Tyhjä istunto - ") + name + QStringLiteral(".dks");
}

std::optional<QString> EmptySession::choosePath(const QString& proposed) {
    store::Dialogs::FileRequest request;
    request.title = QStringLiteral("Valitse istunnon nimi");
    request.filter = QStringLiteral("Istunnot (*.dks)");
    request.proposed = proposed;
    request.folder = sessionsFolder();
    request.confirmOverwrite = true;
    return dialogs_.saveFileName(request);
}

EmptySessionResult EmptySession::create(const QString& bbsName) {
    const QString folder = sessionsFolder();
    if (!QDir().mkpath(folder))
        return failure(QStringLiteral("Istuntokansiota %1 ei voitu luoda.").arg(folder));

    QString path = folder + fileName(bbsName);
    if (QFileInfo::exists(path)) {
        const std::optional<QString> chosen = choosePath(path);
        if (!chosen)
            return {};
        path = *chosen;
    }
    if (QFileInfo(path).isDir())
        return failure(QStringLiteral("Istuntoa ei voitu tallentaa nimellä %1: samanniminen "
                                      "kansio on jo olemassa.")
                           .arg(path));

    // The temporary file lies beside the final one, so the rename never crosses file systems,
    // and has a name of its own, so a second program creating a session meanwhile cannot meet it.
    const QString tempPath =
        QFileInfo(path).absolutePath() + u'/' +
        store::uniqueOwnedName(QStringLiteral(".rilo-istunto-"), QStringLiteral(".tmp"));

    auto setting = [&](const bbs::Key& key) { return store::settings::bbsSetting(bbsName, key); };
    store::SessionRecord record;
    record.created = toTheMinute(clock_.now());
    record.modified = record.created;
    record.msgNbr = 0;
    record.chains = 1;
    record.lastRead = 0;
    record.bbsName = bbsName;
    record.bbsId = settings_.get(setting(bbs::BBSid));
    record.user = settings_.get(setting(bbs::User));
    record.format = settings_.getInt(setting(bbs::Format));
    record.charset = settings_.getInt(setting(bbs::Charset));
    record.pcboard = settings_.getFlag(setting(bbs::PCBoard));
    record.archiver = settings_.getInt(setting(bbs::Archiver));
    record.selectArea = settings_.getInt(setting(bbs::SelectArea));
    record.sysop = settings_.get(setting(bbs::Sysop));

    const store::ListSetting areaList = store::settings::bbsAreaList(bbsName);
    const int areaCount =
        std::min(settings_.getInt(areaList.section, areaList.countKey, 0), kMaxAreas);
    QStringList damaged;

    try {
        store::SessionDatabase::create(tempPath);
        store::SessionDatabase db(tempPath);
        store::Transaction transaction(db.database());
        db.saveSession(record);
        for (int c = 0; c < areaCount; ++c) {
            const QString key = areaList.itemPrefix + QString::number(c);
            const std::optional<store::AreaRecord> area =
                parseArea(settings_.get(areaList.section, key, QString()));
            if (area)
                db.addArea(*area);
            else
                damaged += key;
        }
        transaction.commit();
    } catch (const store::DatabaseError& error) {
        QFile::remove(tempPath);
        EmptySessionResult result =
            failure(QStringLiteral("Istuntotiedostoa %1 ei voitu kirjoittaa: %2.")
                        .arg(error.path(), error.reason()));
        result.details = error.engineText();
        return result;
    }

    if (!replaceFile(tempPath, path)) {
        QFile::remove(tempPath);
        return failure(QStringLiteral("Istuntoa ei voitu tallentaa nimellä %1.").arg(path));
    }
    if (!damaged.isEmpty()) {
        const qsizetype count = damaged.size();
        if (count > 10)
            damaged = damaged.mid(0, 10) << QStringLiteral("...");
        dialogs_.message(
            QStringLiteral("Postijärjestelmän %1 alueluettelosta jätettiin pois %2 "
                           "riviä, joita ei voitu lukea: %3.")
                .arg(bbsName, QString::number(count), damaged.join(QStringLiteral(", "))),
            store::Dialogs::Icon::Exclamation);
    }
    EmptySessionResult result;
    result.sessionPath = path;
    return result;
}

EmptySessionResult newEmptySession(const store::AppFolders& folders,
                                   const store::SettingsStore& settings, store::Dialogs& dialogs,
                                   const store::Clock& clock, const QString& bbsName) {
    return EmptySession(folders, settings, dialogs, clock).create(bbsName);
}

} // namespace rilo::importer
