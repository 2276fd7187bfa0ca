/*
 * Puts small packets through the real import path and checks which of their bulletins, news and
 * screens end up in the session file. Each test takes a fixture folder as a list of name and bytes
 * pairs, edits that list where needed, and hands it to open(), which zips it and runs a
 * PacketOpener on the zip. The helpers titles() and textTitled() then open the session file anew,
 * so the comparisons see what was stored and not what the importer held in memory. open() uses the
 * environment, folders and settings that init() makes, so it works only inside a running test.
 */
#include "PacketFixtures.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "import/PacketOpener.h"
#include "store/Database.h"
#include "store/PacketText.h"
#include "store/SessionDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

// Gives the opener the same moment on every run, so nothing it stores can depend on the day the
// test is run.
class FixedClock : public store::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC); }
};

using Entries = QList<QPair<QString, QByteArray>>;

// Every file of a fixture folder under tests/data/packettexts.
Entries fixture(const QString& name) {
    Entries entries;
    const QDir dir(test::testDataPath(u"packettexts/"_s + name));
    // Sorting by name keeps the list the same on every file system. A missing folder shows up here
    // only as an empty list.
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name))
        entries.append({file, test::readFile(dir.filePath(file))});
    return entries;
}

// The name must match exactly, case included. If none does, the list stays as it was and the test
// goes on with the fixture's own bytes.
void replace(Entries& entries, const QString& name, const QByteArray& bytes) {
    for (auto& entry : entries) {
        if (entry.first == name)
            entry.second = bytes;
    }
}

// Changes the caller's list in place; a name that is not there removes nothing and gives no error.
void remove(Entries& entries, const QString& name) {
    entries.removeIf([&](const auto& entry) { return entry.first == name; });
}

// The order is the one PacketText::titles() gives. Callers compare the whole list, so a changed
// order fails them just as a missing title does.
QStringList titles(const QString& session) {
    store::SessionDatabase db(session);
    QStringList result;
    for (const store::PacketText& text : store::PacketText::titles(db.database()))
        result.append(text.title);
    return result;
}

// The list of titles serves to find the id, and the text itself is then loaded by that id. With
// two equal titles the first one is returned; with none the result is empty.
std::optional<store::PacketText> textTitled(const QString& session, const QString& title) {
    store::SessionDatabase db(session);
    for (const store::PacketText& text : store::PacketText::titles(db.database())) {
        if (text.title == title)
            return store::PacketText::load(db.database(), text.id);
    }
    return std::nullopt;
}

} // namespace

class tst_PacketTexts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void qwkTextsKeptWithReadableNames();
    void omenTextsKept();
    void bulletinNamesEndingInAMarkKeepTheirNames();
    void textsSurviveWorkFolderAndMove();
    void nextPacketReplacesTexts();
    void packetWithoutTextsAddsNoTable();
    void sessionTablesStayAsEveryVersionWritesThem();

private:
    // Returns the path of the session file, or an empty string if the zip could not be written or
    // the import failed.
    QString open(const QString& packetName, const Entries& entries);

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::AppFolders> folders_;
    std::unique_ptr<store::SettingsStore> settings_;
    test::ScriptedDialogs dialogs_;
};

void tst_PacketTexts::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    folders_ = std::make_unique<store::AppFolders>();
    QVERIFY(folders_->ensureExists());
    settings_ = std::make_unique<store::SettingsStore>(folders_->settingsFile());
    // Qt Test runs all test functions on one object, so the dialogs are replaced here to keep one
    // test's state from reaching the next.
    dialogs_ = test::ScriptedDialogs();
}

// Goes in the reverse order of init(), so that neither the settings nor the folders outlive the
// environment.
void tst_PacketTexts::cleanup() {
    settings_.reset();
    folders_.reset();
    env_.reset();
}

