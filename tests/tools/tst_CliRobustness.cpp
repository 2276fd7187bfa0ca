// rilo-cli under hostile conditions: killed with SIGKILL at random moments (a fixed seed picks
// them), and run twice at once. Checks that a reply goes out exactly once, that an import never
// reports success with another packet's content, and that parallel imports do not mix.
//
// Environment: RILO_CLI (the program to test, default the one built beside the tests),
// RILO_CRASH_ROUNDS (kills of a running program per kind, default 6), RILO_PARALLEL_ROUNDS (default
// 20), RILO_CRASH_SEED (default 20261215). bench/run-crash-bench.sh runs it long.

#include "PacketFixtures.h"
#include "TestEnvironment.h"

#include "import/ImportProgress.h"
#include "import/QwkReader.h"
#include "store/ReplyJournal.h"
#include "store/SessionCodes.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <zip.h>

#include <csignal>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

int envNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

QString cliPath() {
    const QString given = qEnvironmentVariable("RILO_CLI");
    return given.isEmpty() ? QStringLiteral(RILO_BINARY_DIR "/tools/rilo-cli/rilo-cli") : given;
}

// A QWK packet of count messages whose subjects are prefix + number.
QByteArray qwkPacket(const QByteArray& prefix, int count) {
    QList<test::QwkMessage> messages;
    for (int i = 1; i <= count; ++i) {
        test::QwkMessage m;
        m.number = QByteArray::number(i);
        m.subject = prefix + QByteArray::number(i);
        m.conference = 1 + i % 2;
        m.body = "Rivi yksi\xE3Rivi kaksi\xE3" + prefix + "\xE3";
        messages.append(m);
    }
    return test::qwkMessagesDat(messages);
}

bool writePacket(const QString& path, const QByteArray& bbsName, const QByteArray& prefix,
                 int count) {
    QList<QPair<QString, QByteArray>> entries{
        {u"CONTROL.DAT"_s,
         test::qwkControlDat(bbsName, "KAA", "MATTI", {{1, "Yleinen"}, {2, "Atari"}}, count)}};
    if (count >= 0)
        entries.append({u"MESSAGES.DAT"_s, qwkPacket(prefix, count)});
    return test::writeZip(path, entries);
}

QByteArray zipEntry(const QString& path, const QString& name) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    QByteArray bytes;
    if (!archive)
        return bytes;
    zip_stat_t stat;
    if (zip_stat(archive, name.toUtf8().constData(), ZIP_FL_NOCASE, &stat) == 0) {
        zip_file_t* file = zip_fopen(archive, name.toUtf8().constData(), ZIP_FL_NOCASE);
        bytes.resize(qsizetype(stat.size));
        if (file && zip_fread(file, bytes.data(), stat.size) != zip_int64_t(stat.size))
            bytes.clear();
        if (file)
            zip_fclose(file);
    }
    zip_discard(archive);
    return bytes;
}

// Subjects of a session's messages by folder; the subject list of one folder, or of all (-1).
QStringList subjects(const QString& session, int folder = -1) {
    QStringList found;
    if (!QFileInfo::exists(session))
        return found;
    try {
        store::SessionDatabase db(session);
        store::Statement s = db.database().prepare(
            R"(SELECT "Subj" FROM "Messages" WHERE ? < 0 OR "Folder" = ? ORDER BY "Index")");
        s.bindAll(folder, folder);
        while (s.next())
            found.append(s.columnText(0));
    } catch (const store::DatabaseError&) {
        found.append(u"(ei istunto)"_s);
    }
    return found;
}

