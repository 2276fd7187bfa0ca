#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "import/EmptySession.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

class FixedClock : public store::Clock {
public:
    QDateTime now() const override {
        return QDateTime(QDate(2026, 12, 15), QTime(9, 30, 42), Qt::UTC);
    }
};

const QString kSystem = u"Testi BBS"_s;

} // namespace

class tst_EmptySession : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void areasInStoredOrder();
    void sessionRow_data();
    void sessionRow();
    void existingFile_data();
    void existingFile();
    void slashInNameStaysInSessionsFolder();
    void damagedAreaLinesAreReported();
    void unwritableFolderGivesMessage();

private:
    importer::EmptySessionResult create(const QString& name = kSystem);
    QString sessions() const { return env_->path(u"istunnot/"_s); }

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::AppFolders> folders_;
    std::unique_ptr<store::SettingsStore> settings_;
    test::ScriptedDialogs dialogs_;
    FixedClock clock_;
};

void tst_EmptySession::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    folders_ = std::make_unique<store::AppFolders>();
    settings_ = std::make_unique<store::SettingsStore>(folders_->settingsFile());
    settings_->save(store::settings::Sessions, sessions());
    dialogs_ = test::ScriptedDialogs();
}

void tst_EmptySession::cleanup() {
    settings_.reset();
    folders_.reset();
    env_.reset();
}

importer::EmptySessionResult tst_EmptySession::create(const QString& name) {
    return importer::newEmptySession(*folders_, *settings_, dialogs_, clock_, name);
}

void tst_EmptySession::areasInStoredOrder() {
    settings_->saveList(store::settings::bbsAreaList(kSystem),
                        {u"5;Yleinen;71"_s, u"2;Atari; 7"_s, u"10;Sähköposti;65"_s});

    const importer::EmptySessionResult result = create();
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(result.sessionPath, sessions() + u"Tyhjä istunto - Testi BBS.dks"_s);

    store::SessionDatabase db(*result.sessionPath);
    const QList<store::AreaRecord> areas = db.areas();
    QCOMPARE(areas.size(), 3);
    QCOMPARE(areas[0].nbr, 5);
    QCOMPARE(areas[0].name, u"Yleinen"_s);
    QCOMPARE(areas[0].status, 71);
    QCOMPARE(areas[1].nbr, 2);
    QCOMPARE(areas[1].name, u"Atari"_s);
    QCOMPARE(areas[1].status, 7);
    QCOMPARE(areas[2].nbr, 10);
    QCOMPARE(areas[2].name, u"Sähköposti"_s);
    QCOMPARE(areas[2].status, 65);
    QCOMPARE(db.messageCount(), 0);
    // Only the finished file is left behind.
    QCOMPARE(QDir(sessions()).entryList(QDir::Files),
             QStringList{u"Tyhjä istunto - Testi BBS.dks"_s});
    QVERIFY(dialogs_.fileRequests.isEmpty());
}

void tst_EmptySession::sessionRow_data() {
    QTest::addColumn<bool>("stored");
    QTest::addColumn<store::SessionRecord>("expected");

    store::SessionRecord defaults;
    defaults.created = QDateTime(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC);
    defaults.modified = defaults.created;
    defaults.bbsName = kSystem;
    defaults.lastRead = 0;
    defaults.msgNbr = 0;
    defaults.chains = 1;
    defaults.format = 2;
    defaults.charset = 0;
    defaults.archiver = 0;
    defaults.selectArea = 1;
    defaults.pcboard = false;
    defaults.sysop = u" "_s;
    QTest::newRow("nothing stored") << false << defaults;

    store::SessionRecord stored = defaults;
    stored.bbsId = u"TESTI"_s;
    stored.user = u"Matti Meikäläinen"_s;
    stored.format = 3;
    stored.charset = 1;
    stored.pcboard = true;
    stored.archiver = 2;
    stored.selectArea = 0;
    stored.sysop = u"Ylläpitäjä"_s;
    QTest::newRow("stored parameters") << true << stored;
}

void tst_EmptySession::sessionRow() {
    QFETCH(bool, stored);
    QFETCH(store::SessionRecord, expected);
    namespace bbs = store::settings::bbs;
    if (stored) {
        auto save = [&](const bbs::Key& key, const QString& value) {
            settings_->save(store::settings::bbsSetting(kSystem, key), value);
        };
        save(bbs::BBSid, expected.bbsId);
        save(bbs::User, expected.user);
        save(bbs::Format, QString::number(expected.format));
        save(bbs::Charset, QString::number(expected.charset));
        save(bbs::PCBoard, u"True"_s);
        save(bbs::Archiver, QString::number(expected.archiver));
        save(bbs::SelectArea, QString::number(expected.selectArea));
        save(bbs::Sysop, expected.sysop);
    }

    const importer::EmptySessionResult result = create();
    QVERIFY(result.sessionPath);
    store::SessionDatabase db(*result.sessionPath);
    QCOMPARE(db.session(), expected);
    QVERIFY(db.areas().isEmpty());
}

