// rilo-uudecode [-csqy] FILE
//
// Decodes every UU, XX or Base64 encoded file in FILE into the current folder under the name
// its "begin" line gives, with any folder part removed. Parts of a split file are joined when
// they follow each other in FILE. Without -y an existing file is not replaced. Decoded files
// never get the execute bit.

#include "compose/AttachmentName.h"
#include "compose/UuDecoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

using rilo::compose::UuDecoder;

namespace {

void say(const QString& text) {
    std::fprintf(stderr, "rilo-uudecode: %s\n", text.toLocal8Bit().constData());
}

int usage() {
    std::fprintf(
        stderr, "%s\n",
        QStringLiteral("Käyttö: rilo-uudecode [-csqy] TIEDOSTO").toLocal8Bit().constData());
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    bool overwrite = false;
    bool quiet = false;
    QStringList inputs;
    for (const QString& arg : args) {
        if (arg.startsWith(u'-') && arg.size() > 1) {
            for (QChar c : arg.mid(1)) {
                if (c == u'y')
                    overwrite = true;
                else if (c == u'q')
                    quiet = true;
                else if (c != u'c' && c != u's')
                    return usage();
            }
        } else {
            inputs.append(arg);
        }
    }
    if (inputs.size() != 1)
        return usage();

    QFile file(inputs[0]);
    if (!file.open(QIODevice::ReadOnly)) {
        say(QStringLiteral("tiedostoa %1 ei voi lukea.").arg(inputs[0]));
        return 1;
    }
    const QList<rilo::compose::DecodedAttachment> found = UuDecoder::decode(file.readAll());
    if (found.isEmpty()) {
        say(QStringLiteral("tiedostossa %1 ei ole koodattua tiedostoa.").arg(inputs[0]));
        return 1;
    }

    int failures = 0;
    for (const auto& attachment : found) {
        const QString name = rilo::compose::SafeAttachmentName(attachment.name);
        if (!attachment.complete) {
            say(QStringLiteral("tiedosto %1 on keskeneräinen; sitä ei kirjoitettu.").arg(name));
            ++failures;
            continue;
        }
        if (!overwrite && QFile::exists(name)) {
            say(QStringLiteral("tiedosto %1 on jo olemassa; sitä ei korvattu.").arg(name));
            ++failures;
            continue;
        }
        QSaveFile out(name);
        const bool written = out.open(QIODevice::WriteOnly) &&
                             out.write(attachment.data) == attachment.data.size() && out.commit();
        if (!written) {
            say(QStringLiteral("tiedostoa %1 ei voi kirjoittaa.").arg(name));
            ++failures;
            continue;
        }
        QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther);
        if (!quiet)
            say(QStringLiteral("kirjoitettiin %1 (%2 tavua).")
                    .arg(name)
                    .arg(attachment.data.size()));
    }
    return failures == 0 ? 0 : 1;
}
