#include "PacketFixtures.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "import/ImportProgress.h"
#include "import/QwkReader.h"
#include "reply/ReplyPacketBuilder.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <zip.h>

#include <algorithm>
#include <optional>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

class FakeRunner : public store::ProcessRunner {
public:
    store::ProcessResult run(const QString& program, const QStringList& arguments,
                             const QString& folder) override {
        calls.append(QStringList{program} + arguments);
        // The archive is the first name after the command and its options.
        const auto archive = std::find_if(arguments.begin(), arguments.end(),
                                          [](const QString& a) { return a.startsWith(u"./"_s); });
        if (!archiveBytes.isEmpty() && archive != arguments.end())
            test::writeFile(folder + u'/' + *archive, archiveBytes);
        return result;
    }
    store::ProcessResult runForOutput(const QString& program, const QStringList& arguments,
                                      const QString& folder, QString* output) override {
        *output = listing;
        const store::ProcessResult packed = run(program, arguments, folder);
        return listingResult ? *listingResult : packed;
    }
    store::ProcessResult result;
    // How the listing run ends, when not as the packing did.
    std::optional<store::ProcessResult> listingResult;
    QList<QStringList> calls;
    // What the archiver "writes" and how it lists it afterwards.
    QByteArray archiveBytes;
    QString listing;
};

// Everything a save may change, as text, so that "unchanged" can be compared whole.
QString dump(store::SessionDatabase& db) {
    QString text;
    store::Statement s =
        db.database().prepare(QStringLiteral("SELECT %1 FROM \"Messages\" ORDER BY \"Index\"")
                                  .arg(QLatin1String(store::SessionDatabase::messageColumns())));
    while (s.next()) {
        const store::MessageRecord m = store::SessionDatabase::readMessage(s);
        text += u"%1 f%2 s%3 d%4 a%5 %6\n"_s.arg(m.index)
                    .arg(m.folder)
                    .arg(m.status)
                    .arg(m.data)
                    .arg(m.area)
                    .arg(m.subj);
    }
    return text;
}

QStringList zipEntries(const QString& path) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    QStringList names;
    if (!archive)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.append(QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0)));
    zip_discard(archive);
    return names;
}

QByteArray zipEntry(const QString& path, const QString& name) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    QByteArray bytes;
    if (!archive)
        return bytes;
    zip_stat_t stat;
    if (zip_stat(archive, name.toUtf8().constData(), 0, &stat) == 0) {
        zip_file_t* file = zip_fopen(archive, name.toUtf8().constData(), 0);
        bytes.resize(qsizetype(stat.size));
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
    }
    zip_discard(archive);
    return bytes;
}

} // namespace

class tst_ReplyPacketBuilder : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void qwkReplySettlesTheSession();
    void omenReplyPacksEveryFile_data();
    void omenReplyPacksEveryFile();
    void packingFailureLeavesSessionAsItWas_data();
    void packingFailureLeavesSessionAsItWas();
    void arjReplyMadeByRealArj();
    void waitingReplyIsMerged();
    void unusableUploadFolder_data();
    void unusableUploadFolder();
    void archiveIsReadBack_data();
    void archiveIsReadBack();
    void crashedArchiverNamesTheSignal();
    void idWithSemicolonStaysOneName();
    void leftoverAssemblyFoldersGo();
    void databaseTextStaysOutOfTheMessage();
    void realArchiversTakeNamesStartingWithADash_data();
    void realArchiversTakeNamesStartingWithADash();

private:
    QString makeSession(int format, int archiver, int selectArea = 0);
    qint64 add(store::SessionDatabase& db, int folder, int status, int data, int area,
               const QString& subject, const QString& to = u"(kaikki)"_s);
    reply::SaveReplyResult save(store::SessionDatabase& db, store::ProcessRunner& runner);
    QString upload() const { return env_->path(u"upload/"_s); }
    // The subjects of the QWK reply in archive, as rilo's own reader reads them back.
    QStringList readBack(const QString& archive);

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> settings_;
    test::ScriptedDialogs dialogs_;
    int counter_ = 0;
};

void tst_ReplyPacketBuilder::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    settings_ = std::make_unique<store::SettingsStore>(env_->path(u"rilo.ini"_s));
    settings_->save(store::settings::UploadFolder, upload());
    dialogs_ = test::ScriptedDialogs();
}

void tst_ReplyPacketBuilder::cleanup() {
    settings_.reset();
    env_.reset();
}

