#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "compose/FileAttacher.h"
#include "compose/FormatCodeExpander.h"
#include "compose/Outbox.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
using compose::FileAttacher;

namespace {

class FixedClock : public store::Clock {
public:
    QDateTime now() const override {
        return QDateTime(QDate(2026, 12, 15), QTime(9, 30, 45), Qt::UTC);
    }
};

// An encoder that leaves the given files in its working folder.
class FakeEncoder : public store::ProcessRunner {
public:
    store::ProcessResult run(const QString& name, const QStringList& args,
                             const QString& workingFolder) override {
        program = name;
        arguments = args;
        folder = workingFolder;
        for (auto it = outputs.cbegin(); it != outputs.cend(); ++it)
            test::writeFile(QDir(workingFolder).filePath(it.key()), it.value());
        return result;
    }
    QMap<QString, QByteArray> outputs;
    store::ProcessResult result{true, false, 0, {}};
    QString program;
    QStringList arguments;
    QString folder;
};

constexpr int kArea = 7;

} // namespace

class tst_FileAttacher : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void encoderArguments_data();
    void encoderArguments();
    void onePartIsReturnedAlone();
    void threePartsAreFiledAsThreeMessages();
    void encoderFailureNamesTheProgram_data();
    void encoderFailureNamesTheProgram();
    void cancelledDialogRunsNothing();

private:
    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> settings_;
    test::ScriptedDialogs dialogs_;
    FakeEncoder encoder_;
    QString file_;
};

void tst_FileAttacher::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    settings_ = std::make_unique<store::SettingsStore>(env_->path(u"rilo.ini"_s));
    dialogs_ = test::ScriptedDialogs();
    encoder_ = FakeEncoder();
    file_ = env_->path(u"kuva.gif"_s);
    QVERIFY(test::writeFile(file_, "GIF89a"));
}

void tst_FileAttacher::cleanup() {
    settings_.reset();
    env_.reset();
}

void tst_FileAttacher::encoderArguments_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("32 UU") << 32 << 0
                           << QStringList{u"-s"_s, u"516"_s, u"-u"_s, u"/f"_s, u"temp"_s};
    QTest::newRow("32 XX") << 32 << 1
                           << QStringList{u"-s"_s, u"516"_s, u"-x"_s, u"/f"_s, u"temp"_s};
    QTest::newRow("32 Base64") << 32 << 2
                               << QStringList{u"-s"_s, u"516"_s, u"-6"_s, u"/f"_s, u"temp"_s};
    QTest::newRow("rounds up") << 1 << 0
                               << QStringList{u"-s"_s, u"16"_s, u"-u"_s, u"/f"_s, u"temp"_s};
    QTest::newRow("zero gives no size")
        << 0 << 0 << QStringList{u"-s"_s, QString(), u"-u"_s, u"/f"_s, u"temp"_s};
}

void tst_FileAttacher::encoderArguments() {
    QFETCH(int, size);
    QFETCH(int, format);
    QFETCH(QStringList, arguments);
    QCOMPARE(FileAttacher::EncoderArguments(size, format, u"/f"_s), arguments);
}

