#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "compose/FormatCodeExpander.h"
#include "compose/MessageFiler.h"
#include "compose/Outbox.h"
#include "store/SessionCodes.h"
#include "store/SessionDatabase.h"

#include <QTest>

#include <memory>

using namespace rilo;
using namespace Qt::StringLiterals;
using compose::MessageFiler;
using compose::OutgoingMessage;
using compose::SendCheck;
using Answer = store::Dialogs::Answer;

namespace {

class FixedClock : public store::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC); }
};

constexpr int kArea = 7;

} // namespace

class tst_MessageFiler : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aFailedCheckFilesNothingAndNamesTheField();
    void filesANewMessageAndRewritesAnEditedOne();
    void aGoneMessageIsKeptAsNewOnlyWhenTheUserSaysSo_data();
    void aGoneMessageIsKeptAsNewOnlyWhenTheUserSaysSo();
    void openTellsWhyAGoneMessageCannotBeEdited();

private:
    OutgoingMessage message() const;
    int outboxCount();

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> settings_;
    std::unique_ptr<store::SessionDatabase> db_;
    std::unique_ptr<compose::FormatCodeExpander> expander_;
    std::unique_ptr<compose::Outbox> outbox_;
    std::unique_ptr<test::ScriptedDialogs> dialogs_;
    FixedClock clock_;
};

void tst_MessageFiler::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    settings_ = std::make_unique<store::SettingsStore>(env_->path(u"rilo.ini"_s));
    const QString path = env_->path(u"session.dks"_s);
    store::SessionDatabase::create(path);
    db_ = std::make_unique<store::SessionDatabase>(path);
    store::SessionRecord session;
    session.bbsName = u"Testi BBS"_s;
    session.format = store::packetformat::Qwk;
    db_->saveSession(session);
    db_->addArea({0, u"Yleinen"_s, kArea, store::areastatus::Qwk});
    expander_ =
        std::make_unique<compose::FormatCodeExpander>(*settings_, clock_, [] { return 0.0; });
    outbox_ = std::make_unique<compose::Outbox>(*db_, *settings_, clock_, *expander_);
    dialogs_ = std::make_unique<test::ScriptedDialogs>();
}

void tst_MessageFiler::cleanup() {
    outbox_.reset();
    expander_.reset();
    db_.reset();
    settings_.reset();
    env_.reset();
}

OutgoingMessage tst_MessageFiler::message() const {
    OutgoingMessage m;
    m.from = u"Matti Meikäläinen"_s;
    m.to = u"Maija"_s;
    m.area = kArea;
    m.subject = u"Aihe"_s;
    m.body = u"Teksti"_s;
    return m;
}

int tst_MessageFiler::outboxCount() {
    store::Statement count =
        db_->database().prepare(u"SELECT count(*) FROM \"Messages\" WHERE \"Folder\" = 1"_s);
    return count.next() ? count.columnInt(0) : -1;
}

void tst_MessageFiler::aFailedCheckFilesNothingAndNamesTheField() {
    OutgoingMessage m = message();
    m.subject.clear();
    const MessageFiler::Result result = MessageFiler(*outbox_, *dialogs_).file(m);
    QVERIFY(!result.filed);
    QCOMPARE(result.field, SendCheck::Field::Subject);
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(outboxCount(), 0);
}

void tst_MessageFiler::filesANewMessageAndRewritesAnEditedOne() {
    MessageFiler filer(*outbox_, *dialogs_);
    QVERIFY(filer.file(message()).filed);
    QCOMPARE(outboxCount(), 1);

    OutgoingMessage edited = filer.open(1).value();
    edited.subject = u"Uusi aihe"_s;
    const MessageFiler::Result result = filer.file(edited);
    QVERIFY(result.filed);
    QVERIFY(!result.newIndex);
    QCOMPARE(outboxCount(), 1);
    QCOMPARE(db_->message(1)->subj, u"Uusi aihe"_s);
    QVERIFY(dialogs_->messages.isEmpty());
    QVERIFY(dialogs_->questions.isEmpty());
}

void tst_MessageFiler::aGoneMessageIsKeptAsNewOnlyWhenTheUserSaysSo_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("filed");
    QTest::newRow("kept") << Answer::Yes << true;
    QTest::newRow("dropped") << Answer::No << false;
}

void tst_MessageFiler::aGoneMessageIsKeptAsNewOnlyWhenTheUserSaysSo() {
    QFETCH(Answer, answer);
    QFETCH(bool, filed);
    OutgoingMessage gone = message();
    gone.index = 42;
    gone.body = u"Jo laajennettu teksti"_s;
    dialogs_->answers = {answer};
    const MessageFiler::Result result = MessageFiler(*outbox_, *dialogs_).file(gone);
    QCOMPARE(dialogs_->questions.size(), 1);
    QCOMPARE(result.filed, filed);
    QCOMPARE(result.newIndex.has_value(), filed);
    QCOMPARE(outboxCount(), filed ? 1 : 0);
    // The text is filed as shown: the message format is not added a second time.
    if (filed)
        QCOMPARE(db_->message(*result.newIndex)->body, u"Jo laajennettu teksti"_s);
}

void tst_MessageFiler::openTellsWhyAGoneMessageCannotBeEdited() {
    QVERIFY(!MessageFiler(*outbox_, *dialogs_).open(5));
    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages.first().icon, store::Dialogs::Icon::Stop);
}

QTEST_GUILESS_MAIN(tst_MessageFiler)
#include "tst_MessageFiler.moc"
