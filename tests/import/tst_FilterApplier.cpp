#include "TestEnvironment.h"

#include "import/FilterApplier.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"

#include <QTest>

using namespace rilo::importer;
using namespace rilo::store;
using namespace Qt::StringLiterals;

class tst_FilterApplier : public QObject {
    Q_OBJECT

private slots:
    void deletesMatchingIncomingMessages_data();
    void deletesMatchingIncomingMessages();
};

namespace {

MessageRecord message(const QString& from, const QString& to, const QString& subj,
                      const QString& body, int folderCode = folder::Incoming) {
    MessageRecord m;
    m.folder = folderCode;
    m.from = from;
    m.to = to;
    m.subj = subj;
    m.body = body;
    return m;
}

// Stored in this order, so message n (from 1) gets key n.
const QList<MessageRecord> kMessages{
    message(u"Matti Meikäläinen"_s, u"(kaikki)"_s, u"Myydään"_s, u"Auto myynnissä"_s),
    message(u"Matti Meikäläinen"_s, u"Liisa Virtanen"_s, u"Terveisiä"_s, u"Hei"_s),
    message(u"Liisa Virtanen"_s, u"(kaikki)"_s, u"MYYDÄÄN"_s, u"Vene"_s),
    message(u"Pekka Puupää"_s, u"(kaikki)"_s, u"Nyt myydään auto"_s, u"Halpa"_s),
    message(u"Matti Meikäläinen"_s, u"(kaikki)"_s, u"Myydään"_s, u"Oma viesti"_s, folder::Outbox),
    message(u"Sean O'Brien"_s, u"(kaikki)"_s, u"x' OR '1'='1"_s, u"Hello"_s),
    message(u"Kalle Kustaa"_s, u"Matti Meikäläinen"_s, u"Ostetaan"_s, u"ostan veneen"_s),
};

} // namespace

void tst_FilterApplier::deletesMatchingIncomingMessages_data() {
    QTest::addColumn<QString>("useFilters");
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QList<qint64>>("deleted");

    const QString matti = u"From = 'matti meikäläinen'"_s;
    QTest::newRow("filters off") << u"0"_s << QStringList{matti} << QList<qint64>{};
    QTest::newRow("sender, any case, incoming only")
        << u"1"_s << QStringList{matti} << QList<qint64>{1, 2};
    QTest::newRow("subject without wildcards is whole")
        << u"1"_s << QStringList{u"Subj LIKE 'Myydään'"_s} << QList<qint64>{1, 3};
    QTest::newRow("subject pattern")
        << u"1"_s << QStringList{u"Subj LIKE '*myydään*'"_s} << QList<qint64>{1, 3, 4};
    QTest::newRow("every clause must hold")
        << u"1"_s << QStringList{u"From = 'Matti Meikäläinen' AND Subj LIKE 'myydään'"_s}
        << QList<qint64>{1};
    QTest::newRow("recipient and message text rules")
        << u"1"_s << QStringList{u"To = 'MATTI MEIKÄLÄINEN'"_s, u"Body LIKE '*v?ne'"_s}
        << QList<qint64>{3, 7};
    QTest::newRow("empty and foreign rules skipped")
        << u"1"_s << QStringList{QString(), u"roskaa"_s, u"Subj LIKE 'ostetaan'"_s}
        << QList<qint64>{7};
    QTest::newRow("apostrophe is data")
        << u"1"_s << QStringList{u"Subj LIKE 'x'' OR ''1''=''1'"_s} << QList<qint64>{6};
    QTest::newRow("apostrophe written without doubling")
        << u"1"_s << QStringList{u"From = 'sean o'brien'"_s} << QList<qint64>{6};
}

void tst_FilterApplier::deletesMatchingIncomingMessages() {
    QFETCH(QString, useFilters);
    QFETCH(QStringList, rules);
    QFETCH(QList<qint64>, deleted);

    rilo::test::TestEnvironment env;
    QVERIFY(env.isValid());
    SettingsStore settings(env.path(u"rilo.ini"_s));
    settings.save(settings::UseFilters, useFilters);
    settings.saveList(settings::FilterList, rules);

    const QString path = env.path(u"session.dks"_s);
    SessionDatabase::create(path);
    SessionDatabase session(path);
    for (const MessageRecord& m : kMessages)
        session.addMessage(m);

    QCOMPARE(applyFilters(session, settings), deleted.size());
    for (qint64 index = 1; index <= kMessages.size(); ++index)
        QCOMPARE(session.message(index).has_value(), !deleted.contains(index));
    QCOMPARE(settings.readList(settings::FilterList), rules);
}

QTEST_GUILESS_MAIN(tst_FilterApplier)
#include "tst_FilterApplier.moc"
