// Feeds a configuration file to the readers of the terminal programs' files: the Telix and TM
// text readers, the Terminate reader on the file's last block, and the whole reading of a file
// beside a program in a folder, chosen by the first byte.

#include "store/TerminalConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rilo::store;
    static QTemporaryDir dir;
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    (void)parseTelixConfig(bytes);
    (void)parseTmConfig(bytes);
    (void)parseTerminatConfig(bytes.right(32768));

    static const QStringList programs{QStringLiteral("TELIX.EXE"), QStringLiteral("tm.exe"),
                                      QStringLiteral("Terminat.exe")};
    const QString program = dir.filePath(programs[data[0] % 3]);
    const TerminalKind kind = recogniseTerminal(program);
    // Upper-case file names, as a DOS installation leaves them.
    const QString config = dir.filePath(terminalConfigName(kind).toUpper());
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(bytes);
    file.close();
    (void)readTerminalConfig(program);
    QFile::remove(config);
    return 0;
}
