#include "TestEnvironment.h"

#include "session/OpenSession.h"
#include "session/SessionProperties.h"
#include "store/SessionCodes.h"
#include "store/SettingsCatalog.h"

#include <QDir>
#include <QLocale>
#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
namespace areastatus = store::areastatus;

// The facts the properties dialog shows and what its "OK" stores.
class tst_SessionProperties : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sizeText_data();
    void sizeText();
    void showsTheFileCountsAndDates();
    void okStoresFormatEmailAreaThenSelection();
    void qwkFormatWritesNoSelection();
    void followsTheSystemCharsetOfTheSettings_data();
    void followsTheSystemCharsetOfTheSettings();

private:
    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> settings_;
    std::unique_ptr<session::OpenSession> session_;
};

void tst_SessionProperties::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    settings_ = std::make_unique<store::SettingsStore>(env_->path(u"rilo.ini"_s));
    const QString folder = env_->path(u"istunnot"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u"/MyBBS.dks"_s;
    store::SessionDatabase::create(path);
    {
        store::SessionDatabase db(path);
        store::SessionRecord record;
        record.bbsName = u"Kaamos BBS"_s;
        record.user = u"Matti Meikäläinen"_s;
        record.format = store::packetformat::Qwk;
        record.created = QDateTime(QDate(2026, 12, 15), QTime(14, 5), Qt::UTC);
        db.saveSession(record);
        db.addArea({0, u"Yleinen"_s, 1, areastatus::Qwk});
        db.addArea({0, u"Luku"_s, 2, areastatus::PublicAllowed});
        db.addArea({0, u"Tekniikka"_s, 3, areastatus::Writable});
        for (const auto& [folderCode, to] :
             {std::pair{store::folder::Incoming, u"matti meikäläinen"_s},
              std::pair{store::folder::Incoming, u"Matti Meikäläinen jr"_s},
              std::pair{store::folder::Incoming, u"(kaikki)"_s},
              std::pair{store::folder::Deleted, u"Matti Meikäläinen"_s}}) {
            store::MessageRecord m;
            m.folder = folderCode;
            m.to = to;
            db.addMessage(m);
        }
    }
    session_ = std::make_unique<session::OpenSession>(path);
}

void tst_SessionProperties::cleanup() {
    session_.reset();
    settings_.reset();
    env_.reset();
}

void tst_SessionProperties::sizeText_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // Thousands go with the Finnish locale's separator, whatever character it is.
    const QString sep = QLocale(QLocale::Finnish, QLocale::Finland).groupSeparator();
    QTest::newRow("one mebibyte") << qint64(1048576)
                                  << u"1#024 kt (1#048#576 tavua)"_s.replace(u'#', sep);
    QTest::newRow("half a kilobyte rounds up")
        << qint64(1536) << u"2 kt (1#536 tavua)"_s.replace(u'#', sep);
    QTest::newRow("under half a kilobyte") << qint64(511) << u"0 kt (511 tavua)"_s;
    QTest::newRow("empty") << qint64(0) << u"0 kt (0 tavua)"_s;
}

void tst_SessionProperties::sizeText() {
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(session::SessionProperties::sizeText(bytes), text);
}

void tst_SessionProperties::showsTheFileCountsAndDates() {
    const session::SessionProperties::Facts facts =
        session::SessionProperties(*session_, *settings_).load();
    QCOMPARE(facts.name, u"MyBBS"_s);
    QCOMPARE(facts.location, env_->path(u"istunnot/"_s));
    QCOMPARE(facts.size, session::SessionProperties::sizeText(QFileInfo(session_->path()).size()));
    QCOMPARE(facts.incoming, 3);
    QCOMPARE(facts.personal, 1);
    QCOMPARE(facts.areas.size(), 2 + 1);
    QCOMPARE(facts.selectedAreas, 1);
    QCOMPARE(facts.emailAreas, (QStringList{u"Yleinen"_s, u"Tekniikka"_s}));
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    QCOMPARE(facts.created, finnish.toString(QDate(2026, 12, 15), QLocale::LongFormat) + u' ' +
                                finnish.toString(QTime(14, 5), QLocale::ShortFormat));
    QVERIFY(facts.created.contains(u"joulukuuta 2026"_s));
    QCOMPARE(facts.modified, QString());
}

