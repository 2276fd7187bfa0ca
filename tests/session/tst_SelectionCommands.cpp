// Commands on the messages chosen in a list: every key in turn, the move dialog asked per
// message until the user stops, and a failing session file reported once instead of ending the
// program.

#include "ScriptedDialogs.h"
#include "SessionFixture.h"
#include "TestEnvironment.h"

#include "session/OpenSession.h"
#include "session/SelectionCommands.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace rilo;
using namespace rilo::session;
using namespace rilo::test::session;
using namespace Qt::StringLiterals;

class tst_SelectionCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void deleteTellsOfASessionOnlyDelete_data();
    void deleteTellsOfASessionOnlyDelete();
    void moveAsksPerMessageUntilStopped();
    void markAndPrivateMarkEveryKey();
    void failingFileIsReportedOnce_data();
    void failingFileIsReportedOnce();

private:
    store::SessionDatabase& db() { return session_->database(); }
    store::MessageRecord message(const QString& subj) {
        return db().message(keyOf(db(), subj)).value_or(store::MessageRecord{});
    }
    SelectionCommands commands() { return SelectionCommands(db(), dialogs_); }

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<OpenSession> session_;
    test::ScriptedDialogs dialogs_;
};

void tst_SelectionCommands::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    const QString path = env_->path(u"s.dks"_s);
    createInboxSession(path);
    session_ = std::make_unique<OpenSession>(path);
    dialogs_.messages.clear();
}

void tst_SelectionCommands::cleanup() {
    session_.reset();
    env_.reset();
}

void tst_SelectionCommands::deleteTellsOfASessionOnlyDelete_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("hereOnly");
    // "Luku" takes no delete commands: a QWK system hears nothing of the delete.
    QTest::newRow("QWK") << store::packetformat::Qwk << true;
    QTest::newRow("OMEN") << store::packetformat::Omen << false;
}

void tst_SelectionCommands::deleteTellsOfASessionOnlyDelete() {
    QFETCH(int, format);
    QFETCH(bool, hereOnly);
    store::SessionRecord record = db().session();
    record.format = format;
    db().saveSession(record);

    const auto deleted =
        commands().deleteAll({keyOf(db(), u"y1"_s), keyOf(db(), u"l1"_s), keyOf(db(), u"l2"_s)});
    QVERIFY(deleted.ok);
    QCOMPARE(deleted.hereOnly, hereOnly);
    for (const QString& subj : {u"y1"_s, u"l1"_s, u"l2"_s})
        QCOMPARE(message(subj).folder, folder::Deleted);
    QVERIFY(dialogs_.messages.isEmpty());
}

void tst_SelectionCommands::moveAsksPerMessageUntilStopped() {
    const QList<qint64> keys{keyOf(db(), u"y1"_s), keyOf(db(), u"y2"_s), keyOf(db(), u"y3"_s)};
    QStringList answers{u"area4"_s, u"CANCEL"_s, u"area4"_s};
    int asked = 0;
    qsizetype offered = 0;
    QVERIFY(commands().moveAll(keys, [&](const QList<store::AreaRecord>& areas) {
        offered = areas.size();
        return answers.at(asked++);
    }));
    QCOMPARE(asked, 2);
    // The dialog offers every area.
    QCOMPARE(offered, 5);
    QCOMPARE(message(u"y1"_s).area, 4);
    QCOMPARE(message(u"y2"_s).area, 1);
    QCOMPARE(message(u"y3"_s).area, 1);
}

void tst_SelectionCommands::markAndPrivateMarkEveryKey() {
    const QList<qint64> keys{keyOf(db(), u"y1"_s), keyOf(db(), u"y2"_s)};
    QVERIFY(commands().markAll(keys, true));
    QVERIFY(message(u"y1"_s).read && message(u"y2"_s).read);
    QVERIFY(commands().markAll(keys, false));
    QVERIFY(!message(u"y1"_s).read && !message(u"y2"_s).read);

    const int before = message(u"y1"_s).status;
    QVERIFY(commands().togglePrivateAll(keys));
    QVERIFY(message(u"y1"_s).status != before);
    QVERIFY(dialogs_.messages.isEmpty());
}

void tst_SelectionCommands::failingFileIsReportedOnce_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption");
    QTest::newRow("delete") << u"delete"_s << u"Viestiä ei voitu poistaa"_s;
    QTest::newRow("move") << u"move"_s << u"Viestiä ei voitu siirtää"_s;
    QTest::newRow("private") << u"private"_s << u"Viestin yksityisyyttä ei voitu muuttaa"_s;
    QTest::newRow("mark") << u"mark"_s << u"Viestiä ei voitu merkitä"_s;
}

void tst_SelectionCommands::failingFileIsReportedOnce() {
    QFETCH(QString, command);
    QFETCH(QString, caption);
    const QList<qint64> keys{keyOf(db(), u"y1"_s), keyOf(db(), u"y2"_s)};
    // Another program takes the file away: SQLite refuses to write to a file that is gone.
    QVERIFY(QFile::remove(session_->path()));

    bool ok = true;
    if (command == u"delete"_s)
        ok = commands().deleteAll(keys).ok;
    else if (command == u"move"_s)
        ok = commands().moveAll(keys, [](const QList<store::AreaRecord>&) { return u"area4"_s; });
    else if (command == u"private"_s)
        ok = commands().togglePrivateAll(keys);
    else
        ok = commands().markAll(keys, true);
    QVERIFY(!ok);
    QCOMPARE(dialogs_.messages.size(), 1);
    QVERIFY2(dialogs_.messages.first().text.startsWith(caption),
             qPrintable(dialogs_.messages.first().text));
}

QTEST_MAIN(tst_SelectionCommands)
#include "tst_SelectionCommands.moc"
