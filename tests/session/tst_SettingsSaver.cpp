#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "session/SettingsFolders.h"
#include "session/SettingsSaver.h"
#include "session/SettingsTexts.h"
#include "session/SettingsValues.h"
#include "store/SettingsCatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
using session::SettingsSaveStop;
using session::SettingsValues;
using Answer = store::Dialogs::Answer;
namespace settings = store::settings;

class tst_SettingsSaver : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyStoreDefaults();
    void mbnetAddressProposal_data();
    void mbnetAddressProposal();
    void outOfRangeChoicesFallBack();
    void storesEverything();
    void shorterTagListLeavesOldKeys();
    void transferFolder_data();
    void transferFolder();
    void missingFolderDeclinedStopsAfterPersonal();
    void uploadStopKeepsReadiedDownload();
    void missingBodyStopsBeforeTemplate();

private:
    SettingsValues filledValues();

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> store_;
    test::ScriptedDialogs dialogs_;
};

void tst_SettingsSaver::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    store_ = std::make_unique<store::SettingsStore>(env_->riloHome() + u"rilo.ini"_s);
    dialogs_ = test::ScriptedDialogs();
}

void tst_SettingsSaver::cleanup() {
    store_.reset();
    env_.reset();
}

SettingsValues tst_SettingsSaver::filledValues() {
    SettingsValues values = session::loadSettingsValues(*store_, QString());
    values.name = u"Matti Meikäläinen"_s;
    values.aliases = u"Masa\r\nMatti M"_s;
    values.sig = u"-mm"_s;
    values.email = u"matti@example.fi"_s;
    values.url = u"http://example.fi/"_s;
    values.tags = {u"Eka"_s, QString(), u"Kolmas"_s};
    values.folders[SettingsValues::Download] = env_->path(u"lataus"_s);
    values.folders[SettingsValues::Upload] = env_->path(u"lähetys/"_s);
    values.folders[SettingsValues::TerminalProgram] = u"/dos/TELIX.EXE"_s;
    values.folders[SettingsValues::Encoder] = u"/usr/bin/rilo-uuencode"_s;
    values.folders[SettingsValues::Decoder] = u"/usr/bin/rilo-uudecode"_s;
    values.attachmentFormat = 2;
    values.attachmentSize = 64;
    values.quoteType = 2;
    values.lineLength = 60;
    values.trimLines = false;
    values.addRe = true;
    values.quoteHeaderType = 1;
    values.quoteHeaderText = u"@TO@ kirjoitti:"_s;
    values.format = u"@BODY@\r\n--\r\n@SIG@"_s;
    values.spellCheck = false;
    values.autoOpen = true;
    values.deleteOnOpen = true;
    values.useFilters = true;
    values.filters = {u"lähettäjä on 'Matti Meikäläinen' JA aihe sisältää 'Myydään'"_s};
    return values;
}

void tst_SettingsSaver::emptyStoreDefaults() {
    const SettingsValues values = session::loadSettingsValues(*store_, QString());
    QCOMPARE(values.name, QString());
    QCOMPARE(values.email, QString());
    QCOMPARE(values.tags, QStringList());
    for (const QString& folder : values.folders)
        QCOMPARE(folder, QString());
    QCOMPARE(values.attachmentFormat, 0);
    QCOMPARE(values.attachmentSize, 32);
    QCOMPARE(values.quoteType, 1);
    QCOMPARE(values.lineLength, 78);
    QVERIFY(values.trimLines);
    QVERIFY(!values.addRe);
    QCOMPARE(values.quoteHeaderType, 0);
    QCOMPARE(values.quoteHeaderText, u" * Alkuperäisen viestin vastaanottaja oli @TO@@CR@"_s);
    QCOMPARE(values.format, u"@BODY@\r\n\r\n@SIG@\r\n___@APP@ @VER@ [@FORMAT@]\r\n...@TAG@"_s);
    QVERIFY(values.spellCheck);
    QVERIFY(!values.autoOpen);
    QVERIFY(!values.deleteOnOpen);
    QVERIFY(!values.useFilters);
    QCOMPARE(values.filters, QStringList());
}

