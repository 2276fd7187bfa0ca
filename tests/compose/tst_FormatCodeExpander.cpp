#include "TestEnvironment.h"

#include "compose/FormatCodeExpander.h"
#include "store/SessionCodes.h"
#include "store/SettingsCatalog.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
namespace settings = store::settings;

namespace {

// Tuesday 15 December 2026, 9.05.07.
class FixedClock : public store::Clock {
public:
    QDateTime now() const override {
        return QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7), Qt::UTC);
    }
};

store::SessionRecord qwkSession() {
    store::SessionRecord session;
    session.format = store::packetformat::Qwk;
    session.bbsName = u"Kaamos BBS"_s;
    session.sysop = u"Sysop Sakari"_s;
    return session;
}

} // namespace

class tst_FormatCodeExpander : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultFormatWithoutTaglines();
    void codes_data();
    void codes();
    void oneLinerFollowsTheRecipient_data();
    void oneLinerFollowsTheRecipient();
    void taglineDrawnFromTheCount_data();
    void taglineDrawnFromTheCount();
    void taglineHoldingItsOwnCodeIsInsertedOnce();

private:
    test::TestEnvironment env_;
    std::unique_ptr<store::SettingsStore> store_;
    FixedClock clock_;
    double fraction_ = 0.0;
    QString expand(const QString& text, const QString& body = {},
                   const QString& recipient = u"Matti"_s,
                   const store::SessionRecord& session = qwkSession()) {
        compose::FormatCodeExpander expander(*store_, clock_, [this] { return fraction_; });
        return expander.ExpandFormatCodes(text, body, recipient, session);
    }
    int counter_ = 0;
};

void tst_FormatCodeExpander::init() {
    store_ = std::make_unique<store::SettingsStore>(env_.path(u"ini%1/rilo.ini"_s.arg(++counter_)));
    fraction_ = 0.0;
}

void tst_FormatCodeExpander::cleanup() {
    store_.reset();
}

void tst_FormatCodeExpander::defaultFormatWithoutTaglines() {
    QCOMPARE(expand(store_->get(settings::Format), u"Hei kaikki!"_s),
             u"Hei kaikki!\r\n\r\n___rilo 1.0.0 [qwk]\r\n..."_s);
    store::SessionRecord omen = qwkSession();
    omen.format = store::packetformat::Omen;
    QCOMPARE(expand(u"[@FORMAT@]"_s, {}, u"x"_s, omen), u"[omen]"_s);
}

void tst_FormatCodeExpander::codes_data() {
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");

    QTest::newRow("removed codes leave nothing")
        << QString() << u"@FROM@ sana@CR@@BODY@"_s << u"teksti"_s << u" sana\r\nteksti"_s;
    QTest::newRow("every removed code")
        << QString() << u"<@AREA@@FFROM@@LFROM@@FTO@@LTO@@MSGNUM@@SUBJ@@DATE@>"_s << QString()
        << u"<>"_s;
    QTest::newRow("signature with a line break")
        << u"Matti@CR@Meikäläinen"_s << u"@BODY@@CR@@SIG@"_s << u"teksti"_s
        << u"teksti\r\nMatti\r\nMeikäläinen"_s;
    QTest::newRow("default template with a signature")
        << u"Matti"_s << settings::Format.fallback << u"teksti"_s
        << u"teksti\r\n\r\nMatti\r\n___rilo 1.0.0 [qwk]\r\n..."_s;
    QTest::newRow("no signature leaves its last line out")
        << QString() << u"@BODY@@CR@@SIG@"_s << u"teksti"_s << u"teksti"_s;
    QTest::newRow("no signature inside a line")
        << QString() << u"-- @SIG@@CR@@BODY@"_s << u"teksti"_s << u"-- \r\nteksti"_s;
    QTest::newRow("signature keeps an earlier code")
        << u"ks. @TAG@"_s << u"@SIG@"_s << QString() << u"ks. @TAG@"_s;
    QTest::newRow("body is never expanded")
        << u"allekirjoitus"_s << u"@BODY@"_s << u"@TAG@ @CR@ @DATE@ @SIG@"_s
        << u"@TAG@ @CR@ @DATE@ @SIG@"_s;
    QTest::newRow("lower-case codes stay")
        << u"allekirjoitus"_s << u"@sig@ @body@ @Cr@"_s << u"teksti"_s << u"@sig@ @body@ @Cr@"_s;
    QTest::newRow("session and program")
        << QString() << u"@APP@ @VER@ @BBS@ @SYSOP@ @TO@"_s << QString()
        << u"rilo 1.0.0 Kaamos BBS Sysop Sakari Matti"_s;
    QTest::newRow("date and time in Finnish")
        << QString() << u"@D@.@DM@.@DY@ @DD@ @T@"_s << QString() << u"15.12.2026 tiistai 9.05.07"_s;
    QTest::newRow("weekday inside a signature")
        << u"tänään on @DD@"_s << u"@SIG@"_s << QString() << u"tänään on tiistai"_s;
}

void tst_FormatCodeExpander::codes() {
    QFETCH(QString, signature);
    QFETCH(QString, templateText);
    QFETCH(QString, body);
    QFETCH(QString, expected);
    store_->save(settings::Sig, signature);
    QCOMPARE(expand(templateText, body), expected);
}

void tst_FormatCodeExpander::oneLinerFollowsTheRecipient_data() {
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<bool>("english");
    QTest::newRow("e-mail address") << u"matti@example.fi"_s << true;
    QTest::newRow("@ anywhere") << u"Matti; x@y"_s << true;
    QTest::newRow("plain name") << u"Matti Meikäläinen"_s << false;
    QTest::newRow("everybody") << u"(kaikki)"_s << false;
}

void tst_FormatCodeExpander::oneLinerFollowsTheRecipient() {
    QFETCH(QString, recipient);
    QFETCH(bool, english);
    QCOMPARE(expand(u"@ONELINER@"_s, {}, recipient),
             english ? u"FINNISH 32-bit QWK/OMEN Offline Mail Reader for Win95"_s
                     : u"32-bittinen suomenkielinen QWK/OMEN-etälukija"_s);
}

void tst_FormatCodeExpander::taglineDrawnFromTheCount_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first of three") << u"3"_s << 0.0 << u"eka"_s;
    QTest::newRow("middle of three") << u"3"_s << 0.5 << u"toka"_s;
    QTest::newRow("last of three") << u"3"_s << 0.999 << u"kolmas"_s;
    QTest::newRow("count zero ignores stored keys") << u"0"_s << 0.5 << QString();
    QTest::newRow("negative count") << u"-2"_s << 0.5 << QString();
    QTest::newRow("count beyond the stored keys") << u"5"_s << 0.9 << QString();
}

void tst_FormatCodeExpander::taglineDrawnFromTheCount() {
    QFETCH(QString, count);
    QFETCH(double, fraction);
    QFETCH(QString, expected);
    store_->saveList(settings::TagList, {u"eka"_s, u"toka"_s, u"kolmas"_s});
    store_->save(settings::Tags, count);
    fraction_ = fraction;
    QCOMPARE(expand(u"...@TAG@"_s), u"..."_s + expected);
}

void tst_FormatCodeExpander::taglineHoldingItsOwnCodeIsInsertedOnce() {
    store_->saveList(settings::TagList, {u"tagi @TAG@ ja @CR@"_s});
    QCOMPARE(expand(u"@TAG@|@TAG@"_s), u"tagi @TAG@ ja \r\n|tagi @TAG@ ja \r\n"_s);
}

QTEST_GUILESS_MAIN(tst_FormatCodeExpander)
#include "tst_FormatCodeExpander.moc"
