#include "TestEnvironment.h"

#include "compose/MessageStarter.h"
#include "store/SessionCodes.h"
#include "store/SettingsCatalog.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
namespace settings = store::settings;

namespace {

class FixedClock : public store::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 15), QTime(9, 5), Qt::UTC); }
};

store::SessionRecord session() {
    store::SessionRecord record;
    record.format = store::packetformat::Qwk;
    record.bbsName = u"Kaamos BBS"_s;
    record.user = u"MATTI MEIKÄLÄINEN"_s;
    return record;
}

const QString kHundred = QString(100, u'x');

} // namespace

class tst_MessageStarter : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void quoting_data();
    void quoting();
    void quoteHeader_data();
    void quoteHeader();
    void replyDraft_data();
    void replyDraft();
    void forwardDraft_data();
    void forwardDraft();
    void newMessageDraft();

private:
    test::TestEnvironment env_;
    std::unique_ptr<store::SettingsStore> store_;
    FixedClock clock_;
    std::unique_ptr<compose::FormatCodeExpander> expander_;
    std::unique_ptr<compose::MessageStarter> starter_;
    int counter_ = 0;
};

void tst_MessageStarter::init() {
    store_ = std::make_unique<store::SettingsStore>(env_.path(u"ini%1/rilo.ini"_s.arg(++counter_)));
    expander_ = std::make_unique<compose::FormatCodeExpander>(*store_, clock_, [] { return 0.0; });
    starter_ = std::make_unique<compose::MessageStarter>(*store_, *expander_);
}

void tst_MessageStarter::cleanup() {
    starter_.reset();
    expander_.reset();
    store_.reset();
}

void tst_MessageStarter::quoting_data() {
    QTest::addColumn<QString>("quoteType");
    QTest::addColumn<QString>("trim");
    QTest::addColumn<QString>("lineLength");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");

    const QString twoLines = u"Ensimmäinen\r\n   toinen"_s;
    QTest::newRow("type 1, final line break")
        << u"1"_s << u"1"_s << u"78"_s << u"Anna-Liisa Virtanen"_s << twoLines + u"\r\n"_s
        << u"> Ensimmäinen\r\n> toinen\r\n"_s;
    QTest::newRow("type 1, no final line break")
        << u"1"_s << u"1"_s << u"78"_s << u"Anna-Liisa Virtanen"_s << twoLines
        << u"> Ensimmäinen\r\n> toinen\r\n"_s;
    QTest::newRow("type 1, no trimming") << u"1"_s << u"0"_s << u"78"_s << u"x"_s << twoLines
                                         << u"> Ensimmäinen\r\n>    toinen\r\n"_s;
    QTest::newRow("type 2, hyphenated first name")
        << u"2"_s << u"1"_s << u"78"_s << u"Anna-Liisa Virtanen"_s << twoLines
        << u"ALV> Ensimmäinen\r\nALV> toinen\r\n"_s;
    QTest::newRow("type 2, reply to all") << u"2"_s << u"1"_s << u"78"_s << u"(kaikki)"_s
                                          << twoLines << u"(> Ensimmäinen\r\n(> toinen\r\n"_s;
    QTest::newRow("type 2, separators and a doubled blank")
        << u"2"_s << u"1"_s << u"78"_s << u"a  b+c&d/e\\f-"_s << u"z"_s << u"a bcdef> z\r\n"_s;
    QTest::newRow("type 0, only trimmed; words longer than the line stay whole")
        << u"0"_s << u"1"_s << u"5"_s << u"Anna"_s << twoLines << u"Ensimmäinen\r\ntoinen\r\n"_s;
    QTest::newRow("empty line") << u"1"_s << u"1"_s << u"78"_s << u"x"_s << u"a\r\n\r\nb"_s
                                << u"> a\r\n> \r\n> b\r\n"_s;
    QTest::newRow("a word longer than the line is not cut")
        << u"1"_s << u"1"_s << u"78"_s << u"x"_s << kHundred << u"> "_s + kHundred + u"\r\n"_s;
    QTest::newRow("line length 0: a word a line")
        << u"1"_s << u"1"_s << u"0"_s << u"x"_s << u"yksi kaksi"_s << u"> yksi\r\n> kaksi\r\n"_s;
    // A paragraph on one line, as internet gateways send them: every word is kept.
    const QString words = u"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do "
                          u"eiusmod tempor incididunt ut labore et dolore magna aliqua."_s;
    QTest::newRow("long line wrapped at blanks, prefix counts")
        << u"1"_s << u"1"_s << u"30"_s << u"x"_s << words + u"\r\nLoppu"_s
        << u"> Lorem ipsum dolor sit amet,\r\n> consectetur adipiscing elit,\r\n"
           u"> sed do eiusmod tempor\r\n> incididunt ut labore et\r\n"
           u"> dolore magna aliqua.\r\n> Loppu\r\n"_s;
    QTest::newRow("line of exactly the length stays one line")
        << u"2"_s << u"1"_s << u"13"_s << u"Anna Bee"_s << u"12345 789"_s << u"AB> 12345 789\r\n"_s;
    QTest::newRow("wrapped line without trimming keeps its indent; blanks at breaks go")
        << u"1"_s << u"0"_s << u"14"_s << u"x"_s << u"  aaaa bbbb   cccc dddd"_s
        << u">   aaaa bbbb\r\n> cccc dddd\r\n"_s;
    QTest::newRow("lone CR and LF stay inside the line")
        << u"1"_s << u"1"_s << u"78"_s << u"x"_s << u"a\rb\nc"_s << u"> a\rb\nc\r\n"_s;
}

