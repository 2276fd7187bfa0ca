#include "TestEnvironment.h"

#include "store/AppFolders.h"
#include "store/SettingsCatalog.h"

#include <QDir>
#include <QTest>

using namespace rilo::store;
using namespace Qt::StringLiterals;

class tst_SettingsStore : public QObject {
    Q_OBJECT

private slots:
    void defaultsOfAnEmptyStore();
    void sectionNamesRoundTrip_data();
    void sectionNamesRoundTrip();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void shorteningAListKeepsOldKeys();
    void numbersAndFlags_data();
    void numbersAndFlags();
    void foldersFollowTheEnvironment();
    void sessionsGoToTheDesktopsDocumentsFolder();

private:
    rilo::test::TestEnvironment env_;
    int counter_ = 0;
    QString newIni() { return env_.path(u"ini%1/rilo.ini"_s.arg(++counter_)); }
};

void tst_SettingsStore::defaultsOfAnEmptyStore() {
    SettingsStore store(newIni());
    using namespace settings;
    QCOMPARE(store.get(MessagesSortedBy), u"Nbr ASC"_s);
    QCOMPARE(store.getInt(QuoteType), 1);
    QCOMPARE(store.getInt(LineLength), 78);
    QCOMPARE(store.get(Format), u"@BODY@@CR@@CR@@SIG@@CR@___@APP@ @VER@ [@FORMAT@]@CR@...@TAG@"_s);
    QCOMPARE(store.getInt(placement(Window::Main, Placement::WindowState)), 2);
    QCOMPARE(store.getInt(placement(Window::Viewer, Placement::WindowState)), 0);
    QCOMPARE(store.getInt(placement(Window::Editor, Placement::Width)), 6500);
    QCOMPARE(placement(Window::Contacts, Placement::StatusbarVisible).key,
             u"ContactsStatusbarVisible"_s);
    QVERIFY(store.getFlag(placement(Window::Main, Placement::ToolbarVisible)));
    QVERIFY(store.getFlag(AutoOpenNewPackets));
    QVERIFY(!store.getFlag(AutoOpenNewPacketsInDialog));
    QVERIFY(store.readList(TagList).isEmpty());
    QCOMPARE(store.get(bbsSetting(u"X"_s, bbs::Sysop)), u" "_s);
    QCOMPARE(bbsSection(u"MikroBitti - MBnet"_s), u"BBS\\MikroBitti - MBnet"_s);
}

void tst_SettingsStore::sectionNamesRoundTrip_data() {
    QTest::addColumn<QString>("section");
    QTest::newRow("mbnet") << u"BBS\\MikroBitti - MBnet"_s;
    QTest::newRow("slashes") << u"BBS\\a/b\\c"_s;
    QTest::newRow("slash not backslash") << u"BBS\\a\\b/c"_s;
    QTest::newRow("percent") << u"BBS\\100% %2F"_s;
    QTest::newRow("umlauts and brackets") << u"BBS\\Äänekosken [BBS] = ö"_s;
}

void tst_SettingsStore::sectionNamesRoundTrip() {
    QFETCH(QString, section);
    const QString ini = newIni();
    {
        SettingsStore store(ini);
        store.save(section, u"BBSid"_s, u"first"_s);
        // A section differing only by "/" for "\" must not share its keys.
        QString twin = section;
        twin.replace(u'\\', u'/');
        store.save(twin, u"BBSid"_s, u"twin"_s);
        QVERIFY(store.sync());
    }
    SettingsStore reopened(ini);
    QCOMPARE(reopened.get(section, u"BBSid"_s, QString()), u"first"_s);
}

void tst_SettingsStore::valuesRoundTrip_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("format codes") << u"@BODY@@CR@@CR@___@APP@"_s;
    QTest::newRow("comma") << u"a, b, c"_s;
    QTest::newRow("area entry") << u"12;Yleinen, keskustelu;71"_s;
    QTest::newRow("line breaks") << u"alias1\r\nalias2"_s;
    QTest::newRow("single space") << u" "_s;
    QTest::newRow("quotes") << u"From = 'O''Brien' AND Subj LIKE '*x*'"_s;
    QTest::newRow("umlauts") << u"Äke Öhman"_s;
    QTest::newRow("empty") << QString();
}

