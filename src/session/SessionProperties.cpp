#include "SessionProperties.h"

#include "store/PacketSource.h"
#include "store/QwkCharset.h"
#include "store/SessionCodes.h"
#include "store/SettingsCatalog.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace rilo::session {
namespace {

using namespace Qt::StringLiterals;

const QLocale& finnish() {
    static const QLocale locale(QLocale::Finnish, QLocale::Finland);
    return locale;
}

} // namespace

SessionProperties::SessionProperties(OpenSession& session, store::SettingsStore& settings)
    : session_(session)
    , settings_(settings) {}

QString SessionProperties::sizeText(qint64 bytes) {
    const auto kilobytes = static_cast<qint64>(std::llround(double(bytes) / 1024.0));
    return finnish().toString(kilobytes) + u" kt ("_s + finnish().toString(bytes) + u" tavua)"_s;
}

QString SessionProperties::dateTimeText(const QDateTime& value) {
    if (!value.isValid())
        return {};
    return finnish().toString(value.date(), QLocale::LongFormat) + u' ' +
           finnish().toString(value.time(), QLocale::ShortFormat);
}

int SessionProperties::count(const QString& condition, const QString& text) {
    store::Statement s = session_.database().database().prepare(
        uR"(SELECT count(*) FROM "Messages" WHERE %1)"_s.arg(condition));
    if (!text.isNull())
        s.bind(1, text);
    return s.next() ? s.columnInt(0) : 0;
}

SessionProperties::Facts SessionProperties::load() {
    Facts facts;
    const QFileInfo file(session_.path());
    facts.location = file.absolutePath();
    if (!facts.location.endsWith(u'/'))
        facts.location += u'/';
    facts.name = file.fileName();
    facts.name.chop(4);
    facts.size = sizeText(file.size());

    facts.record = session_.record();
    const QString incoming = u"\"Folder\" = %1"_s.arg(store::folder::Incoming);
    facts.incoming = count(incoming);
    // A user name that is not set still counts the messages with an empty recipient, as the
    // bound empty text compares.
    facts.personal = count(incoming + uR"( AND "To" = ? COLLATE FINNISH)"_s,
                           facts.record.user.isNull() ? u""_s : facts.record.user);
    facts.created = dateTimeText(facts.record.created);
    facts.modified = dateTimeText(facts.record.modified);

    facts.areas = session_.areas();
    for (const store::AreaRecord& area : std::as_const(facts.areas)) {
        if (area.status & store::areastatus::Selected)
            ++facts.selectedAreas;
        if (area.status & store::areastatus::Writable)
            facts.emailAreas.append(area.name);
    }
    facts.emailArea = settings_.get(
        store::settings::bbsSetting(facts.record.bbsName, store::settings::bbs::EmailArea));
    facts.packet = store::PacketSource::atHand(session_.database().database());
    return facts;
}

bool SessionProperties::followSystemCharset() {
    store::SessionDatabase& db = session_.database();
    store::SessionRecord record = db.session();
    if (record.format != store::packetformat::Qwk)
        return false;
    const store::Setting key =
        store::settings::bbsSetting(record.bbsName, store::settings::bbs::Charset);
    if (settings_.get(key.section, key.key, QString()).isEmpty())
        return false;
    const int charset = store::qwkcharset::normalized(settings_.getInt(key));
    if (charset == record.charset)
        return false;
    record.charset = charset;
    db.saveSession(record);
    return true;
}

void SessionProperties::save(const Changes& changes) {
    store::SessionDatabase& db = session_.database();
    store::SessionRecord record = db.session();
    record.format = changes.format;
    record.charset = changes.charset;
    db.saveSession(record);

    settings_.save(store::settings::bbsSetting(record.bbsName, store::settings::bbs::EmailArea),
                   changes.emailArea);
    if (record.format == store::packetformat::Qwk)
        settings_.save(store::settings::bbsSetting(record.bbsName, store::settings::bbs::Charset),
                       record.charset);

    if (record.format == store::packetformat::Qwk)
        return;
    store::Transaction transaction(db.database());
    const QList<store::AreaRecord> areas = db.areas();
    for (qsizetype n = 0; n < areas.size(); ++n) {
        store::AreaRecord area = areas[n];
        area.status &= ~store::areastatus::Selected;
        if (n < changes.selected.size() && changes.selected[n])
            area.status |= store::areastatus::Selected;
        db.updateArea(area);
    }
    transaction.commit();
}

} // namespace rilo::session
