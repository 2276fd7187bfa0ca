#include "SessionFixture.h"
#include "TestEnvironment.h"

#include "session/HitNavigator.h"
#include "session/OpenSession.h"

#include <QTest>

using namespace rilo;
using namespace rilo::test::session;

// Positioning the viewer's navigation set on a search hit.
class tst_HitNavigator : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hitInTheSetKeepsTheSet();
    void hitOutsideTheSetGetsItsAreasSet();
    void messageNoLongerIncomingLeavesTheSet();

private:
    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<session::OpenSession> session_;
    session::SortOrder order_;
};

void tst_HitNavigator::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    const QString path = env_->path(u"s.dks"_s);
    store::SessionDatabase::create(path);
    {
        store::SessionDatabase db(path);
        addAreas(db);
        addInbox(db);
        addOtherFolders(db);
    }
    session_ = std::make_unique<session::OpenSession>(path);
    order_.item = session::SortOrder::Subj;
    order_.ascending = false;
}

void tst_HitNavigator::cleanup() {
    session_.reset();
    env_.reset();
}

void tst_HitNavigator::hitInTheSetKeepsTheSet() {
    store::SessionDatabase& db = session_->database();
    const QList<qint64> keys{keyOf(db, u"y1"_s), keyOf(db, u"l1"_s), keyOf(db, u"a2"_s)};
    session_->replaceNavigation(store::NavigationSet(keys));
    session_->setLastFolder(int(session::NodeKind::Personal));
    QVERIFY(session::HitNavigator::positionOn(*session_, order_, keys[1]));
    QCOMPARE(session_->navigation().keys(), keys);
    QCOMPARE(session_->navigation().current(), keys[1]);
    QCOMPARE(session_->lastFolder(), int(session::NodeKind::Personal));
}

void tst_HitNavigator::hitOutsideTheSetGetsItsAreasSet() {
    store::SessionDatabase& db = session_->database();
    session_->replaceNavigation(store::NavigationSet({keyOf(db, u"a1"_s)}));
    session_->setLastFolder(int(session::NodeKind::Area));
    QVERIFY(session::HitNavigator::positionOn(*session_, order_, keyOf(db, u"y2"_s)));
    // Yleinen's incoming messages in the list's order (subject, descending); the deleted t1
    // of the same area is not among them.
    QCOMPARE(subjectsOf(db, session_->navigation().keys()),
             (QStringList{u"y3"_s, u"y2"_s, u"y1"_s}));
    QCOMPARE(session_->navigation().current(), keyOf(db, u"y2"_s));
    // The main window's next area listing builds its own set again.
    QCOMPARE(session_->lastFolder(), -1);
}

void tst_HitNavigator::messageNoLongerIncomingLeavesTheSet() {
    store::SessionDatabase& db = session_->database();
    const QList<qint64> keys{keyOf(db, u"a1"_s)};
    session_->replaceNavigation(store::NavigationSet(keys));
    QVERIFY(!session::HitNavigator::positionOn(*session_, order_, keyOf(db, u"t1"_s)));
    QVERIFY(!session::HitNavigator::positionOn(*session_, order_, 99999));
    QCOMPARE(session_->navigation().keys(), keys);
}

QTEST_GUILESS_MAIN(tst_HitNavigator)
#include "tst_HitNavigator.moc"
