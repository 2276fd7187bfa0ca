#include "PacketFixtures.h"
#include "TestEnvironment.h"

#include "import/PacketContents.h"
#include "import/ZipExtractor.h"
#include "import/ZipReadAhead.h"

#include <QDir>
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

bool writeStoredZip(const QString& path, const QList<QPair<QString, QByteArray>>& members) {
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& [name, bytes] : members) {
        zip_source_t* source =
            zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, 0);
        if (index < 0 ||
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0) < 0) {
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

bool writeStoredZip(const QString& path, const QString& name, const QByteArray& bytes) {
    return writeStoredZip(path, {{name, bytes}});
}

void putLittleEndian(QByteArray& bytes, qsizetype at, quint32 value, int length) {
    for (int i = 0; i < length; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// Makes every member of an archive written by writeStoredZip claim another compression method
// and size in its local and central headers, as a hostile packet would; its data stays.
QByteArray withClaims(QByteArray zip, quint16 method, quint32 size) {
    for (qsizetype at = zip.indexOf("PK\x03\x04"); at >= 0;
         at = zip.indexOf("PK\x03\x04", at + 4)) {
        putLittleEndian(zip, at + 8, method, 2);
        putLittleEndian(zip, at + 22, size, 4);
    }
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0;
         at = zip.indexOf("PK\x01\x02", at + 4)) {
        putLittleEndian(zip, at + 10, method, 2);
        putLittleEndian(zip, at + 24, size, 4);
    }
    return zip;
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
    void claimedSizesAreCheckedFirst_data();
    void claimedSizesAreCheckedFirst();
    void dataBeyondTheClaimIsRefused();
    void compressedSizeBeyondThePacketIsRefused();
    void unpackedFilesOverTheBoundAreNotRead();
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

void tst_ZipReader::claimedSizesAreCheckedFirst_data() {
    QTest::addColumn<int>("members");
    QTest::addColumn<qsizetype>("dataSize");
    QTest::addColumn<int>("method");
    QTest::addColumn<quint32>("claimed");
    QTest::addColumn<QStringList>("told");
    constexpr quint32 kGiB = 1024 * 1024 * 1024;
    QTest::newRow("4 GiB claimed for a few hundred bytes")
        << 1 << qsizetype(400) << int(ZIP_CM_DEFLATE) << quint32(0xFFFFFFFE)
        << QStringList{u"vahingoittunut"_s, u"MESSAGES.DAT"_s, u"4,0 Gt"_s, u"400 tavua"_s};
    QTest::newRow("stored member claiming more than it stores")
        << 1 << qsizetype(1000) << int(ZIP_CM_STORE) << quint32(1001)
        << QStringList{u"vahingoittunut"_s, u"MESSAGES.DAT"_s};
    // As much as deflate can give, but more than a packet may hold.
    QTest::newRow("member over the bound")
        << 1 << qsizetype(4 * 1024 * 1024) << int(ZIP_CM_DEFLATE) << quint32(3) * kGiB
        << QStringList{u"PAKETTI.QWK"_s, u"MESSAGES.DAT"_s, u"3,0 Gt"_s, u"enintään"_s};
    QTest::newRow("members together over the bound")
        << 3 << qsizetype(1024 * 1024) << int(ZIP_CM_DEFLATE) << quint32(900) * 1024 * 1024
        << QStringList{u"PAKETTI.QWK"_s, u"enintään"_s};
}

// A packet is refused on what its directory claims, before any memory or disk is taken; the
// message names the packet, the file and the size.
void tst_ZipReader::claimedSizesAreCheckedFirst() {
    QFETCH(int, members);
    QFETCH(qsizetype, dataSize);
    QFETCH(int, method);
    QFETCH(quint32, claimed);
    QFETCH(QStringList, told);
    test::TestEnvironment env;
    QList<QPair<QString, QByteArray>> files;
    for (int i = 0; i < members; ++i)
        files.append({i == 0 ? u"MESSAGES.DAT"_s : u"MUU%1.DAT"_s.arg(i), QByteArray(dataSize, 0)});
    const QString path = env.path(u"PAKETTI.QWK"_s);
    QVERIFY(writeStoredZip(path, files));
    QVERIFY(test::writeFile(path, withClaims(test::readFile(path), quint16(method), claimed)));

    importer::PacketContents contents;
    const QString error = importer::readZip(path, contents);
    for (const QString& part : told)
        QVERIFY2(error.contains(part), qPrintable(error));
    QVERIFY(contents.isEmpty());

    const QString folder = env.path(u"purettu/"_s);
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(importer::extractZip(path, folder), error);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
}

// Data that inflates to more than its member claims is damage: reading stops at the claim.
void tst_ZipReader::dataBeyondTheClaimIsRefused() {
    test::TestEnvironment env;
    const QString path = env.path(u"PAKETTI.QWK"_s);
    QVERIFY(test::writeZip(path, {{u"MESSAGES.DAT"_s, QByteArray(8 * 1024 * 1024, 0)}}));
    QVERIFY(test::writeFile(path, withClaims(test::readFile(path), ZIP_CM_DEFLATE, 1024 * 1024)));
    importer::PacketContents contents;
    const QString error = importer::readZip(path, contents);
    QVERIFY2(error.contains(u"vahingoittunut"_s), qPrintable(error));
    QVERIFY(contents.isEmpty());
    const QString folder = env.path(u"purettu/"_s);
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(importer::extractZip(path, folder), error);
}

// A member claiming more compressed data than the whole packet holds is refused before any
// buffer is made for it.
void tst_ZipReader::compressedSizeBeyondThePacketIsRefused() {
    const QString path = test::testDataPath(u"zip/CompressedSizeBeyondPacket.QWK"_s);
    importer::PacketContents contents;
    const QString error = importer::readZip(path, contents);
    for (const QString& part : {u"vahingoittunut"_s, u"CONTROL.DAT"_s, u"736,0 Mt"_s})
        QVERIFY2(error.contains(part), qPrintable(error));
    QVERIFY(contents.isEmpty());
}

// What an archiver program unpacked is measured before it is read into memory.
void tst_ZipReader::unpackedFilesOverTheBoundAreNotRead() {
    test::TestEnvironment env;
    const QString folder = env.path(u"purettu/"_s);
    QVERIFY(test::writeFile(folder + u"CONTROL.DAT"_s, "Testi BBS\r\n"));
    QFile messages(folder + u"MESSAGES.DAT"_s);
    QVERIFY(messages.open(QIODevice::WriteOnly));
    // A sparse file: it takes no disk, but says it holds 3 GiB.
    QVERIFY(messages.resize(qint64(3) * 1024 * 1024 * 1024));
    messages.close();
    importer::PacketContents contents;
    const QString error = contents.addFolder(folder, u"PAKETTI.ARJ"_s);
    for (const QString& part : {u"PAKETTI.ARJ"_s, u"MESSAGES.DAT"_s, u"3,0 Gt"_s})
        QVERIFY2(error.contains(part), qPrintable(error));
    QVERIFY(contents.isEmpty());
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
