#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "session/OpenSession.h"
#include "store/Clock.h"
#include "store/SessionCodes.h"
#include "ui/search/FoundMessagesModel.h"
#include "ui/search/frmFindMsg.h"
#include "ui/shared/AppIcons.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

class FixedClock : public store::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC); }
};

} // namespace

// The search window: its states while searching and after, the date boxes, hits and the
// double-click that asks for the viewer.
class tst_frmFindMsg : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensWithAreasAndTodaysDates();
    void dateOptionEnablesOnlyItsBox();
    void searchListsHitsAndCountsThem();
    void oneHitIsCountedInTheSingular();
    void doubleClickAsksForTheHit();
    void unreadableDateIsToldAndNothingSearched();
    void stoppedSearchLeavesTheNextOneWhole();
    void closingWhileSearchingStops();
    void newSearchClearsTheCriteria();

private:
    template <typename T> T* child(const QString& name) {
        T* found = window_->findChild<T*>(name);
        if (!found)
            qFatal("no child %s", qPrintable(name));
        return found;
    }
    void waitUntilDone();

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<session::OpenSession> session_;
    test::ScriptedDialogs dialogs_;
    FixedClock clock_;
    std::unique_ptr<ui::frmFindMsg> window_;
    qint64 readKey_ = 0;
};

void tst_frmFindMsg::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    const QString path = env_->path(u"haku.dks"_s);
    store::SessionDatabase::create(path);
    {
        store::SessionDatabase db(path);
        db.addArea({0, u"Yleinen"_s, 1, store::areastatus::Qwk});
        db.addArea({0, u"Piilotettu"_s, 2, store::areastatus::Writable});
        // Two areas of one name, as real packets have them.
        db.addArea({0, u"Yleinen"_s, 3, store::areastatus::Qwk});
        for (int i = 0; i < 3; ++i) {
            store::MessageRecord m;
            m.area = i == 2 ? 3 : 1;
            m.subj = u"Viesti %1"_s.arg(i);
            m.from = u"Anna"_s;
            m.to = u"(kaikki)"_s;
            m.date = QDateTime(QDate(2026, 12, 15), QTime(8, 0), Qt::UTC);
            m.body = i == 1 ? u"Ei mitään"_s : u"Kokous torstaina"_s;
            m.read = i == 2;
            const qint64 key = db.addMessage(m);
            if (m.read)
                readKey_ = key;
        }
    }
    session_ = std::make_unique<session::OpenSession>(path);
    dialogs_ = test::ScriptedDialogs();
    window_ = std::make_unique<ui::frmFindMsg>(*session_, dialogs_, clock_);
    new QAbstractItemModelTester(window_->results(), window_.get());
    window_->show();
}

void tst_frmFindMsg::cleanup() {
    window_.reset();
    session_.reset();
    env_.reset();
}

void tst_frmFindMsg::waitUntilDone() {
    QTRY_COMPARE(window_->windowTitle(), u"Etsi viesti: valmis"_s);
}

