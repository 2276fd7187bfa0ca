// rilo-uuencode -s LINES -u|-x|-6 FILE BASENAME
//
// Encodes FILE as UU (-u), XX (-x) or Base64 (-6) text into BASENAME.uue in the current folder,
// or into BASENAME01.uue, BASENAME02.uue, ... when the text has more than LINES lines.

#include "compose/AttachmentName.h"
#include "compose/UuEncoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

using rilo::compose::AttachmentFormat;
using rilo::compose::UuEncoder;

namespace {

int fail(const QString& text) {
    std::fprintf(stderr, "rilo-uuencode: %s\n", text.toLocal8Bit().constData());
    return 1;
}

int usage() {
    std::fprintf(stderr, "%s\n",
                 QStringLiteral("Käyttö: rilo-uuencode -s RIVEJÄ -u|-x|-6 TIEDOSTO NIMI")
                     .toLocal8Bit()
                     .constData());
    return 2;
}

bool writeLines(const QString& path, const QStringList& lines) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : lines) {
        out.write(line.toLatin1());
        out.write("\n");
    }
    return out.commit();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    int maxLines = 0;
    AttachmentFormat format = AttachmentFormat::Uu;
    QStringList names;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("-s")) {
            if (i + 1 >= args.size())
                return usage();
            // An empty count means no limit.
            const QString count = args[++i];
            bool ok = true;
            maxLines = count.isEmpty() ? 0 : count.toInt(&ok);
            if (!ok || maxLines < 0)
                return usage();
        } else if (arg == QLatin1String("-u")) {
            format = AttachmentFormat::Uu;
        } else if (arg == QLatin1String("-x")) {
            format = AttachmentFormat::Xx;
        } else if (arg == QLatin1String("-6")) {
            format = AttachmentFormat::Base64;
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            return usage();
        } else {
            names.append(arg);
        }
    }
    if (names.size() != 2)
        return usage();
    const QString& input = names[0];
    const QString& base = names[1];
    // The output stays in the current folder.
    if (base.isEmpty() || base.contains(u'/') || base == QLatin1String("..") ||
        base == QLatin1String("."))
        return fail(QStringLiteral("tulostiedoston nimi ei saa sisältää kansiota: %1").arg(base));

    QFile file(input);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("tiedostoa %1 ei voi lukea.").arg(input));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("tiedostoa %1 ei voi lukea.").arg(input));

    const QString name = rilo::compose::SafeAttachmentName(QFileInfo(input).fileName());
    const QList<QStringList> parts =
        UuEncoder::split(UuEncoder::encode(data, name, format), maxLines, name);
    if (parts.size() == 1) {
        const QString out = base + QStringLiteral(".uue");
        return writeLines(out, parts[0])
                   ? 0
                   : fail(QStringLiteral("tiedostoa %1 ei voi kirjoittaa.").arg(out));
    }
    const int width = std::max(2, static_cast<int>(QString::number(parts.size()).size()));
    for (qsizetype n = 0; n < parts.size(); ++n) {
        const QString out = base + QStringLiteral("%1.uue").arg(n + 1, width, 10, QLatin1Char('0'));
        if (!writeLines(out, parts[n]))
            return fail(QStringLiteral("tiedostoa %1 ei voi kirjoittaa.").arg(out));
    }
    return 0;
}