// How many times each subject is in the reply archive (ABC.msg read back by rilo's own reader).
QHash<QString, int> archiveCounts(const QString& archive, const QString& scratch,
                                  store::SettingsStore& settings) {
    QHash<QString, int> counts;
    if (!QFileInfo::exists(archive))
        return counts;
    QFile::remove(scratch);
    store::SessionDatabase::create(scratch);
    store::SessionDatabase back(scratch);
    back.saveSession(store::SessionRecord{});
    importer::SilentProgress progress;
    importer::QwkReader reader(back, settings, progress);
    const QByteArray control =
        test::qwkControlDat("Testi", "ABC", "MATTI", {{1, "Yleinen"}, {2, "Atari"}}, 1);
    const QByteArray messages = zipEntry(archive, u"ABC.msg"_s);
    if (messages.isEmpty() || !reader.readData(control, messages).ok) {
        counts.insert(u"(lukukelvoton arkisto)"_s, 1);
        return counts;
    }
    store::Statement s = back.database().prepare(R"(SELECT "Subj" FROM "Messages")");
    while (s.next())
        ++counts[s.columnText(0)];
    return counts;
}

struct Run {
    int exitCode = -1;
    QString errorText;
};

Run runCli(const QStringList& arguments) {
    QProcess process;
    process.start(cliPath(), arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Starts rilo-cli and kills it with SIGKILL after delayMs; true when it was still running.
bool runAndKill(const QStringList& arguments, int delayMs) {
    QProcess process;
    process.start(cliPath(), arguments);
    if (!process.waitForStarted(10000))
        return false;
    const bool finished = process.waitForFinished(delayMs);
    if (finished)
        return false;
    ::kill(pid_t(process.processId()), SIGKILL);
    process.waitForFinished(10000);
    return true;
}

int timed(const QStringList& arguments) {
    QElapsedTimer timer;
    timer.start();
    runCli(arguments);
    return int(timer.elapsed());
}

QStringList hiddenLeftovers(const QString& folder, const QString& prefix) {
    return QDir(folder).entryList(QStringList{prefix + u'*'},
                                  QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class tst_CliRobustness : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void replyGoesOutExactlyOnce();
    void importNeverTakesAnotherPacket();
    void parallelImportsDoNotMix();

private:
    QString path(const QString& name) const { return env_->path(name); }
    QString sessions() const { return path(u"sessions/"_s); }
    QString upload() const { return path(u"upload/"_s); }
    QString work() const { return env_->riloHome() + u"Työkansio/"_s; }
    void makeReplySession(const QString& session, int outbox, const QString& prefix);
    // The exactly-once rule for one session and its archive; failures are appended.
    void checkExactlyOnce(const QString& session, const QString& archive,
                          const QStringList& earlierSent, const QString& when,
                          QStringList* failures);

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> settings_;
    QRandomGenerator random_;
};

void tst_CliRobustness::initTestCase() {
    if (!QFileInfo(cliPath()).isExecutable())
        QSKIP("rilo-cli is not built");
    env_ = std::make_unique<test::TestEnvironment>();
    QDir().mkpath(env_->riloHome());
    settings_ = std::make_unique<store::SettingsStore>(env_->riloHome() + u"rilo.ini"_s);
    settings_->save(store::settings::UploadFolder, upload());
    settings_->save(store::settings::Sessions, sessions());
    settings_->sync();
    QDir().mkpath(sessions());
    QDir().mkpath(upload());
    random_.seed(quint32(envNumber("RILO_CRASH_SEED", 20261215)));
}

void tst_CliRobustness::cleanupTestCase() {
    settings_.reset();
    env_.reset();
}

void tst_CliRobustness::makeReplySession(const QString& session, int outbox,
                                         const QString& prefix) {
    using namespace store;
    QFile::remove(session);
    SessionDatabase::create(session);
    SessionDatabase db(session);
    SessionRecord record;
    record.format = packetformat::Qwk;
    record.archiver = archiver::Zip;
    record.bbsId = u"ABC"_s;
    record.bbsName = u"Testi"_s;
    db.saveSession(record);
    db.addArea({0, u"Yleinen"_s, 1, areastatus::Qwk});
    db.addArea({0, u"Atari"_s, 2, areastatus::Qwk});
    Transaction transaction(db.database());
    MessageRecord m;
    m.from = u"Matti"_s;
    m.to = u"(kaikki)"_s;
    m.date = QDateTime(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC);
    m.body = QString(u"Pitkähkö rivi tekstiä viestissä.\r\n"_s).repeated(20);
    for (int i = 1; i <= 1500; ++i) {
        m.folder = folder::Incoming;
        m.status = msgstatus::Public;
        m.data = msgdata::NoChange;
        m.area = 1 + i % 2;
        m.nbr = i;
        // A few incoming messages wait to be deleted.
        if (i % 400 == 0) {
            m.folder = folder::Deleted;
            m.status |= msgstatus::DeletePending;
            m.data = 0;
        }
        m.subj = u"Saapunut %1"_s.arg(i);
        db.addMessage(m);
    }
    for (int i = 1; i <= outbox; ++i) {
        m.folder = folder::Outbox;
        m.status = msgstatus::Public;
        m.data = msgdata::NoChange;
        m.nbr = 0;
        m.subj = prefix + QString::number(i);
        db.addMessage(m);
    }
    transaction.commit();
}

void tst_CliRobustness::checkExactlyOnce(const QString& session, const QString& archive,
                                         const QStringList& earlierSent, const QString& when,
                                         QStringList* failures) {
    const QHash<QString, int> counts = archiveCounts(archive, path(u"back.dks"_s), *settings_);
    if (counts.contains(u"(lukukelvoton arkisto)"_s)) {
        failures->append(when + u": unreadable archive"_s);
        return;
    }
    for (const QString& subject : subjects(session, store::folder::Outbox)) {
        if (counts.value(subject) != 0)
            failures->append(when +
                             u": %1 in the outbox and %2 times in the archive"_s.arg(subject).arg(
                                 counts.value(subject)));
    }
    for (const QString& subject : subjects(session, store::folder::Sent)) {
        if (counts.value(subject) != 1)
            failures->append(when + u": %1 sent but %2 times in the archive"_s.arg(subject).arg(
                                        counts.value(subject)));
    }
    for (const QString& subject : earlierSent) {
        if (counts.value(subject) != 1)
            failures->append(when +
                             u": earlier reply %1 %2 times in the archive"_s.arg(subject).arg(
                                 counts.value(subject)));
    }
}

void tst_CliRobustness::replyGoesOutExactlyOnce() {
    const int rounds = envNumber("RILO_CRASH_ROUNDS", 6);
    const QString session = sessions() + u"Vastaus.dks"_s;
    const QString archive = upload() + u"ABC.rep"_s;

    // Every other round starts with an earlier reply waiting in the upload folder.
    makeReplySession(session, 20, u"Eka "_s);
    QCOMPARE(runCli({u"reply"_s, session}).exitCode, 0);
    const QString waitingCopy = path(u"waiting.rep"_s);
    QVERIFY(QFile::copy(archive, waitingCopy));
    const QStringList earlier = subjects(session, store::folder::Sent);
    QCOMPARE(earlier.size(), 20);

    makeReplySession(path(u"template.dks"_s), 50, u"Viesti "_s);
    QFile::remove(archive);
    QFile::remove(session);
    QVERIFY(QFile::copy(path(u"template.dks"_s), session));
    int duration = timed({u"reply"_s, session});
    QFile::remove(archive);
    QFile::remove(session);
    QVERIFY(QFile::copy(path(u"template.dks"_s), session));
    duration = std::max(std::min(duration, timed({u"reply"_s, session})), 20);

    QStringList failures;
    int kills = 0;
    int failedRounds = 0;
    // Rounds go on until the wanted number of kills hit a running program.
    int round = 0;
    for (; kills < rounds && round < 4 * rounds; ++round) {
        const qsizetype failuresBefore = failures.size();
        const bool withWaiting = round % 2 == 1;
        QDir(upload()).removeRecursively();
        QDir().mkpath(upload());
        QFile::remove(session);
        QFile::remove(session + u".vastaus"_s);
        QVERIFY(QFile::copy(path(u"template.dks"_s), session));
        if (withWaiting)
            QVERIFY(QFile::copy(waitingCopy, archive));
        const QStringList waiting = withWaiting ? earlier : QStringList{};

        const int delay = int(random_.bounded(duration + 1));
        if (runAndKill({u"reply"_s, session}, delay))
            ++kills;
        const QString when = u"round %1 (kill at %2 ms)"_s.arg(round).arg(delay);
        {
            store::SessionDatabase db(session);
            store::ReplyJournal(session).recover(db);
        }
        checkExactlyOnce(session, archive, waiting, when + u" after repair"_s, &failures);

        const Run again = runCli({u"reply"_s, session});
        if (again.exitCode != 0)
            failures.append(when + u": next save failed: "_s + again.errorText);
        checkExactlyOnce(session, archive, waiting, when + u" after the next save"_s, &failures);
        if (!subjects(session, store::folder::Outbox).isEmpty())
            failures.append(when + u": outbox not empty after the next save"_s);
        if (!hiddenLeftovers(upload(), u".rilo"_s).isEmpty())
            failures.append(when + u": leftovers in the upload folder"_s);
        if (failures.size() > failuresBefore)
            ++failedRounds;
    }
    qInfo("reply: %d rounds, %d killed while running, %d rounds failed", round, kills,
          failedRounds);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 10).join(u'\n')));
}

