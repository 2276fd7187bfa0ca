#include "FileAttacher.h"

#include "compose/CoderProgram.h"
#include "compose/Outbox.h"
#include "store/SettingsCatalog.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

namespace rilo::compose {
namespace {

std::optional<QString> readPart(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = QString::fromLatin1(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace

FileAttacher::FileAttacher(const store::SettingsStore& settings, store::Dialogs& dialogs,
                           store::ProcessRunner& runner, QString programFolder)
    : settings_(settings)
    , dialogs_(dialogs)
    , runner_(runner)
    , programFolder_(std::move(programFolder)) {}

QString FileAttacher::PartSize(int attachmentSize) {
    const long lines = std::lround(attachmentSize * 1000.0 / 62.0);
    return lines > 0 ? QString::number(lines) : QString();
}

QStringList FileAttacher::EncoderArguments(int attachmentSize, int attachmentFormat,
                                           const QString& file) {
    const QString option = attachmentFormat == 1   ? QStringLiteral("-x")
                           : attachmentFormat == 2 ? QStringLiteral("-6")
                                                   : QStringLiteral("-u");
    return {QStringLiteral("-s"), PartSize(attachmentSize), option, file, QStringLiteral("temp")};
}

std::optional<QStringList> FileAttacher::AttachFile() {
    store::Dialogs::FileRequest request;
    request.title = QStringLiteral("Valitse liitettävä tiedosto");
    // Any file may travel; the narrower filters are there to pick from.
    request.filter = QStringLiteral(
        "Kaikki tiedostot (*);;Pakatut tiedostot (*.??_ *.zip *.arj *.rar *.lha *.lzh);;"
        "Ohjelmat (*.exe *.com *.bat *.inf);;Kuvat (*.bmp *.gif *.jpg *.png);;"
        "Videotiedostot (*.mpg *.avi *.mov);;Äänitiedostot (*.wav *.raw *.au *.snd);;"
        "Musiikkitiedostot (*.xm *.mod *.s3m *.mp3 *.mp2)");
    request.folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const std::optional<QString> chosen = dialogs_.openFileName(request);
    if (!chosen)
        return std::nullopt;
    const QString file = QDir::current().absoluteFilePath(*chosen);
    chosenFile_ = file;
    if (!QFile(file).open(QIODevice::ReadOnly)) {
        dialogs_.message(QStringLiteral("Tiedostoa %1 ei voi lukea.").arg(file),
                         store::Dialogs::Icon::Stop);
        return std::nullopt;
    }

    // Each attachment gets a folder of its own, so two editors never see each other's parts.
    QTemporaryDir work;
    if (!work.isValid()) {
        dialogs_.message(QStringLiteral("Väliaikaista kansiota ei voi luoda."),
                         store::Dialogs::Icon::Stop);
        return std::nullopt;
    }
    const QString program = CoderProgram(settings_.get(store::settings::UUencode),
                                         QStringLiteral("rilo-uuencode"), programFolder_);
    const store::ProcessResult result =
        runner_.run(program,
                    EncoderArguments(settings_.getInt(store::settings::AttachmentSize),
                                     settings_.getInt(store::settings::AttachmentFormat), file),
                    work.path());
    if (const QString failure = CoderFailureText(program, result); !failure.isEmpty()) {
        dialogs_.detailedMessage(failure, result.errorOutput, store::Dialogs::Icon::Stop);
        return std::nullopt;
    }

    const QDir folder(work.path());
    QStringList names =
        folder.exists(QStringLiteral("temp.uue"))
            ? QStringList{QStringLiteral("temp.uue")}
            : folder.entryList({QStringLiteral("temp*.uue")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        dialogs_.message(
            QStringLiteral("Ohjelma %1 ei tuottanut koodattua tiedostoa.").arg(program),
            store::Dialogs::Icon::Stop);
        return std::nullopt;
    }
    QStringList parts;
    for (const QString& name : names) {
        const std::optional<QString> part = readPart(folder.filePath(name));
        if (!part) {
            dialogs_.message(QStringLiteral("Tiedostoa %1 ei voi lukea.").arg(name),
                             store::Dialogs::Icon::Stop);
            return std::nullopt;
        }
        parts.append(*part);
    }
    return parts;
}

int FileAttacher::FileParts(Outbox& outbox, const OutgoingMessage& message,
                            const QStringList& parts, store::Dialogs& dialogs) {
    int filed = 0;
    for (const QString& part : parts) {
        OutgoingMessage piece = message;
        piece.index.reset();
        piece.body = part;
        piece.body.replace(u'\n', QStringLiteral("\r\n"));
        if (outbox.StoreOutgoingMessage(piece, Outbox::Body::AsShown))
            ++filed;
    }
    if (filed > 0) {
        dialogs.message(QStringLiteral("Liitetiedosto jaettiin useampaan viestiin sen koon takia."),
                        store::Dialogs::Icon::Information);
    } else if (!parts.isEmpty()) {
        dialogs.message(QStringLiteral("Liitetiedoston osia ei voitu tallentaa, koska viestille "
                                       "ei ole valittu aluetta."),
                        store::Dialogs::Icon::Stop);
    }
    return filed;
}

} // namespace rilo::compose