void tst_frmFindMsg::opensWithAreasAndTodaysDates() {
    QCOMPARE(window_->windowTitle(), u"Etsi viesti"_s);
    auto* areas = child<QListWidget>(u"lstAreas"_s);
    QStringList lines;
    for (int i = 0; i < areas->count(); ++i)
        lines.append(areas->item(i)->text());
    QCOMPARE(lines, (QStringList{u"Etsi kaikilta alueilta"_s, u"Yleinen (1)"_s, u"Yleinen (3)"_s}));
    QCOMPARE(areas->currentRow(), 0);
    QVERIFY(child<QRadioButton>(u"optDate(0)"_s)->isChecked());
    for (int i = 1; i <= 3; ++i) {
        auto* box = child<QLineEdit>(u"txtDate(%1)"_s.arg(i));
        QCOMPARE(box->text(), u"15.12.2026"_s);
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->maxLength(), 10);
    }
    QVERIFY(child<QPushButton>(u"cmdFind"_s)->isDefault());
    QVERIFY(!child<QPushButton>(u"cmdStop"_s)->isEnabled());
    const QStringList tabs{u"Hakusana"_s, u"Hakualue"_s, u"Päiväys"_s, u"Otsikkotiedot"_s};
    auto* strip = child<QTabWidget>(u"TabStrip1"_s);
    QCOMPARE(strip->count(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(strip->tabText(i), tabs[i]);
}

void tst_frmFindMsg::dateOptionEnablesOnlyItsBox() {
    child<QRadioButton>(u"optDate(2)"_s)->click();
    QVERIFY(!child<QLineEdit>(u"txtDate(1)"_s)->isEnabled());
    QVERIFY(child<QLineEdit>(u"txtDate(2)"_s)->isEnabled());
    QVERIFY(!child<QLineEdit>(u"txtDate(3)"_s)->isEnabled());
    child<QRadioButton>(u"optDate(0)"_s)->click();
    QVERIFY(!child<QLineEdit>(u"txtDate(2)"_s)->isEnabled());
}

void tst_frmFindMsg::searchListsHitsAndCountsThem() {
    child<QLineEdit>(u"txtKeyword"_s)->setText(u"KOKOUS"_s);
    child<QPushButton>(u"cmdFind"_s)->click();
    QCOMPARE(window_->windowTitle(), u"Etsi viesti: etsitään"_s);
    QVERIFY(window_->isSearching());
    QVERIFY(child<QPushButton>(u"cmdStop"_s)->isEnabled());
    QVERIFY(child<QPushButton>(u"cmdStop"_s)->isDefault());
    QVERIFY(!child<QPushButton>(u"cmdFind"_s)->isEnabled());
    QVERIFY(!child<QPushButton>(u"cmdNew"_s)->isEnabled());
    QVERIFY(!child<QPushButton>(u"cmdClose"_s)->isEnabled());
    QVERIFY(!child<QTreeView>(u"lvwMessages"_s)->isEnabled());
    QCOMPARE(child<QStatusBar>(u"StatusBar"_s)->currentMessage(), u"Löydettiin 0 viestiä"_s);

    waitUntilDone();
    QCOMPARE(child<QStatusBar>(u"StatusBar"_s)->currentMessage(), u"Löydettiin 2 viestiä"_s);
    QVERIFY(!child<QPushButton>(u"cmdStop"_s)->isEnabled());
    QVERIFY(child<QPushButton>(u"cmdFind"_s)->isDefault());
    QVERIFY(child<QPushButton>(u"cmdClose"_s)->isEnabled());
    QVERIFY(child<QTreeView>(u"lvwMessages"_s)->isEnabled());
    ui::FoundMessagesModel* model = window_->results();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->data(model->index(0, 0), Qt::DisplayRole).toString(), u"Viesti 0"_s);
    QCOMPARE(model->data(model->index(1, 3), Qt::DisplayRole).toString(), u"ti 15.12.2026"_s);
    // The area as the tree names it: these two share a name, so their numbers tell them apart.
    QCOMPARE(
        model->headerData(ui::FoundMessagesModel::Area, Qt::Horizontal, Qt::DisplayRole).toString(),
        u"Alue"_s);
    QCOMPARE(model->data(model->index(0, ui::FoundMessagesModel::Area), Qt::DisplayRole).toString(),
             u"Yleinen (1)"_s);
    QCOMPARE(model->data(model->index(1, ui::FoundMessagesModel::Area), Qt::DisplayRole).toString(),
             u"Yleinen (3)"_s);
    QCOMPARE(window_->foundWords(), QStringList{u"KOKOUS"_s});
    QCOMPARE(model->key(1), readKey_);
    // The icon follows the Read field.
    const auto iconKey = [model](int row) {
        return model->data(model->index(row, 0), Qt::DecorationRole).value<QIcon>().cacheKey();
    };
    QVERIFY(iconKey(0) != iconKey(1));

    // The area page narrows the same search, to the second of the two areas of one name.
    child<QListWidget>(u"lstAreas"_s)->setCurrentRow(2);
    child<QPushButton>(u"cmdFind"_s)->click();
    waitUntilDone();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->key(0), readKey_);
}

void tst_frmFindMsg::oneHitIsCountedInTheSingular() {
    child<QLineEdit>(u"txtKeyword"_s)->setText(u"mitään"_s);
    child<QPushButton>(u"cmdFind"_s)->click();
    waitUntilDone();
    QCOMPARE(child<QStatusBar>(u"StatusBar"_s)->currentMessage(), u"Löydettiin 1 viesti"_s);
}

