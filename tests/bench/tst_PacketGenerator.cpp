// rilo-packetgen's packets carry threads as real packets do: most messages answer an earlier one
// of their area, through the links each format has, in chains of limited depth.

#include "TestEnvironment.h"

#include "store/Database.h"
#include "store/SessionDatabase.h"

#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

QString generatorPath() {
    return QStringLiteral(RILO_BINARY_DIR "/bench/rilo-packetgen");
}

QString cliPath() {
    return QStringLiteral(RILO_BINARY_DIR "/tools/rilo-cli/rilo-cli");
}

// Runs a program to its end and returns true only for a normal exit with code 0 within two
// minutes. A program that cannot be started fails the same way, and its error output goes to the
// test log. The output is filled only on success, without the line end.
bool run(const QString& program, const QStringList& arguments, QString* output = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning("%s: %s", qPrintable(program), process.readAllStandardError().constData());
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return true;
}

} // namespace

class tst_PacketGenerator : public QObject {
    Q_OBJECT

private slots:
    void importedThreads_data();
    void importedThreads();
};

// QWK and QWKE share the generator format and packet name and differ only in the extra option.
void tst_PacketGenerator::importedThreads_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("packet");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("QWK") << u"qwk"_s << u"KAAMOS.QWK"_s << QStringList();
    QTest::newRow("QWKE") << u"qwk"_s << u"KAAMOS.QWK"_s << QStringList{u"--qwke"_s};
    QTest::newRow("OMEN") << u"omen"_s << u"OMEN12.ZIP"_s << QStringList();
}

// Generates a packet, imports it with the command line tool and checks the links that ended up in
// the session database.
void tst_PacketGenerator::importedThreads() {
    QFETCH(QString, format);
    QFETCH(QString, packet);
    QFETCH(QStringList, options);
    if (!QFileInfo::exists(generatorPath()))
        QSKIP("rilo-packetgen is built with the benchmarks only");
    test::TestEnvironment env;
    const QString packetPath = env.path(packet);
    QVERIFY(run(generatorPath(),
                QStringList{format, packetPath, u"--messages"_s, u"1500"_s, u"--areas"_s, u"4"_s} +
                    options));
    QString session;
    QVERIFY(run(cliPath(), {u"import"_s, packetPath, u"--as"_s, env.path(u"gen.dks"_s)}, &session));

    store::SessionDatabase db(env.path(u"gen.dks"_s));
    struct Message {
        int chainPrev;
        int chainNext;
    };
    QHash<QPair<int, int>, Message> messages;
    store::Statement s = db.database().prepare(
        R"(SELECT "Area", "Nbr", "ChainPrev", "ChainNext" FROM "Messages" WHERE "Folder" = 0)");
    while (s.next())
        messages.insert({s.columnInt(0), s.columnInt(1)}, {s.columnInt(2), s.columnInt(3)});
    // Inserting an existing key replaces its value, so this count catches two messages with the
    // same area and number as well as lost ones.
    QCOMPARE(messages.size(), 1500);

    // An answer names a message of the packet (the rest answer messages no longer sent), and
    // the answered message names its first answer back.
    int linked = 0;
    int deepest = 0;
    for (auto it = messages.cbegin(); it != messages.cend(); ++it) {
        const int area = it.key().first;
        if (!messages.contains({area, it->chainPrev}))
            continue;
        ++linked;
        // Several answers can name one message, which has a single chainNext, so this asks for
        // some link and not for this very answer.
        QVERIFY(messages.value({area, it->chainPrev}).chainNext > 0);
        // The message itself counts as 1 and each ancestor found adds 1: 9 answering 5 answering 2
        // gives 3. The count stops at 21, so links in a circle end too and then fail the limit of
        // 20 below.
        int depth = 1;
        for (int nbr = it->chainPrev; messages.contains({area, nbr}) && depth <= 20;
             nbr = messages.value({area, nbr}).chainPrev)
            ++depth;
        deepest = std::max(deepest, depth);
    }
    // 900 linked messages of 1500 give 0.6 and pass; exactly 750 give 0.5 and fail, as both limits
    // are exclusive.
    const double share = double(linked) / messages.size();
    QVERIFY2(share > 0.5 && share < 0.7, qPrintable(QString::number(share)));
    QVERIFY2(deepest >= 10 && deepest <= 20, qPrintable(QString::number(deepest)));
}

QTEST_GUILESS_MAIN(tst_PacketGenerator)
#include "tst_PacketGenerator.moc"
