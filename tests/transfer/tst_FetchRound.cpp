#include "ScriptedDialogs.h"

#include "transfer/FetchRound.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
using transfer::FetchRound;

class tst_FetchRound : public QObject {
    Q_OBJECT

private slots:
    void systemToFetch_data();
    void systemToFetch();
};

void tst_FetchRound::systemToFetch_data() {
    QTest::addColumn<QString>("open");
    QTest::addColumn<QStringList>("known");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("told");
    const QStringList two{u"Kaamos BBS"_s, u"Revontuli"_s};
    QTest::newRow("the open session's")
        << u"Revontuli"_s << two << u"Revontuli"_s << false << false;
    QTest::newRow("none known") << QString() << QStringList() << QString() << false << true;
    QTest::newRow("the only one") << QString() << QStringList{u"Kaamos BBS"_s} << u"Kaamos BBS"_s
                                  << false << false;
    QTest::newRow("picked") << QString() << two << u"Revontuli"_s << true << false;
}

void tst_FetchRound::systemToFetch() {
    QFETCH(QString, open);
    QFETCH(QStringList, known);
    QFETCH(QString, expected);
    QFETCH(bool, asked);
    QFETCH(bool, told);
    test::ScriptedDialogs dialogs;
    bool chooserAsked = false;
    const std::optional<QString> system = FetchRound::systemToFetch(
        open.isEmpty() ? std::nullopt : std::optional<QString>(open), known, dialogs,
        [&](const QStringList& offered) -> std::optional<QString> {
            chooserAsked = true;
            return offered.last();
        });
    QCOMPARE(system.value_or(QString()), expected);
    QCOMPARE(chooserAsked, asked);
    QCOMPARE(dialogs.messages.size(), told ? 1 : 0);
}

QTEST_GUILESS_MAIN(tst_FetchRound)
#include "tst_FetchRound.moc"