void tst_MessageStarter::quoting() {
    QFETCH(QString, quoteType);
    QFETCH(QString, trim);
    QFETCH(QString, lineLength);
    QFETCH(QString, name);
    QFETCH(QString, body);
    QFETCH(QString, expected);
    store_->save(settings::QuoteType, quoteType);
    store_->save(settings::TrimQuoteLines, trim);
    store_->save(settings::LineLength, lineLength);
    QCOMPARE(starter_->QuoteMessage(body, name, u"(kaikki)"_s, session()), expected);
}

void tst_MessageStarter::quoteHeader_data() {
    QTest::addColumn<QString>("headerType");
    QTest::addColumn<QString>("answeredTo");
    QTest::addColumn<bool>("header");
    QTest::newRow("type 0") << u"0"_s << u"(kaikki)"_s << false;
    QTest::newRow("type 1, to the user") << u"1"_s << u"MATTI MEIKÄLÄINEN"_s << true;
    QTest::newRow("type 2, to the user") << u"2"_s << u"MATTI MEIKÄLÄINEN"_s << false;
    QTest::newRow("type 2, to everybody") << u"2"_s << u"(kaikki)"_s << true;
    QTest::newRow("type 2, case differs") << u"2"_s << u"Matti Meikäläinen"_s << true;
    QTest::newRow("type with a blank") << u" 1"_s << u"(kaikki)"_s << false;
}

void tst_MessageStarter::quoteHeader() {
    QFETCH(QString, headerType);
    QFETCH(QString, answeredTo);
    QFETCH(bool, header);
    store_->save(settings::QuoteHeaderType, headerType);
    const QString quoted = starter_->QuoteMessage(u"teksti"_s, u"Anna"_s, answeredTo, session());
    const QString expectedHeader =
        header ? u" * Alkuperäisen viestin vastaanottaja oli "_s + answeredTo + u"\r\n"_s
               : QString();
    QCOMPARE(quoted, expectedHeader + u"> teksti\r\n"_s);
}

void tst_MessageStarter::replyDraft_data() {
    QTest::addColumn<QString>("addRe");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("expected");
    QTest::newRow("AddRe off") << u"0"_s << u"Kokous"_s << u"Kokous"_s;
    QTest::newRow("AddRe on") << u"1"_s << u"Kokous"_s << u"Vs: Kokous"_s;
    QTest::newRow("AddRe on, already answered") << u"1"_s << u"Vs: Kokous"_s << u"Vs: Vs: Kokous"_s;
}

