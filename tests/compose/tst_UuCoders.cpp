#include "TestEnvironment.h"

#include "compose/AttachmentName.h"
#include "compose/UuDecoder.h"
#include "compose/UuEncoder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
using compose::AttachmentFormat;
using compose::UuDecoder;
using compose::UuEncoder;

namespace {

QByteArray randomBytes(int size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray data(size, Qt::Uninitialized);
    for (char& c : data)
        c = static_cast<char>(random.bounded(256));
    return data;
}

QString tool(const QString& name) {
    return QStringLiteral(RILO_BINARY_DIR) + u"/src/"_s + name;
}

// Runs a program in folder; returns its exit code, -1 when it did not run.
int run(const QString& program, const QStringList& args, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

QString sharutils(const QString& name) {
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        qFatal("%s of sharutils is needed by this test", qPrintable(name));
    return path;
}

} // namespace

class tst_UuCoders : public QObject {
    Q_OBJECT

private slots:
    void init();
    void ourEncoderDecodesWithUudecode_data();
    void ourEncoderDecodesWithUudecode();
    void ourDecoderReadsUuencode_data();
    void ourDecoderReadsUuencode();
    void xxRoundTrip_data();
    void xxRoundTrip();
    void splitPartsJoinAcrossMessageText_data();
    void splitPartsJoinAcrossMessageText();
    void unsplitTextHasNoSectionLine();
    void safeNames_data();
    void safeNames();
    void hostileBeginLineStaysInTheFolderWithoutExecuteBit();
    void existingFileIsKeptWithoutY();
    void blanksAroundDotsLeaveNoHiddenFile_data();
    void blanksAroundDotsLeaveNoHiddenFile();

private:
    void sizes();
    std::unique_ptr<test::TestEnvironment> env_;
    QString folder_;
};

void tst_UuCoders::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    folder_ = env_->path(u"work"_s);
    QVERIFY(QDir().mkpath(folder_));
}

void tst_UuCoders::sizes() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("option");
    for (const QString& option : {u"-u"_s, u"-6"_s}) {
        for (int size : {0, 1, 45, 100 * 1024})
            QTest::addRow("%d bytes %s", size, qPrintable(option)) << size << option;
    }
}

void tst_UuCoders::ourEncoderDecodesWithUudecode_data() {
    sizes();
}

void tst_UuCoders::ourEncoderDecodesWithUudecode() {
    QFETCH(int, size);
    QFETCH(QString, option);
    const QByteArray data = randomBytes(size, static_cast<quint32>(size) + 1);
    QVERIFY(test::writeFile(env_->path(u"in/data.bin"_s), data));

    QCOMPARE(run(tool(u"rilo-uuencode"_s),
                 {u"-s"_s, u""_s, option, env_->path(u"in/data.bin"_s), u"temp"_s}, folder_),
             0);
    QVERIFY(QFileInfo::exists(folder_ + u"/temp.uue"_s));
    QCOMPARE(run(sharutils(u"uudecode"_s), {u"temp.uue"_s}, folder_), 0);
    QCOMPARE(test::readFile(folder_ + u"/data.bin"_s), data);
}

void tst_UuCoders::ourDecoderReadsUuencode_data() {
    sizes();
}

void tst_UuCoders::ourDecoderReadsUuencode() {
    QFETCH(int, size);
    QFETCH(QString, option);
    const QByteArray data = randomBytes(size, static_cast<quint32>(size) + 7);
    QVERIFY(test::writeFile(env_->path(u"in/data.bin"_s), data));

    QProcess encode;
    QStringList args;
    if (option == u"-6"_s)
        args << u"-m"_s;
    args << env_->path(u"in/data.bin"_s) << u"sent.bin"_s;
    encode.start(sharutils(u"uuencode"_s), args);
    QVERIFY(encode.waitForFinished());
    QVERIFY(test::writeFile(folder_ + u"/in.uue"_s, encode.readAllStandardOutput()));

    QCOMPARE(run(tool(u"rilo-uudecode"_s), {u"-csqy"_s, u"in.uue"_s}, folder_), 0);
    QCOMPARE(test::readFile(folder_ + u"/sent.bin"_s), data);
}

