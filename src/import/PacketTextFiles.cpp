#include "PacketTextFiles.h"

#include "PacketContents.h"
#include "QwkControlFile.h"
#include "store/PacketCharset.h"
#include "store/QwkCharset.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace rilo::importer {
namespace {

// The last part of a name that may carry a DOS or Unix path or a drive ("C:\PCB\HELLO").
QString baseName(const QString& name) {
    const qsizetype cut =
        std::max({name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'), name.lastIndexOf(u':')});
    return name.mid(cut + 1).trimmed();
}

// The packet's file whose own name (without folders) is name, letter case ignored.
std::optional<QString> findByBaseName(const PacketContents& contents, const QString& name) {
    if (name.isEmpty())
        return std::nullopt;
    for (const QString& file : contents.names(QStringLiteral("*"))) {
        if (baseName(file).compare(name, Qt::CaseInsensitive) == 0)
            return file;
    }
    return std::nullopt;
}

// The character set of a packet's texts: QWK and OMEN systems number theirs alike but not all
// the same way.
struct TextCharset {
    int charset = 0;
    bool qwk = false;
};

QString textOf(const QByteArray& bytes, TextCharset set) {
    QByteArrayView view(bytes);
    while (!view.isEmpty() && view.back() == '\x1a')
        view.chop(1);
    QString text = set.qwk ? store::qwkcharset::decode(view, set.charset)
                           : store::packetcharset::decode(view, set.charset);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

// The name a text keeps of its file: the last part of the path that is not blank, since a
// name may end in a drive or folder mark ("BULLET1:"); the title when every part is blank.
QString textFileName(const QString& file, const QString& title) {
    static const QRegularExpression separators(QStringLiteral("[\\\\/:]"));
    const QStringList parts = file.split(separators);
    for (auto part = parts.crbegin(); part != parts.crend(); ++part) {
        if (!part->trimmed().isEmpty())
            return part->trimmed();
    }
    return title;
}

void add(QList<store::PacketText>& texts, const PacketContents& contents, const QString& file,
         const QString& title, TextCharset charset) {
    const QByteArray* bytes = contents.find(file);
    if (!bytes)
        return;
    const QString fileName = textFileName(file, title);
    for (const store::PacketText& text : texts) {
        if (text.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return;
    }
    const QString body = textOf(*bytes, charset);
    if (body.trimmed().isEmpty())
        return;
    texts.append(store::PacketText{0, fileName, title, body});
}

struct Bulletin {
    QString file;
    int conference = 0;
    int number = 0;
};

} // namespace

QList<store::PacketText> qwkPacketTexts(const PacketContents& contents, int systemCharset) {
    const TextCharset charset{systemCharset, true};
    QList<store::PacketText> texts;
    QList<QString> named;
    if (const QByteArray* control = contents.find(u"CONTROL.DAT")) {
        QString error;
        if (const std::optional<QwkControlFile> parsed =
                QwkControlFile::parse(*control, &error, systemCharset))
            named = parsed->textFiles;
    }
    const QString titles[] = {QStringLiteral("Tervetuloa"), QStringLiteral("Uutiset"),
                              QStringLiteral("Näkemiin")};
    auto addNamed = [&](qsizetype at) {
        if (at < named.size()) {
            if (const std::optional<QString> file = findByBaseName(contents, baseName(named[at])))
                add(texts, contents, *file, titles[at], charset);
        }
    };
    addNamed(0);
    addNamed(1);

    // BLT-conference.number, in order of conference and number.
    static const QRegularExpression bulletinName(QStringLiteral("^BLT-(\\d+)\\.(\\d+)$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    QList<Bulletin> bulletins;
    for (const QString& file : contents.names(QStringLiteral("*"))) {
        const QRegularExpressionMatch match = bulletinName.match(baseName(file));
        if (match.hasMatch())
            bulletins.append({file, match.captured(1).toInt(), match.captured(2).toInt()});
    }
    std::sort(bulletins.begin(), bulletins.end(), [](const Bulletin& a, const Bulletin& b) {
        return std::pair(a.conference, a.number) < std::pair(b.conference, b.number);
    });
    for (const Bulletin& bulletin : bulletins) {
        const QString title =
            bulletin.conference == 0
                ? QStringLiteral("Tiedote %1").arg(bulletin.number)
                : QStringLiteral("Tiedote %1.%2").arg(bulletin.conference).arg(bulletin.number);
        add(texts, contents, bulletin.file, title, charset);
    }
    if (const std::optional<QString> file =
            findByBaseName(contents, QStringLiteral("NEWFILES.DAT")))
        add(texts, contents, *file, QStringLiteral("Uudet tiedostot"), charset);
    if (const std::optional<QString> file = findByBaseName(contents, QStringLiteral("SESSION.TXT")))
        add(texts, contents, *file, QStringLiteral("Istunnon tiedot"), charset);
    addNamed(2);
    return texts;
}

QList<store::PacketText> omenPacketTexts(const PacketContents& contents, int systemCharset) {
    const TextCharset charset{systemCharset, false};
    QList<store::PacketText> texts;
    const QStringList bulletins = contents.names(QStringLiteral("Bullet*"));
    for (qsizetype i = 0; i < bulletins.size(); ++i) {
        add(texts, contents, bulletins[i], QStringLiteral("Tiedote %1").arg(i + 1), charset);
    }
    const QStringList lists = contents.names(QStringLiteral("NFile*"));
    for (qsizetype i = 0; i < lists.size(); ++i) {
        const QString title = lists.size() == 1 ? QStringLiteral("Uudet tiedostot")
                                                : QStringLiteral("Uudet tiedostot %1").arg(i + 1);
        add(texts, contents, lists[i], title, charset);
    }
    return texts;
}

} // namespace rilo::importer