QString tst_ReplyPacketBuilder::makeSession(int format, int archiver, int selectArea) {
    const QString path = env_->path(u"s%1.dks"_s.arg(++counter_));
    store::SessionDatabase::create(path);
    store::SessionDatabase db(path);
    store::SessionRecord record;
    record.format = format;
    record.archiver = archiver;
    record.bbsId = format == store::packetformat::Omen ? u"12"_s : u"ABC"_s;
    record.bbsName = u"Testi"_s;
    record.selectArea = selectArea;
    db.saveSession(record);
    db.addArea({0, u"Yleinen"_s, 1, store::areastatus::Qwk});
    db.addArea({0, u"Atari"_s, 2, store::areastatus::Qwk});
    return path;
}

qint64 tst_ReplyPacketBuilder::add(store::SessionDatabase& db, int folder, int status, int data,
                                   int area, const QString& subject, const QString& to) {
    store::MessageRecord m;
    m.folder = folder;
    m.status = status;
    m.data = data;
    m.area = area;
    m.nbr = folder == store::folder::Outbox && data < 0 ? 0 : 100 + counter_++;
    m.subj = subject;
    m.from = u"Matti Meikäläinen"_s;
    m.to = to;
    m.date = QDateTime(QDate(1999, 3, 5), QTime(14, 7), Qt::UTC);
    m.body = u"Hei\r\nrivi kaksi\r\n"_s;
    return db.addMessage(m);
}

reply::SaveReplyResult tst_ReplyPacketBuilder::save(store::SessionDatabase& db,
                                                    store::ProcessRunner& runner) {
    importer::SilentProgress progress;
    reply::ReplyPacketBuilder builder(db, *settings_, dialogs_, progress, runner);
    return builder.save();
}

QStringList tst_ReplyPacketBuilder::readBack(const QString& archive) {
    using namespace store;
    const QString backPath = env_->path(u"back%1.dks"_s.arg(++counter_));
    SessionDatabase::create(backPath);
    SessionDatabase back(backPath);
    back.saveSession(SessionRecord{});
    importer::SilentProgress progress;
    importer::QwkReader reader(back, *settings_, progress);
    const QByteArray control =
        test::qwkControlDat("Testi", "ABC", "MATTI", {{1, "Yleinen"}, {2, "Atari"}}, 1);
    if (!reader.readData(control, zipEntry(archive, u"ABC.msg"_s)).ok)
        return {};
    Statement subjects =
        back.database().prepare("SELECT \"Subj\" FROM \"Messages\" ORDER BY \"Index\"");
    QStringList found;
    while (subjects.next())
        found.append(subjects.columnText(0));
    return found;
}

void tst_ReplyPacketBuilder::qwkReplySettlesTheSession() {
    using namespace store;
    SessionDatabase db(makeSession(packetformat::Qwk, archiver::Zip));
    const qint64 fresh =
        add(db, folder::Outbox, msgstatus::Public, msgdata::NoChange, 1, u"Uusi"_s);
    const qint64 deleted =
        add(db, folder::Deleted, msgstatus::Public | msgstatus::DeletePending, 0, 1, u"Pois"_s);
    const qint64 moved =
        add(db, folder::Incoming, msgstatus::Public | msgstatus::MovePending, 1, 2, u"Siirto"_s);
    const qint64 movedPrivate =
        add(db, folder::Incoming, msgstatus::Public | msgstatus::MovePrivateChanged, 1, 2,
            u"Siirto2"_s);
    const qint64 toggled =
        add(db, folder::Incoming, msgstatus::Private | msgstatus::PrivateChanged, 1, 1, u"Yksi"_s);
    const qint64 untouched =
        add(db, folder::Incoming, msgstatus::Public, msgdata::NoChange, 1, u"Vanha"_s);
    const qint64 held = add(db, folder::Outbox, msgstatus::Public, msgdata::NoChange, 1,
                            u"Toinen"_s, u"Matti;Maija"_s);

    store::QtProcessRunner runner;
    const reply::SaveReplyResult result = save(db, runner);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.archivePath, upload() + u"ABC.rep"_s);
    QCOMPARE(zipEntries(result.archivePath), QStringList{u"ABC.msg"_s});
    // Nothing loose is left in the upload folder.
    QCOMPARE(QDir(upload()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"ABC.rep"_s});

    QCOMPARE(db.message(fresh)->folder, folder::Sent);
    QCOMPARE(db.message(held)->folder, folder::Sent);
    QVERIFY(!db.message(deleted));
    const MessageRecord m = *db.message(moved);
    QCOMPARE(m.folder, folder::Incoming);
    QCOMPARE(m.area, 2);
    QCOMPARE(m.data, msgdata::NoChange);
    QCOMPARE(m.status, msgstatus::Public);
    QCOMPARE(db.message(movedPrivate)->status, msgstatus::Private);
    QCOMPARE(db.message(toggled)->status, msgstatus::Public);
    QCOMPARE(db.message(toggled)->folder, folder::Incoming);
    QCOMPARE(*db.message(untouched), *db.message(untouched));
    QCOMPARE(db.message(untouched)->folder, folder::Incoming);

    // The reply reads back: one copy of the first message and two of the second.
    QCOMPARE(readBack(result.archivePath), (QStringList{u"Uusi"_s, u"Toinen"_s, u"Toinen"_s}));
}