void tst_EmptySession::existingFile_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("oldReplaced");

    QTest::newRow("same name replaces") << u"Tyhjä istunto - Testi BBS.dks"_s << true;
    QTest::newRow("other name") << u"Toinen.dks"_s << false;
    QTest::newRow("cancelled") << QString() << false;
}

void tst_EmptySession::existingFile() {
    QFETCH(QString, answer);
    QFETCH(bool, oldReplaced);
    const QString proposed = sessions() + u"Tyhjä istunto - Testi BBS.dks"_s;

    QVERIFY(create().sessionPath);
    {
        // Marks the first file so that its replacement shows.
        store::SessionDatabase db(proposed);
        db.addMessage(store::MessageRecord{});
    }
    settings_->saveList(store::settings::bbsAreaList(kSystem), {u"1;Yleinen;71"_s});
    if (answer.isEmpty())
        dialogs_.fileAnswers.append(std::nullopt);
    else
        dialogs_.fileAnswers.append(sessions() + answer);

    const importer::EmptySessionResult result = create();

    QCOMPARE(dialogs_.fileRequests.size(), 1);
    const store::Dialogs::FileRequest& request = dialogs_.fileRequests.first();
    QCOMPARE(request.title, u"Valitse istunnon nimi"_s);
    QCOMPARE(request.filter, u"Istunnot (*.dks)"_s);
    QCOMPARE(request.proposed, proposed);
    QCOMPARE(request.folder, sessions());
    QVERIFY(request.confirmOverwrite);

    QCOMPARE(store::SessionDatabase(proposed).messageCount(), oldReplaced ? 0 : 1);
    if (answer.isEmpty()) {
        QVERIFY(result.cancelled());
        QCOMPARE(QDir(sessions()).entryList(QDir::Files).size(), 1);
        return;
    }
    QCOMPARE(result.sessionPath, sessions() + answer);
    store::SessionDatabase created(*result.sessionPath);
    QCOMPARE(created.areas().size(), 1);
    QCOMPARE(QDir(sessions()).entryList(QDir::Files).size(), oldReplaced ? 1 : 2);
}

void tst_EmptySession::slashInNameStaysInSessionsFolder() {
    // With no sessions folder set the first-start folder is used and created.
    settings_->save(store::settings::Sessions, QString());
    const QString name = u"Kerho/Verkko"_s;
    settings_->saveList(store::settings::bbsAreaList(name), {u"1;Yleinen;71"_s});

    const importer::EmptySessionResult result = create(name);
    const QString folder = folders_->firstStartSessionsFolder();
    QCOMPARE(result.sessionPath, folder + u"Tyhjä istunto - Kerho-Verkko.dks"_s);
    QVERIFY(QFileInfo::exists(*result.sessionPath));
    store::SessionDatabase db(*result.sessionPath);
    QCOMPARE(db.session().bbsName, name);
    QCOMPARE(db.areas().size(), 1);
}

void tst_EmptySession::damagedAreaLinesAreReported() {
    const store::ListSetting list = store::settings::bbsAreaList(kSystem);
    settings_->saveList(list, {u"1;Yleinen;71"_s, u"rikki"_s, u"x;Nimi;7"_s, u"3;A;B;C;65"_s});
    // One more than stored: the missing line is damage too.
    settings_->save(list.section, list.countKey, u"5"_s);

    const importer::EmptySessionResult result = create();
    QVERIFY(result.sessionPath);
    store::SessionDatabase db(*result.sessionPath);
    const QList<store::AreaRecord> areas = db.areas();
    QCOMPARE(areas.size(), 2);
    QCOMPARE(areas[1].nbr, 3);
    QCOMPARE(areas[1].name, u"A;B;C"_s);
    QCOMPARE(areas[1].status, 65);
    QCOMPARE(dialogs_.messages.size(), 1);
    QVERIFY(dialogs_.messages[0].text.contains(u"Area1, Area2, Area4"_s));
    QCOMPARE(dialogs_.messages[0].icon, store::Dialogs::Icon::Exclamation);
}

void tst_EmptySession::unwritableFolderGivesMessage() {
    // The sessions folder would have to be made inside a plain file.
    QVERIFY(test::writeFile(env_->path(u"tiedosto"_s), "x"));
    settings_->save(store::settings::Sessions, env_->path(u"tiedosto/istunnot/"_s));

    const importer::EmptySessionResult result = create();
    QVERIFY(!result.sessionPath);
    QVERIFY(!result.cancelled());
    QVERIFY(result.error.contains(u"tiedosto/istunnot/"_s));
}

QTEST_MAIN(tst_EmptySession)
#include "tst_EmptySession.moc"
