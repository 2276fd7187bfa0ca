/*
 * Runs whole packet imports against a temporary environment and checks what they leave behind: the
 * session database, the settings, the work folder and the packet itself. Qt Test calls init() and
 * cleanup() around each test and each data row, so a case starts with its own folders and
 * settings. A typical test builds a packet with writePacket(), passes it through open() and then
 * reads the stored session back through a fresh SessionDatabase. Fakes stand in for the clock, the
 * dialogs and, in one failure test, the external archiver; the texts checked in errors and notes
 * are the Finnish ones shown to the user.
 */
#include "PacketFixtures.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "import/PacketOpener.h"
#include "import/PacketUnpacker.h"
#include "import/ZipReadAhead.h"
#include "session/FolderCounts.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
using test::QwkMessage;

namespace {

// Stands in for the external archiver. It starts no program and unpacks nothing; it hands back
// whatever result the test stored beforehand, so a missing program or a bad exit status can be
// staged without having one.
class FakeRunner : public store::ProcessRunner {
public:
    store::ProcessResult run(const QString& program, const QStringList& arguments,
                             const QString& folder) override {
        // The program name goes first in the list, so a recorded call compares as one command
        // line, for example {"arj", "e", "-y", "./omen12.arj"}. calls and folders grow together:
        // the same index in both describes the same run.
        calls.append(QStringList{program} + arguments);
        folders.append(folder);
        return result;
    }
    store::ProcessResult result;
    QList<QStringList> calls;
    QStringList folders;
};

// Asks the job to stop once it has counted a few messages.
class CancellingProgress : public importer::SilentProgress {
public:
    // The text is ignored; only the number of updates matters. After the second one
    // cancelRequested() turns true and stays true, because counted_ never goes down.
    void setCounter(const QString&) override { ++counted_; }
    // Counts come here as the text a window would show.
    void setCount(qint64 done, qint64 total) override { ImportProgress::setCount(done, total); }
    bool cancelRequested() const override { return counted_ >= 2; }

private:
    int counted_ = 0;
};

// Gives each import the same moment, so that nothing taken from the clock varies with the day or
// time zone of the run.
class FixedClock : public store::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC); }
};

// The two areas here are the ones the tests rely on later: area 1 "Yleinen" and area 2 "Atari".
// The BBS name also decides the session's file name, so the default leads to "Testi BBS.dks". Pass
// another name to get a packet that can be told apart from the usual one.
QByteArray sampleControl(const QByteArray& bbsName = "Testi BBS") {
    return test::qwkControlDat(bbsName, "TESTI", "MATTI MEIKALAINEN",
                               {{1, "Yleinen"}, {2, "Atari"}}, 2);
}

// Two messages, one per area. The first keeps the defaults of QwkMessage; the second is moved to
// number 2 in area 2. Many tests expect exactly these two in messageCount().
QByteArray sampleMessages() {
    QwkMessage first;
    QwkMessage second;
    second.number = "2";
    second.conference = 2;
    return test::qwkMessagesDat({first, second});
}

} // namespace

class tst_PacketOpener : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared here. A slot whose name ends in _data
    // is not a test: it supplies the rows for the test of the same name, which then runs once for
    // each row.
    void init();
    void cleanup();
    void opensZipQwk_data();
    void opensZipQwk();
    void recognisesArchivers_data();
    void recognisesArchivers();
    void opensArjPacketWithRealArj();
    void archiverFailureLeavesNothing_data();
    void archiverFailureLeavesNothing();
    void refusesUnknownPacketName();
    void missingControlFileIsReported();
    void zipEntryLeavingWorkFolderIsRefused();
    void deletesPacketOnlyAfterSuccess();
    void cancelledImportLeavesNothing();
    void existingSessionIsReplacedWithoutAsking();
    void registersMailSystemOnce();
    void leftoversAreNeverRead();
    void notAnArchiveSaysSo();
    void replacedSessionHandsItsOutboxOn();
    void samplePackets_data();
    void samplePackets();
    void answersLinkedWithAndWithoutFilters_data();
    void answersLinkedWithAndWithoutFilters();