void tst_SettingsSaver::mbnetAddressProposal_data() {
    QTest::addColumn<QString>("bbsName");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("storedEmail");
    QTest::addColumn<QString>("email");
    QTest::newRow("default domain")
        << u"MikroBitti - MBnet"_s << QString() << QString() << u"ake.ohman@mbnet.fi"_s;
    QTest::newRow("configured domain")
        << u"MikroBitti - MBnet"_s << u"example.fi"_s << QString() << u"ake.ohman@example.fi"_s;
    QTest::newRow("stored address wins")
        << u"MikroBitti - MBnet"_s << QString() << u"ake@koti.fi"_s << u"ake@koti.fi"_s;
    QTest::newRow("other system") << u"Kotiboksi"_s << QString() << QString() << QString();
    QTest::newRow("no session") << QString() << QString() << QString() << QString();
}

void tst_SettingsSaver::mbnetAddressProposal() {
    QFETCH(QString, bbsName);
    QFETCH(QString, domain);
    QFETCH(QString, storedEmail);
    QFETCH(QString, email);
    store_->save(settings::Name, u"Äke Öhman"_s);
    if (!domain.isEmpty())
        store_->save(settings::MbnetMailDomain, domain);
    if (!storedEmail.isEmpty())
        store_->save(settings::Email, storedEmail);
    QCOMPARE(session::loadSettingsValues(*store_, bbsName).email, email);
}

void tst_SettingsSaver::outOfRangeChoicesFallBack() {
    store_->save(settings::QuoteType, u"7"_s);
    store_->save(settings::QuoteHeaderType, u"-1"_s);
    store_->save(settings::AttachmentFormat, u"kolme"_s);
    const SettingsValues values = session::loadSettingsValues(*store_, QString());
    QCOMPARE(values.quoteType, 1);
    QCOMPARE(values.quoteHeaderType, 0);
    QCOMPARE(values.attachmentFormat, 0);
}

void tst_SettingsSaver::storesEverything() {
    SettingsValues values = filledValues();
    QVERIFY(QDir().mkpath(env_->path(u"lataus"_s)));
    QVERIFY(QDir().mkpath(env_->path(u"lähetys"_s)));

    QCOMPARE(session::saveSettingsValues(values, *store_, dialogs_), SettingsSaveStop::None);
    QVERIFY(dialogs_.questions.isEmpty());
    QVERIFY(dialogs_.messages.isEmpty());

    const auto stored = [this](const QString& section, const QString& key) {
        return store_->get(section, key, u"<puuttuu>"_s);
    };
    QCOMPARE(stored(u"Personal"_s, u"Name"_s), u"Matti Meikäläinen"_s);
    QCOMPARE(stored(u"Personal"_s, u"Aliases"_s), u"Masa\r\nMatti M"_s);
    QCOMPARE(stored(u"Personal"_s, u"E-mail"_s), u"matti@example.fi"_s);
    QCOMPARE(stored(u"Personal"_s, u"Tags"_s), u"3"_s);
    QCOMPARE(stored(u"Personal"_s, u"Tag1"_s), QString());
    QCOMPARE(stored(u"Personal"_s, u"Tag2"_s), u"Kolmas"_s);
    QCOMPARE(stored(u"Connection"_s, u"DownloadFolder"_s), env_->path(u"lataus/"_s));
    QCOMPARE(stored(u"Connection"_s, u"UploadFolder"_s), env_->path(u"lähetys/"_s));
    QCOMPARE(stored(u"Connection"_s, u"Terminal"_s), u"/dos/TELIX.EXE"_s);
    QCOMPARE(stored(u"Programs"_s, u"UUencode"_s), u"/usr/bin/rilo-uuencode"_s);
    QCOMPARE(stored(u"Programs"_s, u"UUdecode"_s), u"/usr/bin/rilo-uudecode"_s);
    QCOMPARE(stored(u"Editor"_s, u"AttachmentFormat"_s), u"2"_s);
    QCOMPARE(stored(u"Editor"_s, u"AttachmentSize"_s), u"64"_s);
    QCOMPARE(stored(u"Editor"_s, u"QuoteType"_s), u"2"_s);
    QCOMPARE(stored(u"Editor"_s, u"LineLength"_s), u"60"_s);
    QCOMPARE(stored(u"Editor"_s, u"TrimQuoteLines"_s), u"0"_s);
    QCOMPARE(stored(u"Editor"_s, u"AddRe"_s), u"1"_s);
    QCOMPARE(stored(u"Editor"_s, u"QuoteHeaderType"_s), u"1"_s);
    QCOMPARE(stored(u"Editor"_s, u"QuoteHeaderText"_s), u"@TO@ kirjoitti:"_s);
    QCOMPARE(stored(u"Editor"_s, u"Format"_s), u"@BODY@@CR@--@CR@@SIG@"_s);
    QCOMPARE(stored(u"Editor"_s, u"SpellCheck"_s), u"0"_s);
    QCOMPARE(stored(u"Options"_s, u"AutoOpenNewPackets"_s), u"1"_s);
    QCOMPARE(stored(u"Options"_s, u"DeletePacketsOnOpen"_s), u"1"_s);
    QCOMPARE(stored(u"Filters"_s, u"UseFilters"_s), u"1"_s);
    QCOMPARE(stored(u"Filters"_s, u"Filters"_s), u"1"_s);
    QCOMPARE(stored(u"Filters"_s, u"Filter0"_s),
             u"From = 'Matti Meikäläinen' AND Subj LIKE 'Myydään'"_s);

    // What was stored reads back as it was edited.
    SettingsValues expected = values;
    const SettingsValues reread = session::loadSettingsValues(*store_, QString());
    QCOMPARE(reread.folders, expected.folders);
    QCOMPARE(reread.format, expected.format);
    QCOMPARE(reread.filters, expected.filters);
    QCOMPARE(reread.tags, expected.tags);
}