void tst_UuCoders::xxRoundTrip_data() {
    QTest::addColumn<int>("size");
    for (int size : {0, 1, 45, 100 * 1024})
        QTest::addRow("%d bytes", size) << size;
}

void tst_UuCoders::xxRoundTrip() {
    QFETCH(int, size);
    const QByteArray data = randomBytes(size, 99);
    const QStringList lines = UuEncoder::encode(data, u"x.bin"_s, AttachmentFormat::Xx);
    QCOMPARE(lines.first(), u"begin 644 x.bin"_s);
    QCOMPARE(lines.last(), u"end"_s);
    const auto decoded = UuDecoder::decode(lines.join(u"\r\n"_s).toLatin1());
    QCOMPARE(decoded.size(), 1);
    QVERIFY(decoded[0].complete);
    QCOMPARE(decoded[0].name, u"x.bin"_s);
    QCOMPARE(decoded[0].data, data);
}

void tst_UuCoders::splitPartsJoinAcrossMessageText_data() {
    QTest::addColumn<QString>("option");
    QTest::newRow("uu") << u"-u"_s;
    QTest::newRow("xx") << u"-x"_s;
    QTest::newRow("base64") << u"-6"_s;
}

// The parts as a reader sees them: message texts one after another, each with some text of its
// own around the part.
void tst_UuCoders::splitPartsJoinAcrossMessageText() {
    QFETCH(QString, option);
    const QByteArray data = randomBytes(100 * 1024, 3);
    QVERIFY(test::writeFile(env_->path(u"in/big file.zip"_s), data));
    QCOMPARE(run(tool(u"rilo-uuencode"_s),
                 {u"-s"_s, u"1000"_s, option, env_->path(u"in/big file.zip"_s), u"temp"_s},
                 folder_),
             0);
    QVERIFY(!QFileInfo::exists(folder_ + u"/temp.uue"_s));
    const QStringList parts = QDir(folder_).entryList({u"temp*.uue"_s}, QDir::Files, QDir::Name);
    QCOMPARE(parts, (QStringList{u"temp01.uue"_s, u"temp02.uue"_s, u"temp03.uue"_s}));

    QByteArray messages;
    for (int n = 0; n < parts.size(); ++n) {
        const QByteArray part = test::readFile(folder_ + u"/"_s + parts[n]);
        QVERIFY(part.startsWith(
            QStringLiteral("section %1 of 3 of file big file.zip\n").arg(n + 1).toLatin1()));
        QCOMPARE(part.count('\n') - 1 <= 1000, true);
        messages += "From: Matti\r\nSubj: big file.zip\r\n\r\n" + part + "\r\n--- rilo\r\n";
    }
    QVERIFY(test::writeFile(folder_ + u"/joined.txt"_s, messages));
    QCOMPARE(run(tool(u"rilo-uudecode"_s), {u"-csqy"_s, u"joined.txt"_s}, folder_), 0);
    QCOMPARE(test::readFile(folder_ + u"/big file.zip"_s), data);
}

void tst_UuCoders::unsplitTextHasNoSectionLine() {
    const QStringList lines = UuEncoder::encode("abc", u"a"_s, AttachmentFormat::Uu);
    const auto parts = UuEncoder::split(lines, static_cast<int>(lines.size()), u"a"_s);
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts[0], lines);
    QCOMPARE(UuEncoder::split(lines, static_cast<int>(lines.size()) - 1, u"a"_s).size(), 2);
}