void tst_CliRobustness::importNeverTakesAnotherPacket() {
    const int rounds = envNumber("RILO_CRASH_ROUNDS", 6);
    const QString download = path(u"download/"_s);
    QDir().mkpath(download);
    const QString big = download + u"KAAMOS.QWK"_s;
    const QString small = download + u"PIENI.QWK"_s;
    const QString broken = download + u"RIKKI.QWK"_s;
    QVERIFY(writePacket(big, "Kaamos", "Iso ", 2000));
    QVERIFY(writePacket(small, "Kaamos", "Pieni ", 3));
    QVERIFY(writePacket(broken, "Kaamos", "", -1));
    const QString final = sessions() + u"Kaamos.dks"_s;
    const int duration =
        std::max(std::min(timed({u"import"_s, big}), timed({u"import"_s, big})), 20);

    QStringList failures;
    int kills = 0;
    int failedRounds = 0;
    // Rounds go on until the wanted number of kills hit a running program.
    int round = 0;
    for (; kills < rounds && round < 4 * rounds; ++round) {
        const qsizetype failuresBefore = failures.size();
        const int delay = int(random_.bounded(duration + 1));
        if (runAndKill({u"import"_s, big}, delay))
            ++kills;
        const QString when = u"round %1 (kill at %2 ms)"_s.arg(round).arg(delay);
        if (QFileInfo::exists(final)) {
            const QStringList found = subjects(final);
            const bool wholeBig = found.size() == 2000 && found.first() == u"Iso 1"_s;
            const bool wholeSmall = found.size() == 3 && found.first() == u"Pieni 1"_s;
            if (!wholeBig && !wholeSmall)
                failures.append(when + u": session holds %1 mixed messages"_s.arg(found.size()));
        }
        const Run wrong = runCli({u"import"_s, broken});
        if (wrong.exitCode == 0)
            failures.append(when +
                            u": a packet without MESSAGES.DAT was imported: %1 messages"_s.arg(
                                subjects(final).size()));
        const Run right = runCli({u"import"_s, small});
        if (right.exitCode != 0)
            failures.append(when + u": the next import failed: "_s + right.errorText);
        else if (subjects(final) != (QStringList{u"Pieni 1"_s, u"Pieni 2"_s, u"Pieni 3"_s}))
            failures.append(when +
                            u": the next import holds %1 messages"_s.arg(subjects(final).size()));
        if (!hiddenLeftovers(work(), u""_s).isEmpty())
            failures.append(when + u": leftovers in the work folder"_s);
        if (!hiddenLeftovers(sessions(), u".rilo"_s).isEmpty() ||
            QFileInfo::exists(sessions() + u"rilo.tmp"_s))
            failures.append(when + u": leftovers in the sessions folder: "_s +
                            hiddenLeftovers(sessions(), u".rilo"_s).join(u' '));
        if (failures.size() > failuresBefore)
            ++failedRounds;
    }
    qInfo("import: %d rounds, %d killed while running, %d rounds failed", round, kills,
          failedRounds);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 10).join(u'\n')));
}

