#include "compose/FormatCodeExpander.h"

#include "store/SessionCodes.h"
#include "store/SettingsCatalog.h"

#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>

#include <cmath>
#include <utility>

namespace rilo::compose {

namespace settings = store::settings;

namespace {

const QLocale& finnish() {
    static const QLocale locale(QLocale::Finnish, QLocale::Finland);
    return locale;
}

QString oneLiner(const QString& recipient) {
    // An e-mail recipient reads English; everybody else Finnish.
    if (recipient.contains(u'@'))
        return QStringLiteral("FINNISH 32-bit QWK/OMEN Offline Mail Reader for Win95");
    return QStringLiteral("32-bittinen suomenkielinen QWK/OMEN-etälukija");
}

// Leaves out every template line that holds nothing but the signature code, with its line
// break, so that a template with a place for the signature adds no empty line for a user who
// has none.
QString withoutSignatureLines(const QString& templateText) {
    const QString lineBreak = QStringLiteral("@CR@");
    QStringList lines = templateText.split(lineBreak);
    if (lines.size() < 2)
        return templateText;
    lines.removeAll(QStringLiteral("@SIG@"));
    return lines.join(lineBreak);
}

QString formatName(int format) {
    if (format == store::packetformat::Qwk)
        return QStringLiteral("qwk");
    if (format == store::packetformat::Omen)
        return QStringLiteral("omen");
    return {};
}

} // namespace

QString applicationTitle() {
    return QStringLiteral("rilo");
}

QString applicationVersion() {
    // Each part as a plain number: "01.2" would read 1.2.0.
    const QStringList parts = QStringLiteral(RILO_VERSION).split(u'.');
    QStringList numbers;
    for (int i = 0; i < 3; ++i)
        numbers.append(QString::number(i < parts.size() ? parts.at(i).toInt() : 0));
    return numbers.join(u'.');
}

FormatCodeExpander::FormatCodeExpander(const store::SettingsStore& settings,
                                       const store::Clock& clock, RandomFraction random)
    : settings_(settings)
    , clock_(clock)
    , random_(std::move(random)) {
    if (!random_)
        random_ = [] { return QRandomGenerator::global()->generateDouble(); };
}

QString FormatCodeExpander::drawTagline() const {
    bool numeric = false;
    const double stored = settings_.get(settings::Tags).trimmed().toDouble(&numeric);
    const long count = numeric ? std::lround(stored) : settings_.getInt(settings::Tags);
    if (count <= 0)
        return {};
    long drawn = static_cast<long>(random_() * static_cast<double>(count)) + 1;
    drawn = std::clamp(drawn, 1L, count);
    return settings_.get(settings::section::Personal,
                         settings::TagList.itemPrefix + QString::number(drawn - 1), QString());
}

QString FormatCodeExpander::ExpandFormatCodes(const QString& templateText, const QString& body,
                                              const QString& recipient,
                                              const store::SessionRecord& session) const {
    // QString::replace scans left to right and resumes behind each inserted value, so a value is
    // never searched for its own code; later codes do see it.
    const QString signature = settings_.get(settings::Sig);
    QString text = signature.isEmpty() ? withoutSignatureLines(templateText) : templateText;
    const auto put = [&text](const QString& code, const QString& value) {
        text.replace(code, value);
    };
    // The tagline is drawn even when the template has no place for it.
    put(QStringLiteral("@TAG@"), drawTagline());
    put(QStringLiteral("@SIG@"), signature);
    put(QStringLiteral("@EMAIL@"), settings_.get(settings::Email));
    put(QStringLiteral("@URL@"), settings_.get(settings::Url));
    put(QStringLiteral("@APP@"), applicationTitle());
    put(QStringLiteral("@VER@"), applicationVersion());
    put(QStringLiteral("@BBS@"), session.bbsName);
    put(QStringLiteral("@SYSOP@"), session.sysop);
    put(QStringLiteral("@ONELINER@"), oneLiner(recipient));
    put(QStringLiteral("@FORMAT@"), formatName(session.format));
    // Codes of the message being answered that this program fills with nothing.
    for (const char16_t* removed : {u"@AREA@", u"@FROM@", u"@FFROM@", u"@LFROM@"})
        put(QString::fromUtf16(removed), QString());
    put(QStringLiteral("@TO@"), recipient);
    for (const char16_t* removed : {u"@FTO@", u"@LTO@", u"@MSGNUM@", u"@SUBJ@", u"@DATE@"})
        put(QString::fromUtf16(removed), QString());
    put(QStringLiteral("@D@"), QString::number(clock_.now().date().day()));
    // The weekday's own name ("tiistai"), not the form used inside a date ("tiistaina").
    put(QStringLiteral("@DD@"),
        finnish().standaloneDayName(clock_.now().date().dayOfWeek(), QLocale::LongFormat));
    put(QStringLiteral("@DM@"), QString::number(clock_.now().date().month()));
    put(QStringLiteral("@DY@"), QString::number(clock_.now().date().year()));
    // The Finnish long time without a zone: stored times are wall-clock times.
    put(QStringLiteral("@T@"), finnish().toString(clock_.now().time(), QStringLiteral("H.mm.ss")));
    put(QStringLiteral("@CR@"), QStringLiteral("\r\n"));
    put(QStringLiteral("@BODY@"), body);
    return text;
}

} // namespace rilo::compose