void tst_UuCoders::safeNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << u"kuva.gif"_s << u"kuva.gif"_s;
    QTest::newRow("blanks inside") << u"big file.zip"_s << u"big file.zip"_s;
    QTest::newRow("parent folders") << u"../../.bashrc"_s << u"bashrc"_s;
    QTest::newRow("absolute") << u"/etc/passwd"_s << u"passwd"_s;
    QTest::newRow("drive and backslashes") << u"C:\\DOS\\..\\AUTOEXEC.BAT"_s << u"AUTOEXEC.BAT"_s;
    QTest::newRow("dots inside") << u"a..b"_s << u"a.b"_s;
    QTest::newRow("control characters") << u"a\x01\tb\x7f.txt"_s << u"ab.txt"_s;
    QTest::newRow("only dots") << u".."_s << u"liite"_s;
    QTest::newRow("folder only") << u"dir/"_s << u"liite"_s;
    QTest::newRow("no-break space before dot") << u"x/\u00a0.profile"_s << u"profile"_s;
    QTest::newRow("next line between dots") << u".\u0085.profile"_s << u"profile"_s;
    QTest::newRow("blanks and dots mixed") << u" .\u2003. \u00a0.rc \u00a0"_s << u"rc"_s;
}

void tst_UuCoders::safeNames() {
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(compose::SafeAttachmentName(name), safe);
}

void tst_UuCoders::hostileBeginLineStaysInTheFolderWithoutExecuteBit() {
    const QString inner = folder_ + u"/inner"_s;
    QVERIFY(QDir().mkpath(inner));
    QByteArray text = "begin 755 ../escape.sh\n";
    for (const QString& line :
         UuEncoder::encode("#!/bin/sh\n", u"x"_s, AttachmentFormat::Uu).mid(1))
        text += line.toLatin1() + "\n";
    QVERIFY(test::writeFile(inner + u"/in.uue"_s, text));

    QCOMPARE(run(tool(u"rilo-uudecode"_s), {u"-csqy"_s, u"in.uue"_s}, inner), 0);
    QVERIFY(!QFileInfo::exists(folder_ + u"/escape.sh"_s));
    const QFileInfo written(inner + u"/escape.sh"_s);
    QVERIFY(written.exists());
    QVERIFY(!(written.permissions() &
              (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther)));
    QCOMPARE(test::readFile(written.filePath()), QByteArray("#!/bin/sh\n"));
}

void tst_UuCoders::existingFileIsKeptWithoutY() {
    QByteArray text;
    for (const QString& line : UuEncoder::encode("new", u"f.txt"_s, AttachmentFormat::Uu))
        text += line.toLatin1() + "\n";
    QVERIFY(test::writeFile(folder_ + u"/in.uue"_s, text));
    QVERIFY(test::writeFile(folder_ + u"/f.txt"_s, "old"));
    QCOMPARE(run(tool(u"rilo-uudecode"_s), {u"-q"_s, u"in.uue"_s}, folder_), 1);
    QCOMPARE(test::readFile(folder_ + u"/f.txt"_s), QByteArray("old"));
    QCOMPARE(run(tool(u"rilo-uudecode"_s), {u"-csqy"_s, u"in.uue"_s}, folder_), 0);
    QCOMPARE(test::readFile(folder_ + u"/f.txt"_s), QByteArray("new"));
}

void tst_UuCoders::blanksAroundDotsLeaveNoHiddenFile_data() {
    QTest::addColumn<QString>("fixture");
    QTest::newRow("no-break space before dot") << u"uu/NoBreakSpaceBeforeDot.uue"_s;
    QTest::newRow("next line between dots") << u"uu/NextLineBetweenDots.uue"_s;
}

void tst_UuCoders::blanksAroundDotsLeaveNoHiddenFile() {
    QFETCH(QString, fixture);
    QVERIFY(QFile::copy(test::testDataPath(fixture), folder_ + u"/in.uue"_s));
    QCOMPARE(run(tool(u"rilo-uudecode"_s), {u"-csqy"_s, u"in.uue"_s}, folder_), 0);
    const QStringList written =
        QDir(folder_).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QCOMPARE(written, QStringList({u"in.uue"_s, u"profile"_s}));
    QCOMPARE(test::readFile(folder_ + u"/profile"_s), QByteArray("export EVIL=1\n"));
}

QTEST_GUILESS_MAIN(tst_UuCoders)
#include "tst_UuCoders.moc"