void tst_ReplyPacketBuilder::omenReplyPacksEveryFile_data() {
    QTest::addColumn<int>("selectArea");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("no area selection")
        << 0
        << QStringList{u"Trash12.pst"_s, u"Wordskip.pst"_s, u"header12.bbs"_s, u"msg1200.txt"_s};
    QTest::newRow("area selection")
        << 1
        << QStringList{u"Select12.cnf"_s, u"Trash12.pst"_s, u"Wordskip.pst"_s, u"header12.bbs"_s,
                       u"msg1200.txt"_s};
}

void tst_ReplyPacketBuilder::omenReplyPacksEveryFile() {
    QFETCH(int, selectArea);
    QFETCH(QStringList, files);
    using namespace store;
    SessionDatabase db(makeSession(packetformat::Omen, archiver::Zip, selectArea));
    add(db, folder::Outbox, msgstatus::Public, msgdata::NoChange, 1, u"Uusi"_s);
    store::QtProcessRunner runner;
    const reply::SaveReplyResult result = save(db, runner);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.archivePath, upload() + u"return12.zip"_s);
    QStringList entries = zipEntries(result.archivePath);
    entries.sort(Qt::CaseInsensitive);
    files.sort(Qt::CaseInsensitive);
    QCOMPARE(entries, files);
    QCOMPARE(QDir(upload()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"return12.zip"_s});
}

void tst_ReplyPacketBuilder::packingFailureLeavesSessionAsItWas_data() {
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("archiver missing") << false << -1 << u"ei löytynyt"_s;
    QTest::newRow("archiver fails") << true << 2 << u"paluuarvo 2"_s;
    QTest::newRow("no archive made") << true << 0 << u"ei tehnyt"_s;
}

void tst_ReplyPacketBuilder::packingFailureLeavesSessionAsItWas() {
    QFETCH(bool, started);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    using namespace store;
    const QString path = makeSession(packetformat::Qwk, archiver::Arj);
    SessionDatabase db(path);
    add(db, folder::Outbox, msgstatus::Public, msgdata::NoChange, 1, u"Uusi"_s);
    add(db, folder::Deleted, msgstatus::Public | msgstatus::DeletePending, 0, 1, u"Pois"_s);
    add(db, folder::Incoming, msgstatus::Private | msgstatus::PrivateChanged, 1, 1, u"Yksi"_s);
    const QString before = dump(db);

    FakeRunner runner;
    runner.result.started = started;
    runner.result.exitCode = exitCode;
    const reply::SaveReplyResult result = save(db, runner);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(expected), qPrintable(result.error));
    QCOMPARE(runner.calls.value(0).mid(0, 3), (QStringList{u"arj"_s, u"a"_s, u"./ABC.rep"_s}));
    QCOMPARE(runner.calls.value(0).value(3), u"./ABC.msg"_s);
    QCOMPARE(dump(db), before);
    QVERIFY(
        QDir(upload()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

void tst_ReplyPacketBuilder::arjReplyMadeByRealArj() {
    using namespace store;
    SessionDatabase db(makeSession(packetformat::Qwk, archiver::Arj));
    add(db, folder::Outbox, msgstatus::Public, msgdata::NoChange, 1, u"Uusi"_s);
    store::QtProcessRunner runner;
    const reply::SaveReplyResult result = save(db, runner);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.archivePath, upload() + u"ABC.rep"_s);
    QProcess arj;
    arj.start(u"arj"_s, {u"l"_s, result.archivePath});
    QVERIFY(arj.waitForFinished());
    QCOMPARE(arj.exitCode(), 0);
    QVERIFY(arj.readAllStandardOutput().contains("ABC.msg"));
}

void tst_ReplyPacketBuilder::waitingReplyIsMerged() {
    using namespace store;
    SessionDatabase db(makeSession(packetformat::Qwk, archiver::Zip));
    add(db, folder::Outbox, msgstatus::Public, msgdata::NoChange, 1, u"Eka"_s);
    store::QtProcessRunner runner;
    QVERIFY(save(db, runner).ok);
    add(db, folder::Outbox, msgstatus::Public, msgdata::NoChange, 2, u"Toka"_s);
    const reply::SaveReplyResult result = save(db, runner);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(dialogs_.messages.size(), 1);

    QCOMPARE(readBack(result.archivePath), (QStringList{u"Eka"_s, u"Toka"_s}));
}

void tst_ReplyPacketBuilder::unusableUploadFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("not set") << QString() << u"Lähetyskansiota ei ole valittu"_s;
    QTest::newRow("under a file") << u"file.txt/upload/"_s << u"ei voitu luoda"_s;
}

