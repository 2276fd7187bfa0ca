#include "TestEnvironment.h"

#include "import/ImportProgress.h"
#include "import/PacketContents.h"
#include "import/QwkReader.h"
#include "import/QwkToReader.h"
#include "store/SessionCodes.h"
#include "store/SessionDatabase.h"
#include "store/SettingsStore.h"

#include "PacketFixtures.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
using store::areastatus::AliasAllowed;

namespace {

class NoProgress : public importer::ImportProgress {
public:
    void setStatus(int, const QString&) override {}
    void setMarker(int) override {}
    void setMaximum(int) override {}
    void setValue(int) override {}
    void setCounter(const QString&) override {}
};

} // namespace

class tst_QwkToReader : public QObject {
    Q_OBJECT

private slots:
    void senderRule_data();
    void senderRule();
    void packetAreasTakeTheRule();
};

void tst_QwkToReader::senderRule_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("conference");
    QTest::addColumn<int>("extra");
    QTest::newRow("any name") << QByteArray("ALIAS Masa\r\nAREA 12 aXA\r\n") << 12 << AliasAllowed;
    QTest::newRow("handles") << QByteArray("AREA 3 gH\r\n") << 3 << AliasAllowed;
    QTest::newRow("real names only") << QByteArray("AREA 12 aX\r\n") << 12 << 0;
    QTest::newRow("flags are case-sensitive") << QByteArray("AREA 12 ah\r\n") << 12 << 0;
    QTest::newRow("other conference") << QByteArray("AREA 12 aA\r\n") << 13 << 0;
    QTest::newRow("broken lines") << QByteArray("AREA\r\nAREA x A\r\nAREA 12\r\nAREA -1 A") << 12
                                  << 0;
}

void tst_QwkToReader::senderRule() {
    QFETCH(QByteArray, file);
    QFETCH(int, conference);
    QFETCH(int, extra);
    QCOMPARE(importer::QwkToReader::parse(file).extraStatus(conference), extra);
}

void tst_QwkToReader::packetAreasTakeTheRule() {
    test::TestEnvironment env;
    const QString path = env.path(u"istunto.dks"_s);
    store::SessionDatabase::create(path);
    store::SessionDatabase db(path);
    db.saveSession({});
    store::SettingsStore settings(env.path(u"rilo.ini"_s));
    NoProgress progress;

    importer::PacketContents contents;
    contents.add(u"CONTROL.DAT"_s, test::qwkControlDat("Kaamos", "KAAMOS", "MATTI",
                                                       {{1, "Yleinen"}, {2, "Nimet"}}, 0));
    contents.add(u"MESSAGES.DAT"_s, test::qwkMessagesDat({}));
    contents.add(u"toreader.ext"_s, "AREA 1 aX\r\nAREA 2 aXA\r\n");
    importer::QwkReader reader(db, settings, progress);
    QVERIFY(reader.read(contents).ok);

    const QList<store::AreaRecord> areas = db.areas();
    QCOMPARE(areas.size(), 2);
    QCOMPARE(areas.at(0).status, store::areastatus::Qwk);
    QCOMPARE(areas.at(1).status, store::areastatus::Qwk | AliasAllowed);
}

QTEST_GUILESS_MAIN(tst_QwkToReader)
#include "tst_QwkToReader.moc"