void tst_SettingsStore::valuesRoundTrip() {
    QFETCH(QString, value);
    const QString ini = newIni();
    {
        SettingsStore store(ini);
        store.save(settings::Sig, value);
    }
    SettingsStore reopened(ini);
    QCOMPARE(reopened.get(settings::Sig.section, settings::Sig.key, u"default"_s), value);
}

void tst_SettingsStore::shorteningAListKeepsOldKeys() {
    SettingsStore store(newIni());
    store.saveList(settings::TagList, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s});
    store.saveList(settings::TagList, {u"a"_s, u"b"_s});
    QCOMPARE(store.get(settings::Tags), u"2"_s);
    QCOMPARE(store.readList(settings::TagList), (QStringList{u"a"_s, u"b"_s}));
    QCOMPARE(store.get(u"Personal"_s, u"Tag4"_s, QString()), u"5"_s);
}

void tst_SettingsStore::numbersAndFlags_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("flag");
    QTest::newRow("True") << u"True"_s << 7 << true;
    QTest::newRow("False") << u"False"_s << 7 << false;
    QTest::newRow("1") << u"1"_s << 1 << true;
    QTest::newRow("0") << u"0"_s << 0 << false;
    QTest::newRow("-1") << u"-1"_s << -1 << true;
    QTest::newRow("leading spaces") << u"  42abc"_s << 42 << true;
    QTest::newRow("empty") << QString() << 7 << false;
}

void tst_SettingsStore::numbersAndFlags() {
    QFETCH(QString, text);
    QFETCH(int, number);
    QFETCH(bool, flag);
    SettingsStore store(newIni());
    const Setting key{u"Test"_s, u"Key"_s, u"7"_s};
    store.save(key, text);
    QCOMPARE(store.getInt(key), number);
    QCOMPARE(store.getFlag(key), flag);
}

void tst_SettingsStore::foldersFollowTheEnvironment() {
    QProcessEnvironment env;
    env.insert(u"HOME"_s, u"/home/matti"_s);
    AppFolders xdg(env, u"/home/matti/Asiakirjat"_s);
    QCOMPARE(xdg.programFolder(), u"/home/matti/.local/share/rilo/"_s);
    QCOMPARE(xdg.settingsFile(), u"/home/matti/.config/rilo/rilo.ini"_s);
    QCOMPARE(xdg.workFolder(), u"/home/matti/.local/share/rilo/Työkansio/"_s);
    QCOMPARE(xdg.firstStartSessionsFolder(), u"/home/matti/Asiakirjat/rilo/"_s);
    env.insert(u"XDG_DATA_HOME"_s, u"/data"_s);
    env.insert(u"XDG_CONFIG_HOME"_s, u"/conf/"_s);
    AppFolders custom(env);
    QCOMPARE(custom.programFolder(), u"/data/rilo/"_s);
    QCOMPARE(custom.settingsFile(), u"/conf/rilo/rilo.ini"_s);
    env.insert(u"RILO_HOME"_s, u"/tmp/r//"_s);
    AppFolders home(env);
    QCOMPARE(home.programFolder(), u"/tmp/r/"_s);
    QCOMPARE(home.settingsFile(), u"/tmp/r/rilo.ini"_s);
    QCOMPARE(home.contactsFile(), u"/tmp/r/rilo.pbk"_s);
}

void tst_SettingsStore::sessionsGoToTheDesktopsDocumentsFolder() {
    // The desktop names the documents folder in the user's language.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    const QString home = env_.home();
    QVERIFY(QDir().mkpath(home + u"Asiakirjat"_s));
    QVERIFY(rilo::test::writeFile(home + u".config/user-dirs.dirs"_s,
                                  "XDG_DOCUMENTS_DIR=\"$HOME/Asiakirjat\"\n"));
    const QString sessions = AppFolders().firstStartSessionsFolder();
    if (!oldConfig.isEmpty())
        qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(sessions, home + u"Asiakirjat/rilo/"_s);
}

QTEST_APPLESS_MAIN(tst_SettingsStore)
#include "tst_SettingsStore.moc"