QString tst_PacketTexts::open(const QString& packetName, const Entries& entries) {
    const QString packet = env_->path(u"download/"_s + packetName);
    QDir().mkpath(QFileInfo(packet).path());
    if (!test::writeZip(packet, entries))
        return {};
    store::QtProcessRunner runner;
    importer::SilentProgress progress;
    FixedClock clock;
    importer::PacketOpener opener(*folders_, *settings_, dialogs_, progress, runner, clock);
    importer::OpenPacketOptions options;
    // The session's name follows from the packet's: KAAMOS.QWK gives istunnot/KAAMOS.QWK.dks.
    // Opening a second packet of the same name in one test therefore aims at the same session,
    // which nextPacketReplacesTexts() relies on.
    options.sessionPath = env_->path(u"istunnot/"_s + packetName + u".dks"_s);
    const importer::OpenPacketResult result = opener.open(packet, options);
    // The caller sees only an empty path, so the reason for a failure has to be printed here.
    if (!result.ok)
        qWarning() << result.error;
    return result.ok ? result.sessionPath : QString();
}

void tst_PacketTexts::qwkTextsKeptWithReadableNames() {
    const QString session = open(u"KAAMOS.QWK"_s, fixture(u"QwkWithTexts"_s));
    QVERIFY(!session.isEmpty());
    // CONTROL.DAT names the welcome screen plainly, the news with a DOS path and the goodbye
    // screen with an extension.
    QCOMPARE(titles(session),
             QStringList({u"Tervetuloa"_s, u"Uutiset"_s, u"Tiedote 1"_s, u"Tiedote 2"_s,
                          u"Uudet tiedostot"_s, u"Istunnon tiedot"_s, u"Näkemiin"_s}));

    const std::optional<store::PacketText> hello = textTitled(session, u"Tervetuloa"_s);
    QVERIFY(hello);
    QCOMPARE(hello->fileName, u"HELLO"_s);
    // Code page 437 box drawing, the ANSI sequences kept for the viewer, no end-of-file mark.
    QVERIFY(hello->body.startsWith(u"\x1b[2J\x1b[1;33;44m ╔═"_s));
    QVERIFY(hello->body.contains(u"viestejä: 1"_s));
    QVERIFY(!hello->body.contains(u'\x1a'));
    QCOMPARE(textTitled(session, u"Uutiset"_s)->body,
             u"Uutiset 15.12.2026\r\n\r\nLinja on taas auki yölläkin.\r\n"_s);
    QVERIFY(textTitled(session, u"Uudet tiedostot"_s)->body.contains(u"Työkalu"_s));
}

void tst_PacketTexts::omenTextsKept() {
    const QString session = open(u"OMENAB.ZIP"_s, fixture(u"OmenWithTexts"_s));
    QVERIFY(!session.isEmpty());
    QCOMPARE(titles(session), QStringList({u"Tiedote 1"_s, u"Uudet tiedostot"_s}));
    QCOMPARE(textTitled(session, u"Tiedote 1"_s)->body,
             u"Revontulen tiedote: päivitys tulossa.\r\n"_s);
}

void tst_PacketTexts::bulletinNamesEndingInAMarkKeepTheirNames() {
    // Names ending in a drive or folder mark (found by fuzzing: "bullete:") left the texts
    // without a file name, so the second such bulletin was taken for the first and dropped.
    Entries entries = fixture(u"OmenWithTexts"_s);
    remove(entries, u"BulletAB.bbs"_s);
    entries.append({u"bullete:"_s, QByteArray(":")});
    entries.append({u"BulletAB: "_s, QByteArray("Toinen tiedote\r\n")});
    const QString session = open(u"OMENAB.ZIP"_s, entries);
    QVERIFY(!session.isEmpty());
    QCOMPARE(titles(session), QStringList({u"Tiedote 1"_s, u"Tiedote 2"_s, u"Uudet tiedostot"_s}));
    // The numbering does not follow the order of adding: "BulletAB: " was added last but becomes
    // the first bulletin. Both names have lost the mark, and the space after it, yet remain
    // different, which keeps the two texts apart.
    QCOMPARE(textTitled(session, u"Tiedote 1"_s)->fileName, u"BulletAB"_s);
    QCOMPARE(textTitled(session, u"Tiedote 2"_s)->fileName, u"bullete"_s);
    QCOMPARE(textTitled(session, u"Tiedote 2"_s)->body, u":"_s);
}

