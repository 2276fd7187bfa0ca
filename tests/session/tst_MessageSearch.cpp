#include "TestEnvironment.h"

#include "session/MessageSearch.h"
#include "store/SessionCodes.h"
#include "store/SessionDatabase.h"

#include <QSignalSpy>
#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
using DateRule = session::SearchCriteria::DateRule;

namespace {

const QDate kToday(2026, 12, 15);
constexpr int kGeneral = 1;
constexpr int kTechnics = 2;

struct Run {
    QStringList subjects;
    bool stopped = false;
};

QStringList subjectsOf(const QList<session::SearchHit>& hits) {
    QStringList subjects;
    for (const session::SearchHit& hit : hits)
        subjects.append(hit.row.subj);
    return subjects;
}

// Starts a search and runs it to its end from the event loop; stopAtOnce presses "stop" before
// the event loop gets its turn.
Run runSliced(session::MessageSearch& search, bool stopAtOnce = false) {
    QList<session::SearchHit> hits;
    const QMetaObject::Connection collect =
        QObject::connect(&search, &session::MessageSearch::hitsFound, &search,
                         [&hits](const QList<session::SearchHit>& found) { hits.append(found); });
    QSignalSpy finished(&search, &session::MessageSearch::finished);
    search.start();
    if (stopAtOnce)
        search.requestStop();
    const bool ended = finished.wait(10000);
    QObject::disconnect(collect);
    if (!ended || finished.size() != 1)
        return {{u"(did not finish once)"_s}, false};
    return {subjectsOf(hits), finished.first().first().toBool()};
}

} // namespace

// The message search: which messages each criterion keeps, values taken literally, the
// incoming folder only, and stopping.
class tst_MessageSearch : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void criteria_data();
    void criteria();
    void stopRequestIsClearedAfterTheStop();
    void stopInsideRunEndsAfterThatHit();

private:
    qint64 add(int folder, int area, const QString& subj, const QString& from, const QString& to,
               const QDateTime& date, const QString& body);

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SessionDatabase> db_;
};

void tst_MessageSearch::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    const QString path = env_->path(u"haku.dks"_s);
    store::SessionDatabase::create(path);
    db_ = std::make_unique<store::SessionDatabase>(path);
    db_->addArea({0, u"Yleinen"_s, kGeneral, store::areastatus::Qwk});
    db_->addArea({0, u"Tekniikka"_s, kTechnics, store::areastatus::Qwk});
    const auto at = [](int days, int hour, int minute) {
        return QDateTime(kToday.addDays(days), QTime(hour, minute), Qt::UTC);
    };
    using namespace store::folder;
    add(Incoming, kGeneral, u"Kokous"_s, u"Anna Virtanen"_s, u"(kaikki)"_s, at(0, 23, 59),
        u"Tervetuloa\r\nMODEEMI-iltaan"_s);
    add(Incoming, kTechnics, u"modeemi myynnissä"_s, u"Pekka Jokinen"_s, u"Matti Meikäläinen jr"_s,
        at(-1, 0, 0), u"Ei hakusanaa"_s);
    add(Incoming, kGeneral, u"Alennus"_s, u"Pekka Jokinen"_s, u"matti meikäläinen"_s, at(0, 0, 0),
        u"Ale 50% ja O'Brien *tähti*"_s);
    add(Incoming, kTechnics, u"Huominen"_s, u"Anna Virtanen"_s, u"(kaikki)"_s, at(1, 0, 0),
        u"MoDeEmI"_s);
    // Every other folder holds the same words and is never searched.
    for (const int folder : {Outbox, Sent, Deleted, Removed}) {
        add(folder, kGeneral, u"modeemi %1"_s.arg(folder), u"Anna Virtanen"_s,
            u"matti meikäläinen"_s, at(0, 12, 0), u"modeemi 50% O'Brien *tähti*"_s);
    }
}

void tst_MessageSearch::cleanup() {
    db_.reset();
    env_.reset();
}

qint64 tst_MessageSearch::add(int folder, int area, const QString& subj, const QString& from,
                              const QString& to, const QDateTime& date, const QString& body) {
    store::MessageRecord m;
    m.folder = folder;
    m.area = area;
    m.subj = subj;
    m.from = from;
    m.to = to;
    m.date = date;
    m.body = body;
    return db_->addMessage(m);
}