private:
    // runner and readAhead are borrowed for the length of the call. With a null runner the real
    // process runner is used; with a null readAhead nothing has been read in advance.
    importer::OpenPacketResult open(const QString& packet, store::ProcessRunner* runner = nullptr,
                                    const importer::OpenPacketOptions& options = {},
                                    importer::ZipReadAhead* readAhead = nullptr);
    QString writePacket(const QString& name, const QList<QPair<QString, QByteArray>>& entries);
    int messageCount(const QString& session);

    // The order of these members matters: settings_ is opened on a path that folders_ gives, and
    // both are created after env_. Destruction runs the other way round, as in cleanup().
    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::AppFolders> folders_;
    std::unique_ptr<store::SettingsStore> settings_;
    test::ScriptedDialogs dialogs_;
};

// If the QVERIFY fails, it returns before settings_ exists, and Qt Test then skips the test
// function, so no test meets a null settings_. dialogs_ is assigned anew because one
// tst_PacketOpener object serves all the tests, and requests recorded by an earlier one would
// otherwise still be there.
void tst_PacketOpener::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    folders_ = std::make_unique<store::AppFolders>();
    QVERIFY(folders_->ensureExists());
    settings_ = std::make_unique<store::SettingsStore>(folders_->settingsFile());
    dialogs_ = test::ScriptedDialogs();
}

// Released in the reverse order of init(), so the settings are closed while the environment they
// were opened in still exists.
void tst_PacketOpener::cleanup() {
    settings_.reset();
    folders_.reset();
    env_.reset();
}

// Builds a new PacketOpener for each call, so two imports in one test share only what is on disk,
// settings_, folders_ and dialogs_. The runner, progress and clock made here end with the call; a
// test that needs another progress object must build its own opener, as
// cancelledImportLeavesNothing() does.
importer::OpenPacketResult tst_PacketOpener::open(const QString& packet,
                                                  store::ProcessRunner* runner,
                                                  const importer::OpenPacketOptions& options,
                                                  importer::ZipReadAhead* readAhead) {
    store::QtProcessRunner realRunner;
    importer::SilentProgress progress;
    FixedClock clock;
    importer::PacketOpener opener(*folders_, *settings_, dialogs_, progress,
                                  runner ? *runner : realRunner, clock, readAhead);
    return opener.open(packet, options);
}

// Puts the archive in the environment's download folder, creating that folder when needed. Returns
// an empty path if writing fails: QVERIFY cannot be used here, since it returns without a value,
// so the failure shows up in the caller's checks on the import.
QString tst_PacketOpener::writePacket(const QString& name,
                                      const QList<QPair<QString, QByteArray>>& entries) {
    const QString path = env_->path(u"download/"_s + name);
    QDir().mkpath(QFileInfo(path).path());
    if (!test::writeZip(path, entries))
        return {};
    return path;
}

// Opens the session only for the count and closes it on return, so no open database is left behind
// to get in the way of a later import to the same path.
int tst_PacketOpener::messageCount(const QString& session) {
    store::SessionDatabase db(session);
    return db.messageCount();
}

// Old packets come with names in either case, so both must give the same session. The third row
// repeats the first with the read-ahead object in use and must end in the same result.
void tst_PacketOpener::opensZipQwk_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("messages");
    QTest::addColumn<bool>("readAhead");
    QTest::newRow("upper case names") << u"CONTROL.DAT"_s << u"MESSAGES.DAT"_s << false;
    QTest::newRow("lower case names") << u"control.dat"_s << u"messages.dat"_s << false;
    QTest::newRow("read ahead at start-up") << u"CONTROL.DAT"_s << u"MESSAGES.DAT"_s << true;
}

void tst_PacketOpener::opensZipQwk() {
    QFETCH(QString, control);
    QFETCH(QString, messages);
    QFETCH(bool, readAhead);
    // The index and bulletin files are extras beside the two needed ones. They are there so that
    // the check for an empty work folder further down also covers files that hold no messages.
    const QString packet = writePacket(u"SAMPLE.QWK"_s, {{control, sampleControl()},
                                                         {messages, sampleMessages()},
                                                         {u"000.NDX"_s, "x"},
                                                         {u"BLT-0.1"_s, "bulletin"}});
    // Declared outside the if, so that the object outlives the call to open() that is given its
    // address. When it is left empty a null pointer is passed instead.
    std::optional<importer::ZipReadAhead> ahead;
    if (readAhead)
        ahead.emplace(packet);
    const importer::OpenPacketResult result = open(packet, nullptr, {}, ahead ? &*ahead : nullptr);
    QVERIFY2(result.ok, qPrintable(result.error));
    // No sessions folder set yet: the session goes to the first-start folder.
    QCOMPARE(result.sessionPath, folders_->firstStartSessionsFolder() + u"Testi BBS.dks"_s);
    store::SessionDatabase db(result.sessionPath);
    const store::SessionRecord session = db.session();
    QCOMPARE(session.archiver, store::archiver::Zip);
    QCOMPARE(session.bbsId, u"TESTI"_s);
    QCOMPARE(db.areas().size(), 2);
    QCOMPARE(db.messageCount(), 2);
    // The import's own folder went with every file of the packet.
    QVERIFY(QDir(folders_->workFolder())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                .isEmpty());
    // Comparing the whole listing, hidden entries included, also catches a temporary or backup
    // file left beside the finished session.
    QCOMPARE(QDir(folders_->firstStartSessionsFolder())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"Testi BBS.dks"_s});
    // Deleting the packet is a setting that this test leaves alone, and without it the packet
    // stays.
    QVERIFY(QFileInfo::exists(packet));
}