void tst_PacketTexts::textsSurviveWorkFolderAndMove() {
    const QString session = open(u"KAAMOS.QWK"_s, fixture(u"QwkWithTexts"_s));
    QVERIFY(!session.isEmpty());
    // Nothing of the packet is left in the work folder.
    QDir work(folders_->workFolder());
    QVERIFY(work.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());

    // A new name in another folder shows that the texts travel inside the session file and are not
    // looked up beside it.
    const QString moved = env_->path(u"muualla/Kaamos.dks"_s);
    QVERIFY(QDir().mkpath(QFileInfo(moved).path()));
    QVERIFY(QFile::rename(session, moved));
    // The same seven texts that qwkTextsKeptWithReadableNames() lists by title.
    QCOMPARE(titles(moved).size(), 7);
    QVERIFY(textTitled(moved, u"Tiedote 2"_s)->body.startsWith(u"Tiedote 2: uusi"_s));
}

void tst_PacketTexts::nextPacketReplacesTexts() {
    const QString first = open(u"KAAMOS.QWK"_s, fixture(u"QwkWithTexts"_s));
    QVERIFY(!first.isEmpty());
    Entries next = fixture(u"QwkWithTexts"_s);
    // One text changes and two disappear, so five of the seven must remain. A text left over from
    // the first packet would show as an extra title, and an old greeting as a wrong body.
    replace(next, u"HELLO"_s, "Toinen tervehdys\r\n");
    remove(next, u"NEWS"_s);
    remove(next, u"BLT-0.2"_s);
    const QString second = open(u"KAAMOS.QWK"_s, next);
    // Equal paths show that the second import went into the first one's file; otherwise the checks
    // below would say nothing about replacing.
    QCOMPARE(second, first);
    QCOMPARE(titles(second), QStringList({u"Tervetuloa"_s, u"Tiedote 1"_s, u"Uudet tiedostot"_s,
                                          u"Istunnon tiedot"_s, u"Näkemiin"_s}));
    QCOMPARE(textTitled(second, u"Tervetuloa"_s)->body, u"Toinen tervehdys\r\n"_s);
}

void tst_PacketTexts::packetWithoutTextsAddsNoTable() {
    Entries plain;
    // Only the two data files are kept. CONTROL.DAT still names its welcome, news and goodbye
    // screens, but a name without its file must not produce a text.
    for (const auto& entry : fixture(u"QwkWithTexts"_s)) {
        if (entry.first == u"CONTROL.DAT" || entry.first == u"MESSAGES.DAT")
            plain.append(entry);
    }
    const QString session = open(u"KAAMOS.QWK"_s, plain);
    QVERIFY(!session.isEmpty());
    store::SessionDatabase db(session);
    QCOMPARE(store::PacketText::count(db.database()), 0);
    // Joining the names into one row lets a single comparison catch a missing table as well as an
    // extra one.
    store::Statement tables = db.database().prepare(
        "SELECT group_concat(name) FROM sqlite_master WHERE type = 'table' AND "
        "name NOT LIKE 'sqlite*'");
    QVERIFY(tables.next());
    // The packet's own file is named in a table of its own, for reading it again.
    QCOMPARE(tables.columnText(0), u"Messages,Areas,Session,PacketSource"_s);
}

void tst_PacketTexts::sessionTablesStayAsEveryVersionWritesThem() {
    const QString session = open(u"KAAMOS.QWK"_s, fixture(u"QwkWithTexts"_s));
    QVERIFY(!session.isEmpty());
    // The reference is a session file that no packet was ever imported into.
    const QString plain = env_->path(u"plain.dks"_s);
    store::SessionDatabase::create(plain);
    // Compares the stored CREATE statements as text, so even a column's changed type or place
    // makes a difference. Sorting by name makes the two lists line up.
    const auto definitions = [](const QString& path) {
        store::SessionDatabase db(path);
        store::Statement tables = db.database().prepare(
            "SELECT name, sql FROM sqlite_master WHERE name IN ('Session', 'Areas', 'Messages') "
            "ORDER BY name");
        QStringList found;
        while (tables.next())
            found.append(tables.columnText(0) + u": "_s + tables.columnText(1));
        return found;
    };
    // The texts and the packet's place went into tables of their own; the three tables a
    // session has always had are defined exactly as in a file without them.
    const QStringList imported = definitions(session);
    // Checked first because two empty lists would also compare equal.
    QCOMPARE(imported.size(), 3);
    QCOMPARE(imported, definitions(plain));
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_PacketTexts)
#include "tst_PacketTexts.moc"
