#include "MailSystemRegistry.h"

#include "store/SettingsCatalog.h"

namespace rilo::importer {

namespace settings = store::settings;

void saveAreaList(store::SettingsStore& settings, store::SessionDatabase& session) {
    const store::SessionRecord record = session.session();
    QStringList entries;
    for (const store::AreaRecord& area : session.areas()) {
        entries.append(QString::number(area.nbr) + u';' + area.name + u';' +
                       QString::number(area.status));
    }
    settings.saveList(settings::bbsAreaList(record.bbsName), entries);
}

void registerMailSystem(store::SettingsStore& settings, store::SessionDatabase& session, bool qwke,
                        bool headersDat) {
    const store::SessionRecord record = session.session();
    const QStringList known = settings.readList(settings::BbsList);
    if (!known.contains(record.bbsName)) {
        settings.saveList(settings::BbsList, known + QStringList{record.bbsName});
        if (record.format == store::packetformat::Qwk)
            saveAreaList(settings, session);
    }

    const QString name = record.bbsName;
    auto save = [&](const settings::bbs::Key& key, const QString& value) {
        settings.save(settings::bbsSetting(name, key), value);
    };
    save(settings::bbs::BBSid, record.bbsId);
    save(settings::bbs::Sysop, record.sysop);
    save(settings::bbs::Phone, QStringLiteral(" "));
    save(settings::bbs::City, QStringLiteral(" "));
    save(settings::bbs::User, record.user);
    save(settings::bbs::Password, QStringLiteral(" "));
    save(settings::bbs::SelectArea, QString::number(record.selectArea));
    save(settings::bbs::Charset, QString::number(record.charset));
    save(settings::bbs::Archiver, QString::number(record.archiver));
    save(settings::bbs::PCBoard, record.pcboard ? QStringLiteral("True") : QStringLiteral("False"));
    save(settings::bbs::Format, QString::number(record.format));
    if (record.format == store::packetformat::Qwk) {
        save(settings::bbs::Qwke, qwke ? QStringLiteral("True") : QStringLiteral("False"));
        save(kHeadersDatKey, headersDat ? QStringLiteral("True") : QStringLiteral("False"));
    }
    if (record.format == store::packetformat::Omen)
        saveAreaList(settings, session);
}

} // namespace rilo::importer