void tst_MessageStarter::replyDraft() {
    QFETCH(QString, addRe);
    QFETCH(QString, subject);
    QFETCH(QString, expected);
    store_->save(settings::AddRe, addRe);
    store_->save(settings::QuoteType, u"2"_s);
    const compose::MessageDraft draft = starter_->ReplyToMessage(
        subject, u"Anna-Liisa Virtanen"_s, u"(kaikki)"_s, u"Hei\r\n"_s, 7, 1234, session());
    QCOMPARE(draft.subject, expected);
    QCOMPARE(draft.recipient, u"Anna-Liisa Virtanen"_s);
    QCOMPARE(draft.area, std::optional<int>(7));
    QCOMPARE(draft.body, u"ALV> Hei\r\n"_s);
    QCOMPARE(draft.reference, u"1234"_s);
    QVERIFY(draft.changed);
    // Colour sequences of the answered message stay out of the quote.
    QCOMPARE(starter_
                 ->ReplyToMessage(subject, u"Anna-Liisa Virtanen"_s, u"(kaikki)"_s,
                                  u"\x1b[31mHei\x1b[5C!\x1b[0m\r\n"_s, 7, 1234, session())
                 .body,
             u"ALV> Hei     !\r\n"_s);
}

void tst_MessageStarter::forwardDraft_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("final line break")
        << u"Rivi 1\r\n  rivi 2\r\n"_s << u"> Rivi 1\r\n>   rivi 2\r\n> "_s;
    QTest::newRow("no final line break")
        << u"Rivi 1\r\n"_s + kHundred << u"> Rivi 1\r\n> "_s + kHundred;
    QTest::newRow("ANSI colours stripped")
        << u"\x1b[1;32mVihreä\x1b[0m\r\n"_s << u"> Vihreä\r\n> "_s;
}

void tst_MessageStarter::forwardDraft() {
    QFETCH(QString, body);
    QFETCH(QString, quoted);
    // Quoting settings do not touch a forward.
    store_->save(settings::QuoteType, u"2"_s);
    store_->save(settings::LineLength, u"10"_s);
    const QList<store::AreaRecord> areas = {
        {1, u"Luku"_s, 3, 2 | 4}, {2, u"Yleinen"_s, 9, 1 | 2}, {3, u"Muut"_s, 4, 1}};
    const compose::MessageDraft draft =
        starter_->ForwardMessage(u"Anna"_s, u"Pekka"_s, u"Kokous"_s, body, areas);
    QCOMPARE(draft.body, u"Välitetty viesti (alk. Anna -> Pekka)\r\n\r\n"_s + quoted);
    QCOMPARE(draft.recipient, u"(kaikki)"_s);
    QCOMPARE(draft.subject, u"Kokous"_s);
    QCOMPARE(draft.area, std::optional<int>(9));
    QVERIFY(draft.reference.isEmpty());
    QVERIFY(draft.changed);
    QCOMPARE(starter_->ForwardMessage(u"a"_s, u"b"_s, u"c"_s, u"d"_s, {areas.first()}).area,
             std::nullopt);
}

void tst_MessageStarter::newMessageDraft() {
    const compose::MessageDraft everybody = starter_->NewMessage(4, QString());
    QCOMPARE(everybody.recipient, u"(kaikki)"_s);
    QCOMPARE(everybody.area, std::optional<int>(4));
    QVERIFY(!everybody.changed);
    QVERIFY(everybody.body.isEmpty() && everybody.subject.isEmpty());
    QCOMPARE(starter_->NewMessage(4, u"Pekka"_s).recipient, u"Pekka"_s);
}

QTEST_GUILESS_MAIN(tst_MessageStarter)
#include "tst_MessageStarter.moc"