// The rows pin down how name and content share the decision. "arj by extension" has the opening
// bytes of a ZIP file and must still give 1, so the extension wins. A .QWK name says nothing about
// the archiver, so there the bytes decide. The lha mark is found at its offset of two bytes, and
// -1 means that neither way gave an answer.
void tst_PacketOpener::recognisesArchivers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("firstBytes");
    QTest::addColumn<int>("archiver");
    QTest::newRow("zip by bytes") << u"SAMPLE.QWK"_s << QByteArray("PK\x03\x04", 4) << 0;
    QTest::newRow("upper-case ZIP by bytes") << u"SAMPLE.ZIP"_s << QByteArray("PK\x03\x04", 4) << 0;
    QTest::newRow("arj by extension") << u"omen12.arj"_s << QByteArray("PK\x03\x04", 4) << 1;
    // The explicit length is needed: without it QByteArray would stop at the first zero byte and
    // keep two bytes instead of four.
    QTest::newRow("arj by bytes") << u"SAMPLE.QWK"_s << QByteArray("\x60\xEA\x00\x00", 4) << 1;
    QTest::newRow("lha by bytes") << u"SAMPLE.QWK"_s << QByteArray("xx-lh5-") << 2;
    QTest::newRow("rar by bytes") << u"SAMPLE.QWK"_s << QByteArray("Rar!") << 3;
    QTest::newRow("uc2 by extension") << u"omen12.uc2"_s << QByteArray() << 4;
    QTest::newRow("nothing") << u"SAMPLE.QWK"_s << QByteArray("Produced") << -1;
}

void tst_PacketOpener::recognisesArchivers() {
    QFETCH(QString, name);
    QFETCH(QByteArray, firstBytes);
    QFETCH(int, archiver);
    // The signature is consulted only when the extension gives a negative answer. With
    // "omen12.uc2" the bytes are empty and are never looked at.
    int found = importer::archiverByExtension(name);
    if (found < 0)
        found = importer::archiverBySignature(firstBytes);
    QCOMPARE(found, archiver);
}

// Goes through the real program both ways: arj packs the files here, and the import starts it
// again to unpack them. The packet is then given a .QWK name, so the archiver has to be recognised
// from the content.
void tst_PacketOpener::opensArjPacketWithRealArj() {
    const QString source = env_->path(u"arjsource/"_s);
    QVERIFY(test::writeFile(source + u"CONTROL.DAT"_s, sampleControl()));
    QVERIFY(test::writeFile(source + u"MESSAGES.DAT"_s, sampleMessages()));
    QProcess arj;
    arj.setWorkingDirectory(source);
    arj.start(u"arj"_s, {u"a"_s, u"-y"_s, u"packet.arj"_s, u"CONTROL.DAT"_s, u"MESSAGES.DAT"_s});
    // waitForFinished() also returns false when the program could not be started, which is why the
    // message speaks of a missing installation.
    QVERIFY2(arj.waitForFinished(), "arj must be installed");
    QCOMPARE(arj.exitCode(), 0);
    const QString packet = env_->path(u"download/ARJTEST.QWK"_s);
    // QFile::copy() does not create folders, so the target folder has to exist before the copy.
    QDir().mkpath(QFileInfo(packet).path());
    QVERIFY(QFile::copy(source + u"packet.arj"_s, packet));

    const importer::OpenPacketResult result = open(packet);
    QVERIFY2(result.ok, qPrintable(result.error));
    store::SessionDatabase db(result.sessionPath);
    QCOMPARE(db.session().archiver, store::archiver::Arj);
    QCOMPARE(db.messageCount(), 2);
}