void tst_CliRobustness::parallelImportsDoNotMix() {
    const int rounds = envNumber("RILO_PARALLEL_ROUNDS", 20);
    const QString download = path(u"download/"_s);
    QDir().mkpath(download);
    const QString alfa = download + u"ALFA.QWK"_s;
    const QString beta = download + u"BETA.QWK"_s;
    const QString other = download + u"TOINEN.QWK"_s;
    QVERIFY(writePacket(alfa, "Alfa", "Alfa ", 600));
    QVERIFY(writePacket(beta, "Beta", "Beta ", 7));
    // Same mail system as ALFA.QWK, other content: both write Alfa.dks.
    QVERIFY(writePacket(other, "Alfa", "Toinen ", 500));

    QStringList failures;
    int failedRounds = 0;
    for (int round = 0; round < rounds; ++round) {
        const qsizetype failuresBefore = failures.size();
        const bool sameName = round % 2 == 1;
        const QString second = sameName ? other : beta;
        QProcess first;
        QProcess next;
        first.start(cliPath(), {u"import"_s, alfa});
        next.start(cliPath(), {u"import"_s, second});
        first.waitForFinished(120000);
        next.waitForFinished(120000);
        const QString when = u"round %1"_s.arg(round);
        const bool firstOk = first.exitStatus() == QProcess::NormalExit && first.exitCode() == 0;
        const bool nextOk = next.exitStatus() == QProcess::NormalExit && next.exitCode() == 0;
        if (!firstOk && first.readAllStandardError().trimmed().isEmpty())
            failures.append(when + u": first import failed without a message"_s);
        if (!nextOk && next.readAllStandardError().trimmed().isEmpty())
            failures.append(when + u": second import failed without a message"_s);
        if (!firstOk && !nextOk)
            failures.append(when + u": both imports failed"_s);

        const QStringList inAlfa = subjects(sessions() + u"Alfa.dks"_s);
        const bool alfaWhole =
            inAlfa.size() == 600 && inAlfa.first() == u"Alfa 1"_s && inAlfa.last() == u"Alfa 600"_s;
        const bool otherWhole = inAlfa.size() == 500 && inAlfa.first() == u"Toinen 1"_s &&
                                inAlfa.last() == u"Toinen 500"_s;
        if (!(alfaWhole || (sameName && otherWhole)))
            failures.append(when + u": Alfa.dks holds %1 mixed messages"_s.arg(inAlfa.size()));
        if (!sameName && nextOk &&
            subjects(sessions() + u"Beta.dks"_s) !=
                QStringList{u"Beta 1"_s, u"Beta 2"_s, u"Beta 3"_s, u"Beta 4"_s, u"Beta 5"_s,
                            u"Beta 6"_s, u"Beta 7"_s})
            failures.append(when + u": Beta.dks is not the BETA packet"_s);
        QFile::remove(sessions() + u"Alfa.dks"_s);
        QFile::remove(sessions() + u"Beta.dks"_s);
        if (failures.size() > failuresBefore)
            ++failedRounds;
    }
    qInfo("parallel: %d rounds, %d rounds failed", rounds, failedRounds);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 10).join(u'\n')));
}

QTEST_GUILESS_MAIN(tst_CliRobustness)
#include "tst_CliRobustness.moc"