void tst_MessageSearch::criteria_data() {
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("area"); // 0: every area
    QTest::addColumn<int>("rule");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("found");

    const QString none;
    const QStringList all{u"Kokous"_s, u"modeemi myynnissä"_s, u"Alennus"_s, u"Huominen"_s};
    QTest::newRow("no criterion: the incoming folder")
        << none << 0 << 0 << QDate() << none << none << none << all;
    QTest::newRow("keyword in other case, not the subject")
        << u"modeemi"_s << 0 << 0 << QDate() << none << none << none
        << QStringList{u"Kokous"_s, u"Huominen"_s};
    QTest::newRow("keyword across a line end") << u"tervetuloa\r\nmodeemi"_s << 0 << 0 << QDate()
                                               << none << none << none << QStringList{u"Kokous"_s};
    QTest::newRow("subject contains") << none << 0 << 0 << QDate() << none << none << u"MODEEMI"_s
                                      << QStringList{u"modeemi myynnissä"_s};
    QTest::newRow("recipient equal, not contained")
        << none << 0 << 0 << QDate() << none << u"Matti Meikäläinen"_s << none
        << QStringList{u"Alennus"_s};
    QTest::newRow("sender equal") << none << 0 << 0 << QDate() << u"anna virtanen"_s << none << none
                                  << QStringList{u"Kokous"_s, u"Huominen"_s};
    QTest::newRow("area by number") << none << kTechnics << 0 << QDate() << none << none << none
                                    << QStringList{u"modeemi myynnissä"_s, u"Huominen"_s};
    QTest::newRow("unknown area finds nothing")
        << none << 99 << 0 << QDate() << none << none << none << QStringList();
    QTest::newRow("keyword within an area") << u"modeemi"_s << kGeneral << 0 << QDate() << none
                                            << none << none << QStringList{u"Kokous"_s};
    QTest::newRow("older than today")
        << none << 0 << 1 << kToday << none << none << none << QStringList{u"modeemi myynnissä"_s};
    QTest::newRow("newer than today: today at any time")
        << none << 0 << 2 << kToday << none << none << none
        << QStringList{u"Kokous"_s, u"Alennus"_s, u"Huominen"_s};
    QTest::newRow("sent on the day, any time") << none << 0 << 3 << kToday << none << none << none
                                               << QStringList{u"Kokous"_s, u"Alennus"_s};
    QTest::newRow("percent is literal")
        << u"50%"_s << 0 << 0 << QDate() << none << none << none << QStringList{u"Alennus"_s};
    QTest::newRow("percent is not a wildcard")
        << u"a%e"_s << 0 << 0 << QDate() << none << none << none << QStringList();
    QTest::newRow("star is literal")
        << u"*TÄHTI*"_s << 0 << 0 << QDate() << none << none << none << QStringList{u"Alennus"_s};
    QTest::newRow("star is not a wildcard")
        << u"A*e"_s << 0 << 0 << QDate() << none << none << none << QStringList();
    QTest::newRow("apostrophe in the subject")
        << none << 0 << 0 << QDate() << none << none << u"'"_s << QStringList();
    QTest::newRow("apostrophe in the body")
        << u"o'brien"_s << 0 << 0 << QDate() << none << none << none << QStringList{u"Alennus"_s};
    QTest::newRow("apostrophe in a name")
        << none << 0 << 0 << QDate() << u"x' OR '1'='1"_s << none << none << QStringList();
}

void tst_MessageSearch::criteria() {
    QFETCH(QString, keyword);
    QFETCH(int, area);
    QFETCH(int, rule);
    QFETCH(QDate, date);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, subject);
    QFETCH(QStringList, found);

    const session::SearchCriteria criteria{
        keyword, area ? std::optional<int>(area) : std::nullopt, DateRule(rule), date, from, to,
        subject};
    session::MessageSearch search(*db_, criteria);
    QList<session::SearchHit> hits;
    search.run([&hits](const session::SearchHit& hit) { hits.append(hit); });
    QCOMPARE(subjectsOf(hits), found);

    // The window's way, from the event loop, finds the same in the same order.
    session::MessageSearch sliced(*db_, criteria);
    const Run run = runSliced(sliced);
    QCOMPARE(run.subjects, found);
    QVERIFY(!run.stopped);
}

void tst_MessageSearch::stopRequestIsClearedAfterTheStop() {
    session::MessageSearch search(*db_, {});
    const Run stopped = runSliced(search, true);
    QVERIFY(stopped.stopped);
    QVERIFY(stopped.subjects.isEmpty());
    QVERIFY(!search.stopRequested());
    QVERIFY(!search.isRunning());

    // The next search runs to its end, also after a request made while none ran.
    search.requestStop();
    const Run next = runSliced(search);
    QVERIFY(!next.stopped);
    QCOMPARE(next.subjects.size(), 4);
}

void tst_MessageSearch::stopInsideRunEndsAfterThatHit() {
    session::MessageSearch search(*db_, {});
    QStringList subjects;
    search.run([&](const session::SearchHit& hit) {
        subjects.append(hit.row.subj);
        search.requestStop();
    });
    QCOMPARE(subjects, QStringList{u"Kokous"_s});
    QVERIFY(!search.stopRequested());
}

QTEST_GUILESS_MAIN(tst_MessageSearch)
#include "tst_MessageSearch.moc"