void tst_PacketOpener::archiverFailureLeavesNothing_data() {
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing program") << false << -1 << u"ei löytynyt"_s;
    QTest::newRow("exit status 1") << true << 1 << u"ei pystynyt purkamaan"_s;
}

// The runner fails in two ways: the program never starts, or it ends with status 1. Each has its
// own message to the user, and in both cases the work folder must be empty, the packet still in
// place, no session stored and no BBS registered.
void tst_PacketOpener::archiverFailureLeavesNothing() {
    QFETCH(bool, started);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    const QString packet = env_->path(u"download/omen12.arj"_s);
    QVERIFY(test::writeFile(packet, "\x60\xEA garbage"));
    FakeRunner runner;
    runner.result.started = started;
    runner.result.exitCode = exitCode;
    runner.result.errorOutput = u"ARJ: CRC error in MESSAGES.DAT"_s;
    const importer::OpenPacketResult result = open(packet, &runner);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(expected), qPrintable(result.error));
    // The archiver's own English words go only to the details.
    QVERIFY(!result.error.contains(u"CRC error"_s));
    // Error output is set in both rows, but it may reach the details only if the program did
    // start. The "missing program" row therefore expects it to be absent.
    QCOMPARE(result.details.contains(u"CRC error"_s), started);
    QVERIFY(result.error.contains(u"arj"_s));
    // value(0) gives an empty list if the archiver was never called, so the comparison fails
    // normally instead of reading past the end. The packet is named relative to the folder of the
    // call, and that folder is the import's own below the work folder.
    QCOMPARE(runner.calls.value(0), (QStringList{u"arj"_s, u"e"_s, u"-y"_s, u"./omen12.arj"_s}));
    QVERIFY(runner.folders.value(0).startsWith(folders_->workFolder() + u"tuonti-"_s));
    QVERIFY(QDir(folders_->workFolder())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                .isEmpty());
    QVERIFY(QFileInfo::exists(packet));
    QVERIFY(QDir(folders_->firstStartSessionsFolder()).entryList(QDir::Files).isEmpty());
    QCOMPARE(settings_->get(store::settings::BbsList.section, u"BBSCount"_s, u"0"_s), u"0"_s);
}

void tst_PacketOpener::refusesUnknownPacketName() {
    // The content is a complete, valid packet, so the refusal can only come from the .dat name.
    const QString packet = writePacket(u"paketti.dat"_s, {{u"CONTROL.DAT"_s, sampleControl()},
                                                          {u"MESSAGES.DAT"_s, sampleMessages()}});
    const importer::OpenPacketResult result = open(packet);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(u"paketti.dat"_s), qPrintable(result.error));
    QVERIFY(QDir(folders_->firstStartSessionsFolder()).entryList(QDir::Files).isEmpty());
}

void tst_PacketOpener::missingControlFileIsReported() {
    const QString packet = writePacket(u"BROKEN.QWK"_s, {{u"MESSAGES.DAT"_s, sampleMessages()}});
    const importer::OpenPacketResult result = open(packet);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(u"CONTROL.DAT"_s, Qt::CaseInsensitive),
             qPrintable(result.error));
    QVERIFY(QDir(folders_->firstStartSessionsFolder()).entryList(QDir::Files).isEmpty());
}

void tst_PacketOpener::zipEntryLeavingWorkFolderIsRefused() {
    const QString packet = writePacket(
        u"EVIL.QWK"_s, {{u"../escaped.txt"_s, "x"}, {u"CONTROL.DAT"_s, sampleControl()}});
    const importer::OpenPacketResult result = open(packet);
    QVERIFY(!result.ok);
    // This packet also lacks MESSAGES.DAT and would fail in any case. Looking for the entry's name
    // in the error shows that the import stopped because of that entry.
    QVERIFY(result.error.contains(u"../escaped.txt"_s));
    QVERIFY(!QFileInfo::exists(folders_->programFolder() + u"escaped.txt"_s));
}

void tst_PacketOpener::deletesPacketOnlyAfterSuccess() {
    // With deletion switched on, the failed import must still leave its packet, as it may be the
    // user's only copy. The successful one after it shows that the setting does take effect.
    settings_->save(store::settings::DeletePacketsOnOpen, u"1"_s);
    const QString broken = writePacket(u"BROKEN.QWK"_s, {{u"MESSAGES.DAT"_s, sampleMessages()}});
    QVERIFY(!open(broken).ok);
    QVERIFY(QFileInfo::exists(broken));
    const QString good = writePacket(u"GOOD.QWK"_s, {{u"CONTROL.DAT"_s, sampleControl()},
                                                     {u"MESSAGES.DAT"_s, sampleMessages()}});
    QVERIFY(open(good).ok);
    QVERIFY(!QFileInfo::exists(good));
}