void tst_SessionProperties::okStoresFormatEmailAreaThenSelection() {
    session::SessionProperties properties(*session_, *settings_);
    properties.save(
        {store::packetformat::Omen, store::charset::Latin1, {false, true, true}, u"Tekniikka"_s});
    const store::SessionRecord record = session_->record();
    QCOMPARE(record.format, store::packetformat::Omen);
    QCOMPARE(record.charset, store::charset::Latin1);
    QCOMPARE(record.bbsName, u"Kaamos BBS"_s);
    QCOMPARE(settings_->get(
                 store::settings::bbsSetting(u"Kaamos BBS"_s, store::settings::bbs::EmailArea)),
             u"Tekniikka"_s);
    // An OMEN system's character set is its own information file's, not the user's choice.
    const store::Setting charset =
        store::settings::bbsSetting(u"Kaamos BBS"_s, store::settings::bbs::Charset);
    QCOMPARE(settings_->get(charset.section, charset.key, u"(ei)"_s), u"(ei)"_s);
    const QList<store::AreaRecord> areas = session_->areas();
    QCOMPARE(areas[0].status, areastatus::Qwk & ~areastatus::Selected);
    QCOMPARE(areas[1].status, areastatus::PublicAllowed | areastatus::Selected);
    QCOMPARE(areas[2].status, areastatus::Writable | areastatus::Selected);
    QCOMPARE(properties.load().selectedAreas, 2);
}

void tst_SessionProperties::qwkFormatWritesNoSelection() {
    const QList<store::AreaRecord> before = session_->areas();
    session::SessionProperties(*session_, *settings_)
        .save({store::packetformat::Qwk, store::charset::Utf8, {false, true, true}, QString()});
    QCOMPARE(session_->areas(), before);
    QCOMPARE(session_->record().format, store::packetformat::Qwk);
    // The QWK system's next packets are read in the chosen set; UTF-8 is stored as 3.
    QCOMPARE(session_->record().charset, store::charset::Utf8);
    QCOMPARE(
        settings_->get(store::settings::bbsSetting(u"Kaamos BBS"_s, store::settings::bbs::Charset)),
        u"3"_s);
    const store::Setting email =
        store::settings::bbsSetting(u"Kaamos BBS"_s, store::settings::bbs::EmailArea);
    QCOMPARE(settings_->get(email.section, email.key, u"(ei)"_s), QString());
}

void tst_SessionProperties::followsTheSystemCharsetOfTheSettings_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("stored"); // the system's setting; empty when none
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("charset");
    using namespace store;
    QTest::newRow("Latin-1 chosen") << packetformat::Qwk << u"1"_s << true << charset::Latin1;
    QTest::newRow("UTF-8 chosen") << packetformat::Qwk << u"3"_s << true << charset::Utf8;
    QTest::newRow("same set") << packetformat::Qwk << u"0"_s << false << charset::Ibm;
    QTest::newRow("nothing chosen") << packetformat::Qwk << QString() << false << charset::Ibm;
    // SF7 is no QWK set: taken as IBM, as the import takes it.
    QTest::newRow("not a QWK set") << packetformat::Qwk << u"2"_s << false << charset::Ibm;
    // An OMEN session's set is its system's own.
    QTest::newRow("OMEN session") << packetformat::Omen << u"3"_s << false << charset::Ibm;
}

void tst_SessionProperties::followsTheSystemCharsetOfTheSettings() {
    QFETCH(int, format);
    QFETCH(QString, stored);
    QFETCH(bool, changed);
    QFETCH(int, charset);
    store::SessionRecord record = session_->record();
    record.format = format;
    session_->database().saveSession(record);
    if (!stored.isEmpty())
        settings_->save(store::settings::bbsSetting(u"Kaamos BBS"_s, store::settings::bbs::Charset),
                        stored);
    QCOMPARE(session::SessionProperties(*session_, *settings_).followSystemCharset(), changed);
    QCOMPARE(session_->record().charset, charset);
    QCOMPARE(session_->record().format, format);
}

QTEST_GUILESS_MAIN(tst_SessionProperties)
#include "tst_SessionProperties.moc"