void tst_SettingsSaver::shorterTagListLeavesOldKeys() {
    SettingsValues values = session::loadSettingsValues(*store_, QString());
    values.tags = {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s};
    QCOMPARE(session::saveSettingsValues(values, *store_, dialogs_), SettingsSaveStop::None);
    values.tags = {u"a"_s, u"b"_s};
    QCOMPARE(session::saveSettingsValues(values, *store_, dialogs_), SettingsSaveStop::None);
    QCOMPARE(store_->get(u"Personal"_s, u"Tags"_s, QString()), u"2"_s);
    QCOMPARE(store_->get(u"Personal"_s, u"Tag4"_s, QString()), u"5"_s);
    QCOMPARE(session::loadSettingsValues(*store_, QString()).tags, (QStringList{u"a"_s, u"b"_s}));
}

void tst_SettingsSaver::transferFolder_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("existsAfter");
    const QString none = u"<ei>"_s;
    QTest::newRow("existing with slash")
        << u"@/posti/"_s << true << QList<Answer>{} << u"@/posti/"_s << QString() << true;
    QTest::newRow("existing without slash")
        << u"@/posti"_s << true << QList<Answer>{} << u"@/posti/"_s << QString() << true;
    QTest::newRow("empty stays empty")
        << QString() << false << QList<Answer>{} << QString() << QString() << false;
    QTest::newRow("blanks are empty")
        << u"   "_s << false << QList<Answer>{} << QString() << QString() << false;
    QTest::newRow("missing, created")
        << u"@/uusi/kansio/"_s << false << QList<Answer>{Answer::Yes} << u"@/uusi/kansio/"_s
        << u"Kansiota '@/uusi/kansio' ei löydy. Haluatko luoda kansion?"_s << true;
    QTest::newRow("missing, declined")
        << u"@/uusi"_s << false << QList<Answer>{Answer::No} << none
        << u"Kansiota '@/uusi' ei löydy. Haluatko luoda kansion?"_s << false;
    QTest::newRow("home folder") << u"~/Lataukset"_s << false << QList<Answer>{Answer::Yes}
                                 << u"~/Lataukset/"_s
                                 << u"Kansiota '~/Lataukset' ei löydy. Haluatko luoda kansion?"_s
                                 << true;
}

