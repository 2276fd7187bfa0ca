// rilo-cli search --area: an area is named by its number, its name or the label the windows
// show; a name that two areas share is refused with the numbers to choose from.

#include "TestEnvironment.h"

#include "store/SessionCodes.h"
#include "store/SessionDatabase.h"

#include <QProcess>
#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

QString cliPath() {
    return QStringLiteral(RILO_BINARY_DIR "/tools/rilo-cli/rilo-cli");
}

} // namespace

class tst_CliSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void area_data();
    void area();

private:
    std::unique_ptr<test::TestEnvironment> env_;
    QString session_;
};

void tst_CliSearch::initTestCase() {
    env_ = std::make_unique<test::TestEnvironment>();
    session_ = env_->path(u"vert.dks"_s);
    store::SessionDatabase::create(session_);
    store::SessionDatabase db(session_);
    db.addArea({0, u"Entertain"_s, 1004, store::areastatus::Qwk});
    db.addArea({0, u"Yleinen"_s, 1, store::areastatus::Qwk});
    db.addArea({0, u"Entertain"_s, 2003, store::areastatus::Qwk});
    int nbr = 0;
    for (const int area : {1004, 2003, 1}) {
        store::MessageRecord m;
        m.area = area;
        m.nbr = ++nbr;
        m.subj = u"Viesti alueella %1"_s.arg(area);
        m.from = u"Anna"_s;
        m.to = u"(kaikki)"_s;
        m.date = QDateTime(QDate(2026, 12, 15), QTime(8, 0), Qt::UTC);
        m.body = u"Teksti"_s;
        db.addMessage(m);
    }
}

void tst_CliSearch::area_data() {
    QTest::addColumn<QString>("area");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("error");
    QTest::newRow("number of the second Entertain")
        << u"2003"_s << 0
        << QStringList{u"2\tEntertain (2003)\t15.12.2026 8.00\tAnna\tViesti alueella 2003"_s}
        << QString();
    QTest::newRow("label") << u"entertain (1004)"_s << 0
                           << QStringList{u"1\tEntertain (1004)\t15.12.2026 8.00\tAnna\t"
                                          u"Viesti alueella 1004"_s}
                           << QString();
    QTest::newRow("a name of its own")
        << u"yleinen"_s << 0
        << QStringList{u"3\tYleinen\t15.12.2026 8.00\tAnna\tViesti alueella 1"_s} << QString();
    QTest::newRow("shared name refused")
        << u"Entertain"_s << 1 << QStringList()
        << u"Istunnossa on 2 aluetta nimeltä \"Entertain\" (numerot 1004, 2003). Anna alueen "
           u"numero.\n"_s;
    QTest::newRow("unknown area") << u"Debate"_s << 1 << QStringList()
                                  << u"Istunnossa ei ole aluetta \"Debate\".\n"_s;
}

void tst_CliSearch::area() {
    QFETCH(QString, area);
    QProcess cli;
    cli.start(cliPath(), {u"search"_s, session_, u"--area"_s, area});
    QVERIFY(cli.waitForFinished(60000));
    QTEST(cli.exitCode(), "exitCode");
    const QString out = QString::fromUtf8(cli.readAllStandardOutput());
    QTEST(out.split(u'\n', Qt::SkipEmptyParts), "lines");
    QTEST(QString::fromUtf8(cli.readAllStandardError()), "error");
}

QTEST_GUILESS_MAIN(tst_CliSearch)
#include "tst_CliSearch.moc"
