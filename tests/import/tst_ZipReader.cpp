#include "PacketFixtures.h"
#include "TestEnvironment.h"

#include "import/PacketContents.h"
#include "import/ZipExtractor.h"
#include "import/ZipReadAhead.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <zip.h>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

// Text that compresses like mail: a few megabytes of lines with varying numbers.
QByteArray mailLikeText(qsizetype size) {
    QByteArray text;
    text.reserve(size);
    QRandomGenerator random(17);
    while (text.size() < size)
        text += "Viesti " + QByteArray::number(random.bounded(100000)) + " alueella\xE3";
    text.truncate(size);
    return text;
}

// Bytes that do not compress: their compressed data is as large as they are.
QByteArray noise(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(23);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

bool writeStoredZip(const QString& path, const QString& name, const QByteArray& bytes) {
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    zip_source_t* source =
        zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, 0);
    if (index < 0 || zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0) < 0) {
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

} // namespace

// Packets are unpacked into memory: every member whole and checked, none written to disk.
class tst_ZipReader : public QObject {
    Q_OBJECT

private slots:
    void readsEveryMember_data();
    void readsEveryMember();
    void storedMember();
    void damagedDataIsRefused_data();
    void damagedDataIsRefused();
    void readAheadOnlyForTheSameFile();
};

void tst_ZipReader::readsEveryMember_data() {
    QTest::addColumn<importer::LargeEntryPages>("pages");
    QTest::newRow("pages made under the memory map's lock") << importer::LargeEntryPages::MapLocked;
    QTest::newRow("pages made without the lock") << importer::LargeEntryPages::Unlocked;
}

void tst_ZipReader::readsEveryMember() {
    QFETCH(importer::LargeEntryPages, pages);
    test::TestEnvironment env;
    const QByteArray large = mailLikeText(6 * 1024 * 1024);
    const QByteArray incompressible = noise(5 * 1024 * 1024);
    const QString path = env.path(u"PAKETTI.QWK"_s);
    QVERIFY(test::writeZip(path, {{u"CONTROL.DAT"_s, "Testi BBS\r\n"},
                                  {u"MESSAGES.DAT"_s, large},
                                  {u"HEADERS.DAT"_s, incompressible},
                                  {u"tyhja.txt"_s, {}},
                                  {u"kansio/LISTA.TXT"_s, "lista"}}));
    importer::PacketContents contents;
    QCOMPARE(importer::readZip(path, contents, pages), QString());
    QVERIFY(contents.find(u"messages.dat"));
    QCOMPARE(*contents.find(u"messages.dat"), large);
    QCOMPARE(*contents.find(u"HEADERS.DAT"), incompressible);
    QCOMPARE(*contents.find(u"control.dat"), QByteArray("Testi BBS\r\n"));
    QCOMPARE(*contents.find(u"TYHJA.TXT"), QByteArray());
    // A member of a folder keeps its folder: it is not a file of the packet itself.
    QVERIFY(!contents.find(u"LISTA.TXT"));
    QCOMPARE(contents.names(u"*.txt"_s), (QStringList{u"kansio/LISTA.TXT"_s, u"tyhja.txt"_s}));
}

void tst_ZipReader::storedMember() {
    test::TestEnvironment env;
    const QByteArray text = mailLikeText(5 * 1024 * 1024);
    const QString path = env.path(u"STORED.QWK"_s);
    QVERIFY(writeStoredZip(path, u"MESSAGES.DAT"_s, text));
    importer::PacketContents contents;
    QCOMPARE(importer::readZip(path, contents), QString());
    QCOMPARE(*contents.find(u"MESSAGES.DAT"), text);
}

void tst_ZipReader::damagedDataIsRefused_data() {
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("incompressible");
    QTest::newRow("small member, changed byte") << qsizetype(100000) << false << false;
    QTest::newRow("large member, changed byte") << qsizetype(6 * 1024 * 1024) << false << false;
    QTest::newRow("large member, cut archive") << qsizetype(6 * 1024 * 1024) << true << false;
    QTest::newRow("large compressed data, changed byte")
        << qsizetype(5 * 1024 * 1024) << false << true;
    QTest::newRow("large compressed data, cut archive")
        << qsizetype(5 * 1024 * 1024) << true << true;
}

void tst_ZipReader::damagedDataIsRefused() {
    QFETCH(qsizetype, size);
    QFETCH(bool, cut);
    QFETCH(bool, incompressible);
    test::TestEnvironment env;
    const QString path = env.path(u"VIALLINEN.QWK"_s);
    QVERIFY(test::writeZip(
        path, {{u"MESSAGES.DAT"_s, incompressible ? noise(size) : mailLikeText(size)}}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    if (cut) {
        // Keeps the central directory at the end but loses part of the data before it.
        bytes.remove(bytes.size() / 2, 1000);
    } else {
        bytes[bytes.size() / 3] = char(bytes[bytes.size() / 3] ^ 0x55);
    }
    file.resize(0);
    file.seek(0);
    file.write(bytes);
    file.close();
    importer::PacketContents contents;
    const QString error = importer::readZip(path, contents);
    QVERIFY2(error.contains(u"vahingoittunut"_s), qPrintable(error));
    QVERIFY(!contents.find(u"MESSAGES.DAT"));
}

// A packet read ahead at start-up is handed over only for that file, unchanged, and once.
void tst_ZipReader::readAheadOnlyForTheSameFile() {
    test::TestEnvironment env;
    const QString path = env.path(u"ENNALTA.QWK"_s);
    const QString other = env.path(u"MUU.QWK"_s);
    QVERIFY(test::writeZip(path, {{u"CONTROL.DAT"_s, "Eka\r\n"}}));
    QVERIFY(QFile::copy(path, other));
    {
        importer::ZipReadAhead readAhead(path);
        QVERIFY(!readAhead.take(other));
        // What was read is gone once another file was asked for.
        QVERIFY(!readAhead.take(path));
    }
    {
        importer::ZipReadAhead readAhead(path);
        std::optional<importer::PacketContents> contents = readAhead.take(path);
        QVERIFY(contents);
        QCOMPARE(*contents->find(u"control.dat"), QByteArray("Eka\r\n"));
        QVERIFY(!readAhead.take(path));
    }
    {
        importer::ZipReadAhead readAhead(path);
        // Written anew after the reading began: the reader must read the new file itself.
        QTest::qWait(20);
        QVERIFY(test::writeZip(path, {{u"CONTROL.DAT"_s, "Toka\r\n"}}));
        QVERIFY(!readAhead.take(path));
    }
    {
        const QString broken = env.path(u"RIKKI.QWK"_s);
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PK\x03\x04 ei paketti");
        file.close();
        importer::ZipReadAhead readAhead(broken);
        QVERIFY(!readAhead.take(broken));
        importer::ZipReadAhead missing(env.path(u"EI_OLE.QWK"_s));
        QVERIFY(!missing.take(env.path(u"EI_OLE.QWK"_s)));
    }
}

QTEST_GUILESS_MAIN(tst_ZipReader)
#include "tst_ZipReader.moc"