void tst_SettingsSaver::transferFolder() {
    QFETCH(QString, typed);
    QFETCH(bool, exists);
    QFETCH(QList<Answer>, answers);
    QFETCH(QString, result);
    QFETCH(QString, question);
    QFETCH(bool, existsAfter);
    // "@" stands for the test's folder, "~" for its home.
    const QString root = env_->path(u"kansiot"_s);
    QVERIFY(QDir().mkpath(env_->home()));
    const auto place = [&](QString text) {
        text.replace(u"@"_s, root);
        return text.replace(u"~"_s, QDir::homePath());
    };
    QCOMPARE(QDir::homePath() + u"/"_s, env_->home());
    if (exists)
        QVERIFY(QDir().mkpath(place(typed)));
    dialogs_.answers = answers;

    const std::optional<QString> prepared = session::prepareTransferFolder(place(typed), dialogs_);
    QCOMPARE(prepared.value_or(u"<ei>"_s), result == u"<ei>"_s ? result : place(result));
    if (question.isEmpty()) {
        QVERIFY(dialogs_.questions.isEmpty());
    } else {
        QCOMPARE(dialogs_.questions.size(), 1);
        QCOMPARE(dialogs_.questions.first().text, place(question));
    }
    if (!typed.trimmed().isEmpty())
        QCOMPARE(QFileInfo(place(typed)).isDir(), existsAfter);
}

void tst_SettingsSaver::missingFolderDeclinedStopsAfterPersonal() {
    SettingsValues values = filledValues();
    dialogs_.answers = {Answer::No};
    QCOMPARE(session::saveSettingsValues(values, *store_, dialogs_),
             SettingsSaveStop::DownloadFolder);
    QCOMPARE(store_->get(settings::Name), u"Matti Meikäläinen"_s);
    QCOMPARE(store_->get(u"Personal"_s, u"Tags"_s, QString()), u"3"_s);
    QCOMPARE(store_->get(u"Connection"_s, u"DownloadFolder"_s, u"<puuttuu>"_s), u"<puuttuu>"_s);
    QCOMPARE(store_->get(u"Editor"_s, u"QuoteType"_s, u"<puuttuu>"_s), u"<puuttuu>"_s);
    QCOMPARE(values.folders[SettingsValues::Download], env_->path(u"lataus"_s));
}

void tst_SettingsSaver::uploadStopKeepsReadiedDownload() {
    SettingsValues values = filledValues();
    // The download folder is created, the upload folder declined.
    dialogs_.answers = {Answer::Yes, Answer::No};
    QCOMPARE(session::saveSettingsValues(values, *store_, dialogs_),
             SettingsSaveStop::UploadFolder);
    QCOMPARE(values.folders[SettingsValues::Download], env_->path(u"lataus/"_s));
    QCOMPARE(values.folders[SettingsValues::Upload], env_->path(u"lähetys/"_s));
    QVERIFY(QFileInfo(env_->path(u"lataus"_s)).isDir());
    QVERIFY(!QFileInfo(env_->path(u"lähetys"_s)).exists());
    QCOMPARE(store_->get(u"Connection"_s, u"DownloadFolder"_s, u"<puuttuu>"_s), u"<puuttuu>"_s);
}

void tst_SettingsSaver::missingBodyStopsBeforeTemplate() {
    SettingsValues values = filledValues();
    values.folders[SettingsValues::Download].clear();
    values.folders[SettingsValues::Upload].clear();
    values.format = u"@body@\r\n@SIG@"_s;

    QCOMPARE(session::saveSettingsValues(values, *store_, dialogs_), SettingsSaveStop::BodyMissing);
    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(dialogs_.messages.first().text,
             u"Sinun täytyy lisätä viestin muotoiluun @BODY@-komento."_s);
    QCOMPARE(dialogs_.messages.first().icon, store::Dialogs::Icon::Stop);
    // The pages before the template are stored, empty folders as empty texts.
    QCOMPARE(store_->get(u"Connection"_s, u"DownloadFolder"_s, u"<puuttuu>"_s), QString());
    QCOMPARE(store_->get(u"Connection"_s, u"Terminal"_s, u"<puuttuu>"_s), u"/dos/TELIX.EXE"_s);
    QCOMPARE(store_->get(u"Editor"_s, u"QuoteHeaderText"_s, u"<puuttuu>"_s), u"@TO@ kirjoitti:"_s);
    // The template and everything after it are not.
    QCOMPARE(store_->get(u"Editor"_s, u"Format"_s, u"<puuttuu>"_s), u"<puuttuu>"_s);
    QCOMPARE(store_->get(u"Options"_s, u"AutoOpenNewPackets"_s, u"<puuttuu>"_s), u"<puuttuu>"_s);
    QCOMPARE(store_->get(u"Filters"_s, u"Filters"_s, u"<puuttuu>"_s), u"<puuttuu>"_s);
}

QTEST_GUILESS_MAIN(tst_SettingsSaver)
#include "tst_SettingsSaver.moc"