void tst_ReplyPacketBuilder::unusableUploadFolder() {
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QVERIFY(test::writeFile(env_->path(u"file.txt"_s), "x"));
    settings_->save(store::settings::UploadFolder, folder.isEmpty() ? folder : env_->path(folder));
    using namespace store;
    SessionDatabase db(makeSession(packetformat::Qwk, archiver::Zip));
    add(db, folder::Outbox, msgstatus::Public, msgdata::NoChange, 1, u"Uusi"_s);
    const QString before = dump(db);
    store::QtProcessRunner runner;
    const reply::SaveReplyResult result = save(db, runner);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(expected), qPrintable(result.error));
    QCOMPARE(dump(db), before);
}

void tst_ReplyPacketBuilder::archiveIsReadBack_data() {
    QTest::addColumn<int>("archiver");
    QTest::addColumn<int>("listingExit");
    QTest::addColumn<QString>("listing");
    QTest::addColumn<QString>("refusal");
    // The reply file ABC.msg (title block, header, one text block) is 384 bytes.
    const QString uncheckable = u"koska sen sisältöä ei voitu tarkistaa"_s;
    QTest::newRow("garbage, nothing listed")
        << store::archiver::Arj << 0 << QString() << uncheckable;
    QTest::newRow("wrong size") << store::archiver::Arj << 0 << u"ABC.msg  100  90 0.9"_s
                                << u"puuttuu tiedosto ABC.msg"_s;
    QTest::newRow("listed whole") << store::archiver::Arj << 0 << u"ABC.msg  384  90 0.351"_s
                                  << QString();
    QTest::newRow("uc2 cannot list") << store::archiver::Uc2 << 2 << QString()
                                     << u"uc2 ei pystynyt luettelemaan paketin tiedostoja"_s;
}

void tst_ReplyPacketBuilder::archiveIsReadBack() {
    QFETCH(int, archiver);
    QFETCH(int, listingExit);
    QFETCH(QString, listing);
    QFETCH(QString, refusal);
    using namespace store;
    SessionDatabase db(makeSession(packetformat::Qwk, archiver));
    add(db, folder::Outbox, msgstatus::Public, msgdata::NoChange, 1, u"Uusi"_s);
    const QString before = dump(db);
    FakeRunner runner;
    runner.result.started = true;
    runner.result.exitCode = 0;
    runner.listingResult = runner.result;
    runner.listingResult->exitCode = listingExit;
    runner.archiveBytes = "0123456789";
    runner.listing = listing;
    const reply::SaveReplyResult result = save(db, runner);
    const QString program = archiver == archiver::Uc2 ? u"uc2"_s : u"arj"_s;
    QCOMPARE(runner.calls.value(1).mid(0, 3), (QStringList{program, u"l"_s, u"./ABC.rep"_s}));
    if (refusal.isEmpty()) {
        QVERIFY2(result.ok, qPrintable(result.error));
        return;
    }
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(u"ABC.rep"_s), qPrintable(result.error));
    QVERIFY2(result.error.contains(refusal), qPrintable(result.error));
    if (!refusal.startsWith(u"puuttuu"_s)) {
        // An archive that could not be checked comes with what to do next.
        QVERIFY2(result.error.contains(u"ZIP-muodossa"_s), qPrintable(result.error));
    }
    QCOMPARE(dump(db), before);
    QVERIFY(
        QDir(upload()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

void tst_ReplyPacketBuilder::crashedArchiverNamesTheSignal() {
    using namespace store;
    SessionDatabase db(makeSession(packetformat::Qwk, archiver::Arj));
    add(db, folder::Outbox, msgstatus::Public, msgdata::NoChange, 1, u"Uusi"_s);
    FakeRunner runner;
    runner.result.started = true;
    runner.result.crashed = true;
    runner.result.exitCode = 11;
    const reply::SaveReplyResult result = save(db, runner);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(u"kaatui, signaali 11"_s), qPrintable(result.error));
    QVERIFY(!result.error.contains(u"paluuarvo"_s));
}

void tst_ReplyPacketBuilder::idWithSemicolonStaysOneName() {
    using namespace store;
    const QString path = makeSession(packetformat::Qwk, archiver::Zip);
    SessionDatabase db(path);
    SessionRecord record = db.session();
    record.bbsId = u"A;B"_s;
    db.saveSession(record);
    add(db, folder::Outbox, msgstatus::Public, msgdata::NoChange, 1, u"Uusi"_s);
    store::QtProcessRunner runner;
    const reply::SaveReplyResult result = save(db, runner);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.archivePath, upload() + u"A;B.rep"_s);
    QCOMPARE(zipEntries(result.archivePath), QStringList{u"A;B.msg"_s});
}

