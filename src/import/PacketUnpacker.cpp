#include "PacketUnpacker.h"

#include "PacketContents.h"
#include "ZipExtractor.h"
#include "ZipReadAhead.h"
#include "store/SessionCodes.h"

#include <QFile>
#include <QFileInfo>

namespace rilo::importer {
namespace {

struct ArchiverCommand {
    const char* program;
    QStringList arguments;
};

ArchiverCommand extractCommand(int archiver) {
    switch (archiver) {
    case store::archiver::Arj:
        return {"arj", {QStringLiteral("e"), QStringLiteral("-y")}};
    case store::archiver::Lha:
        return {"lha", {QStringLiteral("e")}};
    case store::archiver::Rar:
        return {"rar", {QStringLiteral("e"), QStringLiteral("-o+")}};
    case store::archiver::Uc2:
        return {"uc2", {QStringLiteral("e")}};
    default:
        return {nullptr, {}};
    }
}

} // namespace

int archiverByExtension(const QString& packetName) {
    const QString extension = packetName.right(3);
    if (extension == u"zip")
        return store::archiver::Zip;
    if (extension == u"arj")
        return store::archiver::Arj;
    if (extension == u"lzh")
        return store::archiver::Lha;
    if (extension == u"rar")
        return store::archiver::Rar;
    if (extension == u"uc2")
        return store::archiver::Uc2;
    return -1;
}

int archiverBySignature(const QByteArray& firstBytes) {
    if (firstBytes.startsWith(QByteArrayView("PK\x03\x04", 4)))
        return store::archiver::Zip;
    if (firstBytes.startsWith("\x60\xEA"))
        return store::archiver::Arj;
    if (firstBytes.size() >= 4 && firstBytes[2] == '-' && firstBytes[3] == 'l')
        return store::archiver::Lha;
    if (firstBytes.startsWith("Rar!"))
        return store::archiver::Rar;
    return -1;
}

PacketUnpacker::PacketUnpacker(store::ProcessRunner& runner, ZipReadAhead* readAhead)
    : runner_(runner)
    , readAhead_(readAhead) {}

int PacketUnpacker::archiverOf(const QString& packetPath, UnpackResult& result) const {
    const QString packetName = QFileInfo(packetPath).fileName();
    const int archiver = archiverByExtension(packetName);
    if (archiver >= 0)
        return archiver;
    QFile file(packetPath);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Viestipakettia %1 ei voitu lukea.").arg(packetName);
        return -1;
    }
    return archiverBySignature(file.read(4));
}

UnpackResult PacketUnpacker::unpack(const QString& packetPath, const QString& workFolder,
                                    PacketContents& contents) {
    UnpackResult result;
    const int archiver = archiverOf(packetPath, result);
    if (archiver < 0)
        return result;
    result.archiver = archiver;
    const QString packetName = QFileInfo(packetPath).fileName();
    if (archiver == store::archiver::Zip) {
        std::optional<PacketContents> readAhead =
            readAhead_ ? readAhead_->take(packetPath) : std::nullopt;
        if (readAhead)
            contents = std::move(*readAhead);
        else
            result.error = readZip(packetPath, contents);
    } else if (!QFile::copy(packetPath, workFolder + packetName)) {
        result.error = QStringLiteral("Viestipakettia %1 ei voitu kopioida työkansioon %2.")
                           .arg(packetPath, workFolder);
    } else {
        result.error = runArchiver(archiver, workFolder, packetName, result.details);
        QFile::remove(workFolder + packetName);
        if (result.error.isEmpty())
            result.error = contents.addFolder(workFolder, packetName);
    }
    result.unpacked = result.error.isEmpty();
    return result;
}

UnpackResult PacketUnpacker::unpackInFolder(const QString& workFolder, const QString& packetName) {
    UnpackResult result;
    const int archiver = archiverOf(workFolder + packetName, result);
    if (archiver < 0)
        return result;
    result.archiver = archiver;
    result.error = archiver == store::archiver::Zip
                       ? extractZip(workFolder + packetName, workFolder)
                       : runArchiver(archiver, workFolder, packetName, result.details);
    result.unpacked = result.error.isEmpty();
    return result;
}

QString PacketUnpacker::runArchiver(int archiver, const QString& workFolder,
                                    const QString& packetName, QString& details) {
    const ArchiverCommand command = extractCommand(archiver);
    const QString program = QString::fromLatin1(command.program);
    // "./" keeps a name that starts with "-" from being read as an option.
    const store::ProcessResult run = runner_.run(
        program, command.arguments + QStringList{QStringLiteral("./") + packetName}, workFolder);
    if (!run.started)
        return QStringLiteral("Pakkausohjelmaa %1 ei löytynyt. Asenna se, jotta viestipaketin %2 "
                              "voi purkaa.")
            .arg(program, packetName);
    if (!run.succeeded()) {
        // The archiver's own words go to the details, not into the Finnish sentence.
        details = run.errorOutput.left(500);
        return QStringLiteral("Pakkausohjelma %1 ei pystynyt purkamaan viestipakettia %2 (%3).")
            .arg(program, packetName, run.endText());
    }
    return {};
}

} // namespace rilo::importer