void tst_PacketOpener::cancelledImportLeavesNothing() {
    // Five messages are more than the two counter updates after which CancellingProgress asks to
    // stop, so the request comes while there is still work left.
    QList<QwkMessage> many(5);
    for (int i = 0; i < many.size(); ++i)
        many[i].number = QByteArray::number(i + 1);
    const QString packet =
        writePacket(u"MANY.QWK"_s, {{u"CONTROL.DAT"_s, sampleControl()},
                                    {u"MESSAGES.DAT"_s, test::qwkMessagesDat(many)}});
    // Compared byte for byte after the import: a cancelled import must not register the BBS or
    // change any other setting in the file.
    const QByteArray settingsBefore = test::readFile(folders_->settingsFile());
    store::QtProcessRunner runner;
    CancellingProgress progress;
    FixedClock clock;
    importer::PacketOpener opener(*folders_, *settings_, dialogs_, progress, runner, clock);
    const importer::OpenPacketResult result = opener.open(packet);
    QVERIFY(!result.ok);
    QVERIFY(result.error.contains(u"keskeytettiin"_s));
    QVERIFY(QDir(folders_->firstStartSessionsFolder()).entryList(QDir::Files).isEmpty());
    settings_->sync();
    QCOMPARE(test::readFile(folders_->settingsFile()), settingsBefore);
    QVERIFY(QFileInfo::exists(packet));
}

void tst_PacketOpener::existingSessionIsReplacedWithoutAsking() {
    settings_->save(store::settings::Sessions, env_->path(u"sessions"_s));
    const QString packet = writePacket(u"SAMPLE.QWK"_s, {{u"CONTROL.DAT"_s, sampleControl()},
                                                         {u"MESSAGES.DAT"_s, sampleMessages()}});
    const QString expected = env_->path(u"sessions/Testi BBS.dks"_s);
    QVERIFY(QDir().mkpath(env_->path(u"sessions"_s)));
    // The old file is plain text, not a database. It must still be replaced and kept unchanged as
    // .bak, and since it holds no messages to carry over or decisions to warn about, the result
    // has one note and no warnings.
    QVERIFY(test::writeFile(expected, "old"));
    const importer::OpenPacketResult result = open(packet);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.sessionPath, expected);
    QVERIFY(dialogs_.fileRequests.isEmpty());
    QVERIFY(dialogs_.questions.isEmpty());
    QVERIFY(dialogs_.messages.isEmpty());
    QCOMPARE(result.notes.size(), 1);
    QVERIFY2(result.notes.first().contains(u"korvattiin"_s), qPrintable(result.notes.first()));
    QVERIFY(result.warnings.isEmpty());
    QCOMPARE(test::readFile(expected + u".bak"_s), QByteArray("old"));
    QCOMPARE(messageCount(expected), 2);
}