void tst_ReplyPacketBuilder::leftoverAssemblyFoldersGo() {
    // A killed save left its folder with a half-written archive; a running one keeps its own.
    const QString dead = upload() + u".rilo-vastaus-999999999-abcdef/"_s;
    const QString live =
        upload() + u".rilo-vastaus-%1-abcdef/"_s.arg(QCoreApplication::applicationPid());
    QVERIFY(test::writeFile(dead + u"ABC.rep"_s, "PK\x03\x04half"));
    QVERIFY(test::writeFile(live + u"ABC.rep"_s, "PK\x03\x04half"));
    using namespace store;
    SessionDatabase db(makeSession(packetformat::Qwk, archiver::Zip));
    add(db, folder::Outbox, msgstatus::Public, msgdata::NoChange, 1, u"Uusi"_s);
    store::QtProcessRunner runner;
    QVERIFY(save(db, runner).ok);
    QVERIFY(!QFileInfo::exists(dead));
    QVERIFY(QFileInfo::exists(live));
}

void tst_ReplyPacketBuilder::databaseTextStaysOutOfTheMessage() {
    using namespace store;
    SessionDatabase db(makeSession(packetformat::Qwk, archiver::Zip));
    add(db, folder::Outbox, msgstatus::Public, msgdata::NoChange, 1, u"Uusi"_s);
    const QString before = dump(db);
    db.database().exec("PRAGMA query_only = 1");
    store::QtProcessRunner runner;
    const reply::SaveReplyResult result = save(db, runner);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.endsWith(u"ei voitu päivittää: tiedostoon ei voi kirjoittaa."_s),
             qPrintable(result.error));
    QVERIFY(!result.details.isEmpty());
    QVERIFY(!result.error.contains(result.details));
    db.database().exec("PRAGMA query_only = 0");
    QCOMPARE(dump(db), before);
}

void tst_ReplyPacketBuilder::realArchiversTakeNamesStartingWithADash_data() {
    QTest::addColumn<int>("archiver");
    QTest::addColumn<QString>("program");
    QTest::newRow("arj") << int(store::archiver::Arj) << u"arj"_s;
    QTest::newRow("lha") << int(store::archiver::Lha) << u"lha"_s;
}

void tst_ReplyPacketBuilder::realArchiversTakeNamesStartingWithADash() {
    QFETCH(int, archiver);
    QFETCH(QString, program);
    if (QStandardPaths::findExecutable(program).isEmpty())
        QSKIP("archiver not installed");
    using namespace store;
    SessionDatabase db(makeSession(packetformat::Qwk, archiver));
    SessionRecord record = db.session();
    record.bbsId = u"-X"_s;
    db.saveSession(record);
    add(db, folder::Outbox, msgstatus::Public, msgdata::NoChange, 1, u"Uusi"_s);
    store::QtProcessRunner runner;
    // The archive is read back by listing it, so success means the file is in it whole.
    const reply::SaveReplyResult result = save(db, runner);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.archivePath, upload() + u"-X.rep"_s);
    QCOMPARE(QDir(upload()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"-X.rep"_s});
}

QTEST_GUILESS_MAIN(tst_ReplyPacketBuilder)
#include "tst_ReplyPacketBuilder.moc"
