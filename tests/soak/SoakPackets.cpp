/*
 * Prepares the packets for a soak run: samples are copied, one packet is zipped from text files of
 * the test data, and two are generated. Senders, texts and replies of the generated messages come
 * from the random source, while the message number decides which get kludge lines or an
 * attachment. The first failure stops the work and leaves what was already written.
 */
#include "SoakPackets.h"

#include "PacketFixtures.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace rilo::soak {

namespace {

QByteArray body(SoakRandom& random, int number) {
    static const QList<QByteArray> lines = {
        "Hei kaikille,",
        "\x8e\x84nekoski ja \x94ljy",
        "\x1b[1;33mKeltainen\x1b[0m ja \x1b[44msininen\x1b[0m",
        "> lainattu rivi",
        "--- Synchronet 3.19",
        " * Origin: Soak BBS (2:222/1)",
        "\xc9\xcd\xcd\xcd\xbb",
        "@VIA: ei kludge keskell\x84",
        "Pitk\x84 rivi " + QByteArray(150, 'x'),
    };
    QByteArray text;
    // 0xE3 ends a line in QWK message text. Every fifth message starts with kludge lines and every
    // seventeenth ends with a file, so number 85 has both.
    if (number % 5 == 0)
        text += "@MSGID: <" + QByteArray::number(number) + "@soak>\xe3@TZ: 41e0\xe3";
    const int count = 1 + random.below(12);
    for (int i = 0; i < count; ++i)
        text += lines.at(random.below(int(lines.size()))) + '\xe3';
    // The literal is split before "end" because an e right after \xe3 would be read as part of the
    // hex escape.
    if (number % 17 == 0) {
        // A small uuencoded file.
        text += "begin 644 liite.txt\xe3"
                "-:&5I(&MA:6MI;&QE\"@``\xe3`\xe3"
                "end\xe3";
    }
    return text;
}

QByteArray systemPacket(SoakRandom& random, int firstNumber, int count) {
    static const QList<QByteArray> names = {"MATTI MEIKALAINEN", "MAIJA", "SOAK SYSOP", "ALL",
                                            "TESTI KAYTTAJA"};
    QList<test::QwkMessage> messages;
    for (int i = 0; i < count; ++i) {
        test::QwkMessage m;
        const int number = firstNumber + i;
        m.number = QByteArray::number(number);
        // Gives 1 to 4, numbers listed in writeSystemPacket(); conference 0 is listed there too
        // but gets no messages.
        m.conference = 1 + random.below(4);
        m.from = names.at(random.below(int(names.size())));
        m.to = names.at(random.below(int(names.size())));
        // Four messages in a row share a subject: i from 4 to 7 gives "Aihe 1", with or without
        // "Re: ". The second packet starts again from "Aihe 0", so its subjects recur.
        m.subject = i > 0 && random.chance(60) ? "Re: Aihe " + QByteArray::number(i / 4)
                                               : "Aihe " + QByteArray::number(i / 4);
        // below(i) keeps the reference on an earlier message of the same packet: i = 5 in the
        // packet starting at 121 refers to one of 121 to 125. The first message has none to refer
        // to.
        if (i > 0 && random.chance(60))
            m.reference = QByteArray::number(firstNumber + random.below(i));
        m.status = random.chance(10) ? '*' : ' ';
        m.body = body(random, number);
        messages.append(m);
    }
    return test::qwkMessagesDat(messages);
}

bool writeSystemPacket(SoakRandom& random, const QString& path, int firstNumber, int count) {
    const QList<QPair<int, QByteArray>> conferences = {
        {0, "Posti"}, {1, "Yleinen"}, {2, "Tekniikka"}, {3, "Myyd\x84\x84n"}, {4, "Ohjelmointi"}};
    return test::writeZip(
        path, {{u"CONTROL.DAT"_s,
                test::qwkControlDat("Soak BBS", "SOAK", "TESTI KAYTTAJA", conferences, count)},
               {u"MESSAGES.DAT"_s, systemPacket(random, firstNumber, count)},
               {u"HELLO"_s, "\x1b[1;32mTervetuloa\x1b[0m Soak BBS:\x84\x84n!\r\n"},
               {u"BLT-0.1"_s, "Tiedote yksi\r\n"}});
}

bool writeTextsPacket(const QString& path) {
    const QDir source(test::testDataPath(u"packettexts/QwkWithTexts"_s));
    QList<QPair<QString, QByteArray>> entries;
    for (const QString& name : source.entryList(QDir::Files, QDir::Name))
        entries.append({name, test::readFile(source.filePath(name))});
    // An empty source folder counts as a failure instead of giving an empty packet.
    return !entries.isEmpty() && test::writeZip(path, entries);
}

} // namespace

bool writeSoakPackets(SoakRandom& random, const QString& folder) {
    if (!QDir().mkpath(folder + u"/seuraava"_s))
        return false;
    const QDir samples(test::samplePacketPath(QString()));
    for (const QString& name : samples.entryList({u"*.QWK"_s}, QDir::Files, QDir::Name)) {
        // QFile::copy() does not overwrite, so the folder must not yet hold files of these names.
        if (!QFile::copy(samples.filePath(name), folder + u'/' + name))
            return false;
    }
    // The second packet continues the numbering, 121 to 200 after 1 to 120, and needs its own
    // folder because both have the same file name.
    return writeTextsPacket(folder + u"/TEKSTIT.QWK"_s) &&
           writeSystemPacket(random, folder + u"/SOAK.QWK"_s, 1, 120) &&
           writeSystemPacket(random, folder + u"/seuraava/SOAK.QWK"_s, 121, 80);
}

} // namespace rilo::soak