void tst_frmFindMsg::doubleClickAsksForTheHit() {
    child<QPushButton>(u"cmdFind"_s)->click();
    waitUntilDone();
    QSignalSpy shown(window_.get(), &ui::frmFindMsg::showMessageRequested);
    auto* list = child<QTreeView>(u"lvwMessages"_s);
    const QRect row = list->visualRect(window_->results()->index(2, 0));
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().first().toLongLong(), readKey_);
}

void tst_frmFindMsg::unreadableDateIsToldAndNothingSearched() {
    child<QRadioButton>(u"optDate(1)"_s)->click();
    child<QLineEdit>(u"txtDate(1)"_s)->setText(u"31.2.2026"_s);
    child<QPushButton>(u"cmdFind"_s)->click();
    QVERIFY(!window_->isSearching());
    QCOMPARE(window_->windowTitle(), u"Etsi viesti"_s);
    QCOMPARE(dialogs_.messages.size(), 1);
    const QString text = dialogs_.messages.first().text;
    QVERIFY2(text.contains(u"Vain viestit, jotka ovat vanhempia kuin"_s) &&
                 text.contains(u"31.2.2026"_s),
             qPrintable(text));
    QCOMPARE(dialogs_.messages.first().icon, store::Dialogs::Icon::Exclamation);
    QCOMPARE(dialogs_.messages.first().owner, window_.get());
    QCOMPARE(child<QTabWidget>(u"TabStrip1"_s)->currentIndex(), 2);
}

void tst_frmFindMsg::stoppedSearchLeavesTheNextOneWhole() {
    child<QPushButton>(u"cmdFind"_s)->click();
    child<QPushButton>(u"cmdStop"_s)->click();
    waitUntilDone();
    QCOMPARE(window_->results()->rowCount(), 0);
    QCOMPARE(child<QStatusBar>(u"StatusBar"_s)->currentMessage(), u"Löydettiin 0 viestiä"_s);
    QVERIFY(!child<QPushButton>(u"cmdStop"_s)->isEnabled());

    child<QPushButton>(u"cmdFind"_s)->click();
    waitUntilDone();
    QCOMPARE(window_->results()->rowCount(), 3);
}

void tst_frmFindMsg::closingWhileSearchingStops() {
    child<QPushButton>(u"cmdFind"_s)->click();
    QVERIFY(window_->isSearching());
    QVERIFY(window_->close());
    QVERIFY(!window_->isSearching());
    QVERIFY(!window_->isVisible());
    // Nothing runs on: no hit arrives later.
    QTest::qWait(100);
    QCOMPARE(window_->results()->rowCount(), 0);
}

void tst_frmFindMsg::newSearchClearsTheCriteria() {
    child<QLineEdit>(u"txtKeyword"_s)->setText(u"kokous"_s);
    child<QLineEdit>(u"txtFind(1)"_s)->setText(u"Anna"_s);
    child<QListWidget>(u"lstAreas"_s)->setCurrentRow(1);
    child<QRadioButton>(u"optDate(3)"_s)->click();
    child<QLineEdit>(u"txtDate(3)"_s)->setText(u"1.1.2000"_s);
    child<QPushButton>(u"cmdFind"_s)->click();
    waitUntilDone();
    child<QPushButton>(u"cmdNew"_s)->click();
    QCOMPARE(window_->windowTitle(), u"Etsi viesti"_s);
    QVERIFY(child<QLineEdit>(u"txtKeyword"_s)->text().isEmpty());
    QVERIFY(child<QLineEdit>(u"txtFind(1)"_s)->text().isEmpty());
    QCOMPARE(child<QListWidget>(u"lstAreas"_s)->currentRow(), 0);
    QCOMPARE(child<QListWidget>(u"lstAreas"_s)->count(), 3);
    QVERIFY(child<QRadioButton>(u"optDate(0)"_s)->isChecked());
    QCOMPARE(child<QLineEdit>(u"txtDate(3)"_s)->text(), u"15.12.2026"_s);
    QCOMPARE(window_->results()->rowCount(), 0);
    QVERIFY(window_->foundWords().isEmpty());
    QVERIFY(child<QStatusBar>(u"StatusBar"_s)->currentMessage().isEmpty());
}

QTEST_MAIN(tst_frmFindMsg)
#include "tst_frmFindMsg.moc"