void tst_FileAttacher::onePartIsReturnedAlone() {
    settings_->save(store::settings::AttachmentFormat, 1);
    encoder_.outputs.insert(u"temp.uue"_s, "begin 644 kuva.gif\r\ndata\r\nend\r\n");
    dialogs_.fileAnswers.append(file_);
    FileAttacher attacher(*settings_, dialogs_, encoder_, env_->path(u"none"_s));

    const auto parts = attacher.AttachFile();
    QVERIFY(parts);
    QCOMPARE(*parts, QStringList{u"begin 644 kuva.gif\ndata\nend\n"_s});
    QCOMPARE(dialogs_.fileRequests.first().title, u"Valitse liitettävä tiedosto"_s);
    QVERIFY(dialogs_.fileRequests.first().filter.startsWith(u"Kaikki tiedostot (*);;"_s));
    QCOMPARE(dialogs_.fileRequests.first().folder,
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QVERIFY(dialogs_.fileRequests.first().folder.startsWith(QDir::homePath()));
    QCOMPARE(attacher.chosenFile(), file_);
    // The bundled encoder when nothing beside the program has its name.
    QCOMPARE(encoder_.program, u"rilo-uuencode"_s);
    QCOMPARE(encoder_.arguments, (QStringList{u"-s"_s, u"516"_s, u"-x"_s, file_, u"temp"_s}));
    // A private folder of its own, gone afterwards.
    QVERIFY(!encoder_.folder.isEmpty());
    QVERIFY(encoder_.folder != QDir::currentPath());
    QVERIFY(!QFileInfo::exists(encoder_.folder));
    QVERIFY(dialogs_.messages.isEmpty());
}

void tst_FileAttacher::threePartsAreFiledAsThreeMessages() {
    for (int n = 1; n <= 3; ++n)
        encoder_.outputs.insert(u"temp0%1.uue"_s.arg(n), "section " + QByteArray::number(n) + "\n");
    dialogs_.fileAnswers.append(file_);
    FileAttacher attacher(*settings_, dialogs_, encoder_, QString());
    const auto parts = attacher.AttachFile();
    QVERIFY(parts);
    QCOMPARE(parts->size(), 3);

    const QString dbPath = env_->path(u"session.dks"_s);
    store::SessionDatabase::create(dbPath);
    store::SessionDatabase db(dbPath);
    store::SessionRecord session;
    session.bbsName = u"Testi BBS"_s;
    session.user = u"Matti"_s;
    db.saveSession(session);
    db.addArea({0, u"Yleinen"_s, kArea, store::areastatus::Qwk});
    FixedClock clock;
    compose::FormatCodeExpander expander(*settings_, clock, [] { return 0.0; });
    compose::Outbox outbox(db, *settings_, clock, expander);

    compose::OutgoingMessage message;
    message.from = u"Matti"_s;
    message.to = u"Maija"_s;
    message.area = kArea;
    message.subject = u"kuva.gif"_s;
    message.body = u"The editor's own text"_s;
    message.index = 42;
    QCOMPARE(FileAttacher::FileParts(outbox, message, *parts, dialogs_), 3);

    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(dialogs_.messages[0].text,
             u"Liitetiedosto jaettiin useampaan viestiin sen koon takia."_s);
    QCOMPARE(dialogs_.messages[0].icon, store::Dialogs::Icon::Information);
    for (qint64 index = 1; index <= 3; ++index) {
        const store::MessageRecord r = db.message(index).value();
        QCOMPARE(r.folder, store::folder::Outbox);
        QCOMPARE(r.to, u"Maija"_s);
        QCOMPARE(r.subj, u"kuva.gif"_s);
        QCOMPARE(r.area, kArea);
        // The part as it is, without the message format.
        QCOMPARE(r.body, u"section %1\r\n"_s.arg(index));
    }
    QVERIFY(!db.message(4));
}

void tst_FileAttacher::encoderFailureNamesTheProgram_data() {
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("output");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("errors");
    QTest::newRow("missing program")
        << false << -1 << false << u"Ohjelmaa /opt/koodaa ei voitu käynnistää."_s << QString();
    // The program's own complaint goes to the details, not into the sentence.
    QTest::newRow("failure") << true << 1 << true << u"Ohjelman /opt/koodaa suoritus epäonnistui."_s
                             << u"koodaa: invalid option -- 'q'"_s;
    QTest::newRow("no output") << true << 0 << false
                               << u"Ohjelma /opt/koodaa ei tuottanut koodattua tiedostoa."_s
                               << QString();
}

void tst_FileAttacher::encoderFailureNamesTheProgram() {
    QFETCH(bool, started);
    QFETCH(int, exitCode);
    QFETCH(bool, output);
    QFETCH(QString, message);
    QFETCH(QString, errors);
    settings_->save(store::settings::UUencode, u"/opt/koodaa"_s);
    encoder_.result = {started, false, exitCode, errors};
    if (output)
        encoder_.outputs.insert(u"temp.uue"_s, "x");
    dialogs_.fileAnswers.append(file_);
    FileAttacher attacher(*settings_, dialogs_, encoder_, QString());

    QVERIFY(!attacher.AttachFile());
    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(dialogs_.messages[0].text, message);
    QCOMPARE(dialogs_.messages[0].details, errors);
    QCOMPARE(dialogs_.messages[0].icon, store::Dialogs::Icon::Stop);
    QVERIFY(!QFileInfo::exists(encoder_.folder));
}

void tst_FileAttacher::cancelledDialogRunsNothing() {
    FileAttacher attacher(*settings_, dialogs_, encoder_, QString());
    QVERIFY(!attacher.AttachFile());
    QVERIFY(encoder_.program.isEmpty());
    QVERIFY(dialogs_.messages.isEmpty());
}

QTEST_GUILESS_MAIN(tst_FileAttacher)
#include "tst_FileAttacher.moc"