// The first import writes the BBS's settings from the control file; the second, from the same BBS,
// must find that entry instead of adding another. Among the values, the user name is stored as
// "Matti Meikalainen" although the packet has it in capitals.
void tst_PacketOpener::registersMailSystemOnce() {
    namespace settings = store::settings;
    const QString first = writePacket(u"FIRST.QWK"_s, {{u"CONTROL.DAT"_s, sampleControl()},
                                                       {u"MESSAGES.DAT"_s, sampleMessages()}});
    QVERIFY(open(first).ok);
    QCOMPARE(settings_->readList(settings::BbsList), QStringList{u"Testi BBS"_s});
    const store::ListSetting areas = settings::bbsAreaList(u"Testi BBS"_s);
    QCOMPARE(settings_->readList(areas), (QStringList{u"1;Yleinen;71"_s, u"2;Atari;71"_s}));
    const QString section = settings::bbsSection(u"Testi BBS"_s);
    QCOMPARE(settings_->get(section, u"BBSid"_s, {}), u"TESTI"_s);
    QCOMPARE(settings_->get(section, u"PCBoard"_s, {}), u"True"_s);
    QCOMPARE(settings_->get(section, u"Format"_s, {}), u"2"_s);
    // The stored value is a single space. The empty default makes a missing key differ from it, so
    // the check proves that the key was written.
    QCOMPARE(settings_->get(section, u"Phone"_s, {}), u" "_s);
    QCOMPARE(settings_->get(section, u"User"_s, {}), u"Matti Meikalainen"_s);
    QCOMPARE(settings_->get(section, u"QWKE"_s, {}), u"False"_s);

    const QByteArray moreAreas = test::qwkControlDat(
        "Testi BBS", "TESTI", "MATTI MEIKALAINEN", {{1, "Yleinen"}, {2, "Atari"}, {3, "Uusi"}}, 2);
    // A QWKE system's packet carries TOREADER.EXT: its replies may carry long header lines.
    const QString second = writePacket(u"SECOND.QWK"_s, {{u"CONTROL.DAT"_s, moreAreas},
                                                         {u"MESSAGES.DAT"_s, sampleMessages()},
                                                         {u"TOREADER.EXT"_s, "AREA 1 a\r\n"}});
    QVERIFY(open(second).ok);
    QCOMPARE(settings_->get(section, u"QWKE"_s, {}), u"True"_s);
    QCOMPARE(settings_->readList(settings::BbsList), QStringList{u"Testi BBS"_s});
    // The second packet offers a third area, "Uusi", yet the registered list stays at two:
    // importing again updates the QWKE flag but does not extend the areas already saved.
    QCOMPARE(settings_->readList(areas).size(), 2);
}

void tst_PacketOpener::leftoversAreNeverRead() {
    // A killed import of another packet left its files loose and in a folder of its own.
    const QString work = folders_->workFolder();
    QList<QwkMessage> seven;
    for (int i = 0; i < 7; ++i)
        seven.append(QwkMessage{});
    // The number in the folder name is a process id. The first stands for a process that is gone,
    // the second is this test's own and so belongs to one that is running. The import may clear
    // away the former but must leave the latter alone.
    const QString dead = work + u"tuonti-999999999-abcdef/"_s;
    const QString live = work + u"tuonti-%1-abcdef/"_s.arg(QCoreApplication::applicationPid());
    for (const QString& folder : {work, dead, live}) {
        QVERIFY(test::writeFile(folder + u"CONTROL.DAT"_s, sampleControl("Vanha")));
        QVERIFY(test::writeFile(folder + u"MESSAGES.DAT"_s, test::qwkMessagesDat(seven)));
    }

    // This packet has no messages file while the work folder has a loose MESSAGES.DAT. The import
    // must fail; success would mean that the leftover had been taken for part of the packet.
    const QString missing = writePacket(u"PUUTTUU.QWK"_s, {{u"control.dat"_s, sampleControl()}});
    QVERIFY(!open(missing).ok);
    const QString packet = writePacket(u"SAMPLE.QWK"_s, {{u"control.dat"_s, sampleControl()},
                                                         {u"messages.dat"_s, sampleMessages()}});
    const importer::OpenPacketResult result = open(packet);
    QVERIFY2(result.ok, qPrintable(result.error));
    // The leftovers hold seven messages and the packet two, so the count tells which files were
    // read.
    QCOMPARE(messageCount(result.sessionPath), 2);
    QVERIFY(!QFileInfo::exists(dead));
    QVERIFY(QFileInfo::exists(live + u"CONTROL.DAT"_s));
}

void tst_PacketOpener::notAnArchiveSaysSo() {
    // The .QWK name is accepted but the content matches no archiver, which gets a message of its
    // own instead of an unpacking error.
    const QString packet = env_->path(u"download/SAMPLE.QWK"_s);
    QVERIFY(test::writeFile(packet, QByteArray(4096, 'x')));
    const importer::OpenPacketResult result = open(packet);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(u"ei ole pakattu viestipaketti"_s), qPrintable(result.error));
}

