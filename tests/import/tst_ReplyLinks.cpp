#include "TestEnvironment.h"

#include "import/ReplyLinks.h"
#include "store/SessionCodes.h"
#include "store/SessionDatabase.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

class tst_ReplyLinks : public QObject {
    Q_OBJECT

private slots:
    void linksEachMessageToItsFirstAnswer();
};

void tst_ReplyLinks::linksEachMessageToItsFirstAnswer() {
    test::TestEnvironment env;
    const QString path = env.path(u"linkit.dks"_s);
    store::SessionDatabase::create(path);
    store::SessionDatabase db(path);
    // (area, number, the message answered, link carried by the packet), in packet order.
    struct Row {
        int area, nbr, chainPrev, chainNext;
    };
    const QList<Row> rows = {
        {1, 10, 0, 0},  // answered by 14 and 12: 14 comes first in the packet
        {1, 14, 10, 0}, //
        {1, 12, 10, 0}, //
        {2, 15, 10, 0}, // another area: answers nothing of area 1
        {1, 20, 0, 99}, // the packet's own link wins over the answer 21
        {1, 21, 20, 0}, //
        {1, 30, 30, 0}, // names itself
        {2, 10, 0, 0},  // area 2's own 10: its answer 15 came earlier in the packet
    };
    QList<qint64> keys;
    for (const Row& row : rows) {
        store::MessageRecord m;
        m.folder = store::folder::Incoming;
        m.area = row.area;
        m.nbr = row.nbr;
        m.chainPrev = row.chainPrev;
        m.chainNext = row.chainNext;
        keys.append(db.addMessage(m));
    }
    importer::linkFirstAnswers(db);
    QList<int> links;
    for (const qint64 key : keys)
        links.append(db.message(key)->chainNext);
    QCOMPARE(links, (QList<int>{14, 0, 0, 0, 99, 0, 0, 15}));
}

QTEST_GUILESS_MAIN(tst_ReplyLinks)
#include "tst_ReplyLinks.moc"
