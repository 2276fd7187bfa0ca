#include "TerminalConfig.h"

#include "Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rilo::store {

namespace {

constexpr qsizetype kTerminatBlock = 32768;

// Configuration values are DOS folders; this program separates folders with "/".
QString folderValue(QByteArrayView bytes) {
    return windows1252::decode(bytes).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The value of a line "key" + two characters + value + one closing character.
QString valueAfterKey(QByteArrayView line, qsizetype keyLength) {
    const qsizetype start = keyLength + 2;
    const qsizetype length = line.size() - start - 1;
    if (length <= 0)
        return QString();
    return folderValue(line.sliced(start, length));
}

// Lines without their end: LF, CR LF or a lone CR.
QList<QByteArrayView> splitLines(const QByteArray& bytes) {
    QList<QByteArrayView> lines;
    const QByteArrayView all(bytes);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] != '\n' && all[i] != '\r')
            continue;
        lines.append(all.sliced(start, i - start));
        if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < all.size())
        lines.append(all.sliced(start));
    return lines;
}

// The value from position until the first byte 0 or the end of the buffer.
QString zeroTerminated(QByteArrayView buffer, qsizetype position) {
    const QByteArrayView rest = buffer.sliced(position);
    const qsizetype end = rest.indexOf('\0');
    return folderValue(end < 0 ? rest : rest.first(end));
}

// The file in folder whose name equals name, letter case ignored; an exact match is preferred.
QString findCaseInsensitive(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

// The last block of at most 32768 bytes: what remains in the buffer after reading block by block.
std::optional<QByteArray> readLastBlock(QFile& file) {
    const qint64 size = file.size();
    const qint64 start = size == 0 ? 0 : (size - 1) / kTerminatBlock * kTerminatBlock;
    if (!file.seek(start))
        return std::nullopt;
    QByteArray block = file.read(kTerminatBlock);
    if (block.size() != size - start)
        return std::nullopt;
    return block;
}

} // namespace

TerminalKind recogniseTerminal(const QString& programPath) {
    TerminalKind kind = TerminalKind::Unknown;
    if (programPath.contains(QLatin1String("telix.exe"), Qt::CaseInsensitive))
        kind = TerminalKind::Telix;
    if (programPath.contains(QLatin1String("tm.exe"), Qt::CaseInsensitive))
        kind = TerminalKind::Tm;
    if (programPath.contains(QLatin1String("terminat.exe"), Qt::CaseInsensitive))
        kind = TerminalKind::Terminat;
    return kind;
}

QString terminalConfigName(TerminalKind kind) {
    switch (kind) {
    case TerminalKind::Telix:
        return QStringLiteral("TELIX.CNF");
    case TerminalKind::Tm:
        return QStringLiteral("TM.CFG");
    case TerminalKind::Terminat:
        return QStringLiteral("TERMINAT.CFG");
    case TerminalKind::Unknown:
        break;
    }
    return QString();
}

TerminalConfigResult readTerminalConfig(const QString& programPath) {
    TerminalConfigResult result;
    result.kind = recogniseTerminal(programPath);
    const QString name = terminalConfigName(result.kind);
    if (name.isEmpty())
        return result;

    const QString folder = QFileInfo(programPath).absolutePath();
    const QString path = findCaseInsensitive(folder, name);
    if (path.isEmpty()) {
        result.error = QStringLiteral("Tietoliikenneohjelman asetustiedostoa \"%1\" ei löytynyt "
                                      "kansiosta \"%2\".")
                           .arg(name, QDir::toNativeSeparators(folder));
        return result;
    }

    QFile file(path);
    std::optional<QByteArray> bytes;
    if (file.open(QIODevice::ReadOnly)) {
        if (result.kind == TerminalKind::Terminat) {
            bytes = readLastBlock(file);
        } else {
            QByteArray all = file.readAll();
            if (file.error() == QFileDevice::NoError)
                bytes = std::move(all);
        }
    }
    if (!bytes) {
        result.error =
            QStringLiteral("Tietoliikenneohjelman asetustiedostoa \"%1\" ei voitu lukea.")
                .arg(path);
        return result;
    }

    switch (result.kind) {
    case TerminalKind::Telix:
        result.folders = parseTelixConfig(*bytes);
        break;
    case TerminalKind::Tm:
        result.folders = parseTmConfig(*bytes);
        break;
    case TerminalKind::Terminat:
        result.folders = parseTerminatConfig(*bytes);
        break;
    case TerminalKind::Unknown:
        break;
    }
    return result;
}

TerminalFolders parseTelixConfig(const QByteArray& bytes) {
    static constexpr QByteArrayView downKey("downdir");
    static constexpr QByteArrayView upKey("updir");
    TerminalFolders folders;
    for (const QByteArrayView line : splitLines(bytes)) {
        if (line.startsWith(downKey))
            folders.download = valueAfterKey(line, downKey.size());
        if (line.startsWith(upKey))
            folders.upload = valueAfterKey(line, upKey.size());
    }
    return folders;
}

TerminalFolders parseTmConfig(const QByteArray& bytes) {
    static constexpr QByteArrayView downKey("DirDownload");
    static constexpr QByteArrayView upKey("DirUpload");
    TerminalFolders folders;
    bool inSection = false;
    for (const QByteArrayView line : splitLines(bytes)) {
        if (!inSection) {
            inSection = line == QByteArrayView("% Directory");
            continue;
        }
        if (line.startsWith(downKey))
            folders.download = valueAfterKey(line, downKey.size());
        if (line.startsWith(upKey))
            folders.upload = valueAfterKey(line, upKey.size());
        if (line == QByteArrayView("% Terminal"))
            break;
    }
    return folders;
}

TerminalFolders parseTerminatConfig(const QByteArray& bytes) {
    const QByteArrayView buffer(bytes);
    qsizetype position = buffer.indexOf(QByteArrayView("*ARCHIVE"));
    for (int tab = 0; tab < 3 && position >= 0; ++tab)
        position = buffer.indexOf('\t', tab == 0 ? position : position + 1);
    if (position < 0)
        return {};
    const qsizetype marker = buffer.indexOf('\x0b', position);
    if (marker < 0)
        return {};
    TerminalFolders folders;
    folders.upload = zeroTerminated(buffer, position + 1);
    folders.download = zeroTerminated(buffer, marker + 1);
    return folders;
}

} // namespace rilo::store