// Imports the same packet twice and writes to the first session in between: two unsent messages,
// one sent message and one move not yet sent to the BBS. The messages must follow into the new
// session. The pending move stays behind in the backup and is reported as a warning.
void tst_PacketOpener::replacedSessionHandsItsOutboxOn() {
    using namespace store;
    settings_->save(settings::Sessions, env_->path(u"sessions/"_s));
    const QString packet = writePacket(u"SAMPLE.QWK"_s, {{u"CONTROL.DAT"_s, sampleControl()},
                                                         {u"MESSAGES.DAT"_s, sampleMessages()}});
    const QString first = open(packet).sessionPath;
    QVERIFY(!first.isEmpty());
    {
        // The inner block closes the old session before the second import, which has to rename and
        // replace this very file.
        SessionDatabase old(first);
        MessageRecord m;
        m.folder = folder::Outbox;
        m.status = msgstatus::Public;
        m.data = msgdata::NoChange;
        m.area = 1;
        m.subj = u"Kirjoitettu"_s;
        old.addMessage(m);
        // An area the next packet does not have: the message keeps its number.
        m.area = 9;
        m.subj = u"Kadonnut alue"_s;
        old.addMessage(m);
        // What the user sent from the old session stays in the sent folder.
        m.folder = folder::Sent;
        m.area = 1;
        m.subj = u"Lähetetty"_s;
        old.addMessage(m);
        MessageRecord moved = *old.message(1);
        moved.status |= msgstatus::MovePending;
        moved.data = 1;
        moved.area = 2;
        old.updateMessage(moved);
    }
    // Cleared so that the check on dialogs_.messages below concerns the second import alone.
    dialogs_ = test::ScriptedDialogs();
    const importer::OpenPacketResult result = open(packet);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.sessionPath, first);
    // The carried outbox is not in the import's own figures.
    QVERIFY(!result.counts);

    SessionDatabase db(first);
    Statement outbox = db.database().prepare(
        R"(SELECT "Subj", "Area" FROM "Messages" WHERE "Folder" = 1 ORDER BY "Index")");
    QStringList carried;
    while (outbox.next())
        carried.append(u"%1 %2"_s.arg(outbox.columnText(0)).arg(outbox.columnInt(1)));
    // Both unsent messages arrive in the order written and with their area numbers unchanged, even
    // area 9, which is in no packet here.
    QCOMPARE(carried, (QStringList{u"Kirjoitettu 1"_s, u"Kadonnut alue 9"_s}));
    Statement sent = db.database().prepare(R"(SELECT "Subj" FROM "Messages" WHERE "Folder" = 2)");
    QVERIFY(sent.next());
    QCOMPARE(sent.columnText(0), u"Lähetetty"_s);
    // Two messages from the packet, two from the outbox and one from the sent folder.
    QCOMPARE(db.messageCount(), 5);

    // One note says what happened; only the unsent decision asks for the user's attention.
    const QString backup = first + u".bak"_s;
    QVERIFY(QFileInfo::exists(backup));
    QVERIFY(dialogs_.messages.isEmpty());
    QCOMPARE(result.notes.size(), 1);
    const QString note = result.notes.first();
    QVERIFY2(note.contains(u"siirrettiin uuteen istuntoon 2 viestiä"_s), qPrintable(note));
    QVERIFY2(note.contains(u"Lähetetyistä siirrettiin 1 viesti"_s), qPrintable(note));
    QCOMPARE(result.warnings.size(), 1);
    QVERIFY2(result.warnings.first().contains(u"1 lähettämätön poisto, siirto"_s) &&
                 result.warnings.first().contains(backup),
             qPrintable(result.warnings.first()));
}

// Sample packets with their known numbers of areas and messages. VERT is the large one, with 229
// areas for 31 messages, so most of its areas are empty and must be stored all the same.
void tst_PacketOpener::samplePackets_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("areas");
    QTest::addColumn<int>("messages");
    QTest::newRow("VERT") << u"VERT.QWK"_s << 229 << 31;
    QTest::newRow("DEMO1") << u"DEMO1.QWK"_s << 1 << 1;
    QTest::newRow("MULTICNF") << u"MULTICNF.QWK"_s << 2 << 3;
    QTest::newRow("ANSI_DEMO") << u"ANSI_DEMO.QWK"_s << 1 << 1;
    QTest::newRow("TESTBBS") << u"TESTBBS.QWK"_s << 2 << 1;
}

