#include "AttachmentSaver.h"

#include "compose/AttachmentName.h"
#include "compose/CoderProgram.h"
#include "store/SettingsCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace rilo::compose {
namespace {

const QString kInputName = QStringLiteral("rilo.uue");

bool isLatin1(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}

} // namespace

AttachmentSaver::AttachmentSaver(const store::SettingsStore& settings, store::Dialogs& dialogs,
                                 store::ProcessRunner& runner, QString programFolder,
                                 std::function<void(const QString&)> openDocument)
    : settings_(settings)
    , dialogs_(dialogs)
    , runner_(runner)
    , programFolder_(std::move(programFolder))
    , openDocument_(std::move(openDocument)) {}

std::optional<AttachmentSaver::Block> AttachmentSaver::FirstAttachment(const QString& body) {
    QString text = body;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString begin = QStringLiteral("begin 644 ");
    const qsizetype at = text.indexOf(begin);
    if (at < 0)
        return std::nullopt;
    const QStringList lines = text.mid(at).split(u'\n');
    Block block{lines[0].mid(begin.size()).trimmed(), QString()};
    // The data ends at the first line that is only "end": "end" may well occur inside a line
    // of encoded data.
    qsizetype last = 1;
    while (last < lines.size() && lines[last].trimmed() != QLatin1String("end"))
        ++last;
    block.text = lines.mid(0, last + 1).join(u'\n');
    return block;
}

bool AttachmentSaver::IsProgramFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isExecutable())
        return true;
    static const QStringList programSuffixes{
        QStringLiteral("desktop"), QStringLiteral("sh"),       QStringLiteral("bash"),
        QStringLiteral("exe"),     QStringLiteral("com"),      QStringLiteral("bat"),
        QStringLiteral("cmd"),     QStringLiteral("appimage"), QStringLiteral("run")};
    if (programSuffixes.contains(info.suffix(), Qt::CaseInsensitive))
        return true;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "#!";
}

std::optional<QString> AttachmentSaver::SaveAttachments(const QString& body) {
    const std::optional<Block> block = FirstAttachment(body);
    if (!block)
        return std::nullopt;
    const QString name = SafeAttachmentName(block->name);

    store::Dialogs::FileRequest request;
    request.title = QStringLiteral("Tallenna liitteet");
    request.filter = QStringLiteral("Kaikki tiedostot (*)");
    request.folder = settings_.get(store::settings::Sessions);
    request.proposed = QDir(request.folder).filePath(name);
    request.confirmOverwrite = true;
    const std::optional<QString> chosen = dialogs_.saveFileName(request);
    if (!chosen)
        return std::nullopt;

    QTemporaryDir work;
    if (!work.isValid()) {
        dialogs_.message(QStringLiteral("Väliaikaista kansiota ei voi luoda."),
                         store::Dialogs::Icon::Stop);
        return std::nullopt;
    }
    // The decoder is given a plain name of our own in the begin line, so that even a decoder
    // that trusts its input writes only into the temporary folder.
    const QString decodedName = isLatin1(name) ? name : QStringLiteral("liite");
    QString input = block->text;
    input.replace(0, input.indexOf(u'\n') < 0 ? input.size() : input.indexOf(u'\n'),
                  QStringLiteral("begin 644 ") + decodedName);
    QFile inputFile(work.filePath(kInputName));
    if (!inputFile.open(QIODevice::WriteOnly) || inputFile.write(input.toLatin1() + '\n') < 0 ||
        !inputFile.flush()) {
        dialogs_.message(QStringLiteral("Väliaikaista tiedostoa ei voi kirjoittaa."),
                         store::Dialogs::Icon::Stop);
        return std::nullopt;
    }
    inputFile.close();

    const QString program = CoderProgram(settings_.get(store::settings::UUdecode),
                                         QStringLiteral("rilo-uudecode"), programFolder_);
    const store::ProcessResult result =
        runner_.run(program, {QStringLiteral("-csqy"), kInputName}, work.path());
    if (const QString failure = CoderFailureText(program, result); !failure.isEmpty()) {
        dialogs_.detailedMessage(failure, result.errorOutput, store::Dialogs::Icon::Stop);
        return std::nullopt;
    }
    const QString decoded = work.filePath(decodedName);
    if (!QFileInfo::exists(decoded)) {
        dialogs_.message(QStringLiteral("Ohjelma %1 ei purkanut liitettä %2.").arg(program, name),
                         store::Dialogs::Icon::Stop);
        return std::nullopt;
    }

    // The user has agreed to replace an existing file in the save dialog.
    if (QFileInfo::exists(*chosen))
        QFile::remove(*chosen);
    if (!QFile::rename(decoded, *chosen)) {
        dialogs_.message(QStringLiteral("Tiedostoa %1 ei voi kirjoittaa.").arg(*chosen),
                         store::Dialogs::Icon::Stop);
        return std::nullopt;
    }
    QFile::setPermissions(*chosen, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ReadGroup | QFileDevice::ReadOther);

    if (IsProgramFile(*chosen)) {
        dialogs_.message(
            QStringLiteral("Liite tallennettiin tiedostoon %1. Sitä ei avata, koska se on ohjelma.")
                .arg(*chosen),
            store::Dialogs::Icon::Information);
    } else if (openDocument_) {
        openDocument_(*chosen);
    }
    return *chosen;
}

} // namespace rilo::compose
