#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "import/ImportProgress.h"
#include "reply/ReplyPacketBuilder.h"
#include "session/MessageCommands.h"
#include "store/ProcessRunner.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"

#include <QTest>

#include <zip.h>

#include <initializer_list>
#include <memory>
#include <utility>

using namespace rilo;
using namespace rilo::store;
using namespace Qt::StringLiterals;

// The user's decisions on one received message, made through the message commands, and what the
// saved OMEN reply tells the mail system about them.
namespace {

constexpr int kRecord = 150;
// The message: public, number 0x1234, in area 300 on the mail system, addressed to "Matti".
constexpr int kHome = 300;
constexpr int kBoth = 1;    // another area taking both kinds
constexpr int kPrivate = 7; // an area taking private messages only
constexpr int kNumber = 0x1234;
const QString kGone = u"poistettu"_s;

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (const int v : values)
        result.append(char(v));
    return result;
}

// A command record: kind, bytes 1-2, the number, the addressee, bytes 142-143.
QByteArray command(int kind, int byte1, int byte2, int byte142, int byte143) {
    QByteArray record(kRecord, '\0');
    record.replace(0, 5, bytes({kind, byte1, byte2, kNumber & 0xFF, kNumber >> 8}));
    record.replace(5, 6, "\x05Matti");
    record.replace(142, 2, bytes({byte142, byte143}));
    return record;
}

QByteArray zipEntry(const QString& path, const char* name) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    QByteArray content;
    if (!archive)
        return content;
    zip_stat_t stat;
    if (zip_stat(archive, name, 0, &stat) == 0) {
        zip_file_t* file = zip_fopen(archive, name, 0);
        content.resize(qsizetype(stat.size));
        zip_fread(file, content.data(), stat.size);
        zip_fclose(file);
    }
    zip_discard(archive);
    return content;
}

// The message after saving, as text: "poistettu", or folder, area, status and Data.
QString state(SessionDatabase& db, qint64 key) {
    const std::optional<MessageRecord> m = db.message(key);
    if (!m)
        return kGone;
    return u"f%1 a%2 s%3 d%4"_s.arg(m->folder).arg(m->area).arg(m->status).arg(m->data);
}

QString received(int area, int status) {
    return u"f0 a%1 s%2 d-1"_s.arg(area).arg(status);
}

} // namespace

class tst_DecisionReplies : public QObject {
    Q_OBJECT

private slots:
    void decisions_data();
    void decisions();
};

void tst_DecisionReplies::decisions_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("after");

    // Moves name the area the message is in on the mail system (bytes 1 and 142) and the target
    // (2 and 143); the other kinds name the message's area with its high byte at 2 and 142.
    const int pub = msgstatus::Public;
    const int priv = msgstatus::Private;
    const QByteArray deleted = command(2, 44, 1, 1, 0);
    struct Sequence {
        const char* name;
        QStringList steps;
        QByteArray header;
        QString after;
    };
    const QList<Sequence> sequences{
        {"move", {u"move 1"_s}, command(8, 44, kBoth, 1, 0), received(kBoth, pub)},
        {"move twice",
         {u"move 1"_s, u"move 7"_s},
         command(24, 44, kPrivate, 1, 0),
         received(kPrivate, priv)},
        {"move back", {u"move 1"_s, u"move 300"_s}, QByteArray(), received(kHome, pub)},
        {"private", {u"private"_s}, command(4, 44, 1, 1, 0), received(kHome, priv)},
        {"private twice", {u"private"_s, u"private"_s}, QByteArray(), received(kHome, pub)},
        {"move and private",
         {u"move 1"_s, u"private"_s},
         command(24, 44, kBoth, 1, 0),
         received(kBoth, priv)},
    };
    for (const Sequence& s : sequences) {
        QTest::addRow("%s", s.name) << s.steps << s.header << s.after;
        QTest::addRow("%s, delete", s.name)
            << s.steps + QStringList{u"delete"_s} << deleted << kGone;
        QTest::addRow("%s, delete, undo", s.name) << s.steps + QStringList{u"delete"_s, u"undo"_s}
                                                  << QByteArray() << received(kHome, pub);
    }
}

void tst_DecisionReplies::decisions() {
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, header);
    QFETCH(QString, after);

    test::TestEnvironment env;
    SettingsStore settings(env.path(u"rilo.ini"_s));
    settings.save(settings::UploadFolder, env.path(u"upload/"_s));
    const QString path = env.path(u"s.dks"_s);
    SessionDatabase::create(path);
    SessionDatabase db(path);
    SessionRecord record;
    record.format = packetformat::Omen;
    record.archiver = archiver::Zip;
    record.bbsId = u"AB"_s;
    record.bbsName = u"Testi"_s;
    db.saveSession(record);
    const int manage = areastatus::Writable | areastatus::Manageable | areastatus::Selected;
    db.addArea(
        {0, u"Koti"_s, kHome, manage | areastatus::PublicAllowed | areastatus::PrivateAllowed});
    db.addArea(
        {0, u"Yleinen"_s, kBoth, manage | areastatus::PublicAllowed | areastatus::PrivateAllowed});
    db.addArea({0, u"Salaiset"_s, kPrivate, manage | areastatus::PrivateAllowed});
    MessageRecord m;
    m.status = msgstatus::Public;
    m.area = kHome;
    m.nbr = kNumber;
    m.subj = u"Aihe"_s;
    m.from = u"Liisa"_s;
    m.to = u"Matti"_s;
    m.date = QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC);
    m.body = u"Hei"_s;
    const qint64 key = db.addMessage(m);

    session::MessageCommands commands(db);
    for (const QString& step : steps) {
        if (step.startsWith(u"move "_s))
            commands.moveMessage(key, step.mid(5).toInt());
        else if (step == u"private"_s)
            commands.togglePrivate(key);
        else if (step == u"delete"_s)
            commands.deleteMessage(key);
        else
            commands.restoreMessage(key);
    }

    test::ScriptedDialogs dialogs;
    importer::SilentProgress progress;
    QtProcessRunner runner;
    const reply::SaveReplyResult result =
        reply::ReplyPacketBuilder(db, settings, dialogs, progress, runner).save();
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(zipEntry(result.archivePath, "headerAB.bbs"), header);
    QCOMPARE(state(db, key), after);
}

QTEST_GUILESS_MAIN(tst_DecisionReplies)
#include "tst_DecisionReplies.moc"