void tst_PacketOpener::samplePackets() {
    QFETCH(QString, name);
    QFETCH(int, areas);
    QFETCH(int, messages);
    const QString packet = env_->path(u"download/"_s + name);
    QDir().mkpath(QFileInfo(packet).path());
    QVERIFY(QFile::copy(test::samplePacketPath(name), packet));
    const importer::OpenPacketResult result = open(packet);
    QVERIFY2(result.ok, qPrintable(result.error));
    store::SessionDatabase db(result.sessionPath);
    QCOMPARE(db.areas().size(), areas);
    QCOMPARE(db.messageCount(), messages);
    // Every message is listed in some area of the session.
    store::Statement orphans = db.database().prepare(
        "SELECT count(*) FROM \"Messages\" WHERE \"Area\" NOT IN (SELECT \"Nbr\" FROM \"Areas\")");
    QVERIFY(orphans.next());
    QCOMPARE(orphans.columnInt(0), 0);
    // The figures tallied while storing are those a pass over the session gives.
    QVERIFY(result.counts);
    store::Statement firstRecipient =
        db.database().prepare(R"(SELECT "To" FROM "Messages" ORDER BY "Index" LIMIT 1)");
    QVERIFY(firstRecipient.next());
    // The first message's recipient is added as a second name. The user of a sample packet need
    // not have any mail in it, and with this name the personal count has at least one message to
    // find.
    const QStringList names{db.session().user, firstRecipient.columnText(0).toUpper()};
    const session::FolderCounts tallied = session::FolderCounts::fromTally(*result.counts, names);
    // The same names must be given to both sides, since they decide which messages count as
    // personal.
    QCOMPARE(tallied, session::FolderCounts::read(db, names));
    QVERIFY(tallied.personal.total > 0);
}

void tst_PacketOpener::answersLinkedWithAndWithoutFilters_data() {
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QList<int>>("links");
    QTest::addColumn<bool>("readAhead");
    // A rule that removes the first answer leaves the second as the first. Read ahead at
    // start-up, the headers are walked and linked before the rules are known.
    for (const bool readAhead : {false, true}) {
        const char* ahead = readAhead ? ", read ahead" : "";
        QTest::addRow("no rules%s", ahead)
            << QStringList() << QList<int>{14, 0, 0, 0, 0, 0, 40} << readAhead;
        // Six links instead of seven, as message 14 is not stored. Message 10 then points to 12,
        // the next answer to it in the packet.
        QTest::addRow("rule removes message 14%s", ahead)
            << QStringList{u"Subj LIKE 'pois'"_s} << QList<int>{12, 0, 0, 0, 0, 40} << readAhead;
    }
}

void tst_PacketOpener::answersLinkedWithAndWithoutFilters() {
    QFETCH(QStringList, rules);
    QFETCH(QList<int>, links);
    QFETCH(bool, readAhead);
    // The filter settings have to be saved before open(), which reads them during the import.
    settings_->save(store::settings::UseFilters, rules.isEmpty() ? u"0"_s : u"1"_s);
    settings_->saveList(store::settings::FilterList, rules);
    // (area, number, the message answered), in packet order; -1 is message 65,535.
    const QList<std::tuple<int, int, int>> rows = {
        {1, 10, 0}, {1, 14, 10}, {1, 12, 10}, {2, 15, 10}, {1, 30, 30}, {1, 40, -1}, {1, 65535, 0}};
    QList<QwkMessage> messages;
    for (const auto& [area, nbr, answered] : rows) {
        QwkMessage m;
        m.conference = area;
        m.number = QByteArray::number(nbr);
        m.reference = QByteArray::number(answered);
        // Only message 14 gets the subject that the rule looks for. LIKE without a wildcard
        // matches the whole subject, so "Testi" is left alone.
        m.subject = nbr == 14 ? "pois" : "Testi";
        messages.append(m);
    }
    const QString packet =
        writePacket(u"LINKS.QWK"_s, {{u"CONTROL.DAT"_s, sampleControl()},
                                     {u"MESSAGES.DAT"_s, test::qwkMessagesDat(messages)}});
    std::optional<importer::ZipReadAhead> ahead;
    if (readAhead)
        ahead.emplace(packet);
    const importer::OpenPacketResult result = open(packet, nullptr, {}, ahead ? &*ahead : nullptr);
    QVERIFY2(result.ok, qPrintable(result.error));
    // A rule may remove or move messages: then the import's own figures are not given.
    QCOMPARE(result.counts.has_value(), rules.isEmpty());
    store::SessionDatabase db(result.sessionPath);
    QList<int> stored;
    store::Statement s =
        db.database().prepare(R"(SELECT "ChainNext" FROM "Messages" ORDER BY "Index")");
    while (s.next())
        stored.append(s.columnInt(0));
    QCOMPARE(stored, links);
}

// No GUI application is needed, because the dialogs are scripted. The class with Q_OBJECT is
// defined in this .cpp, so its .moc has to be included here, after the class.
QTEST_GUILESS_MAIN(tst_PacketOpener)
#include "tst_PacketOpener.moc"
