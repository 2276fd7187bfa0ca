#include "FtpAccount.h"

#include "TransferSettings.h"
#include "reply/ReplyPacketBuilder.h"
#include "store/SessionRecords.h"
#include "store/SettingsCatalog.h"

namespace rilo::transfer {

namespace settings = store::settings;
namespace ftp = store::settings::ftp;

namespace {

store::SessionRecord systemRecord(const store::SettingsStore& store, const QString& bbsName) {
    store::SessionRecord record;
    record.bbsName = bbsName;
    record.bbsId = store.get(settings::bbsSetting(bbsName, settings::bbs::BBSid));
    record.format = store.getInt(settings::bbsSetting(bbsName, settings::bbs::Format));
    record.archiver = store.getInt(settings::bbsSetting(bbsName, settings::bbs::Archiver));
    return record;
}

} // namespace

QString FtpAccount::defaultPacketName(const store::SettingsStore& settings,
                                      const QString& bbsName) {
    const store::SessionRecord record = systemRecord(settings, bbsName);
    if (record.bbsId.isEmpty())
        return QString();
    if (record.format == store::packetformat::Omen) {
        // OMEN systems name the packet after the archive it is packed with.
        const QString reply = reply::ReplyPacketBuilder::archiveName(record);
        return record.bbsId + reply.mid(reply.lastIndexOf(u'.'));
    }
    return record.bbsId + QStringLiteral(".qwk");
}

QString FtpAccount::defaultReplyName(const store::SettingsStore& settings, const QString& bbsName) {
    const store::SessionRecord record = systemRecord(settings, bbsName);
    return record.bbsId.isEmpty() ? QString() : reply::ReplyPacketBuilder::archiveName(record);
}

FtpAccount FtpAccount::load(const store::SettingsStore& settings, const QString& bbsName) {
    const QString section = settings::bbsSection(bbsName);
    auto get = [&](const ftp::Key& key, const QString& fallback) {
        return settings.get(section, key.key, fallback.isNull() ? key.fallback : fallback);
    };
    FtpAccount account;
    account.bbsName = bbsName;
    account.host = get(ftp::Host, {}).trimmed();
    int port = 21;
    account.port =
        store::SettingsStore::leadingNumber(get(ftp::Port, {}), &port) && port > 0 && port < 65536
            ? port
            : 21;
    account.user = get(ftp::User, settings.get(settings::bbsSetting(bbsName, settings::bbs::User)));
    account.packetName = get(ftp::Packet, defaultPacketName(settings, bbsName)).trimmed();
    account.replyName = get(ftp::Reply, defaultReplyName(settings, bbsName)).trimmed();
    int tls = 0;
    store::SettingsStore::leadingNumber(get(ftp::Tls, {}), &tls);
    account.tls = tls == 1 ? TlsMode::Required : tls == 2 ? TlsMode::Off : TlsMode::WhenOffered;
    account.passive = store::SettingsStore::toFlag(get(ftp::Passive, {}));
    account.rememberPassword = store::SettingsStore::toFlag(get(ftp::RememberPassword, {}));
    return account;
}

void FtpAccount::save(store::SettingsStore& settings) const {
    const QString section = settings::bbsSection(bbsName);
    settings.save(section, ftp::Host.key, host.trimmed());
    settings.save(section, ftp::Port.key, QString::number(port));
    settings.save(section, ftp::User.key, user);
    settings.save(section, ftp::Packet.key, packetName.trimmed());
    settings.save(section, ftp::Reply.key, replyName.trimmed());
    settings.save(section, ftp::Tls.key, QString::number(static_cast<int>(tls)));
    settings.save(section, ftp::Passive.key, passive ? QStringLiteral("1") : QStringLiteral("0"));
    settings.save(section, ftp::RememberPassword.key,
                  rememberPassword ? QStringLiteral("1") : QStringLiteral("0"));
}

TransferOptions TransferOptions::load(const store::SettingsStore& settings) {
    TransferOptions options;
    const int timeout = settings.getInt(ftp::Timeout);
    options.timeoutSeconds = timeout > 0 ? timeout : 60;
    options.keepSentPackets = settings.getFlag(ftp::KeepSentPackets);
    return options;
}

void TransferOptions::save(store::SettingsStore& settings) const {
    settings.save(ftp::Timeout, timeoutSeconds);
    settings.save(ftp::KeepSentPackets, keepSentPackets ? 1 : 0);
}

} // namespace rilo::transfer
