#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace rilo::store {

// The terminal programs whose configuration files are read for the transfer folders.
enum class TerminalKind { Unknown, Telix, Tm, Terminat };

// Folders found in a terminal program's configuration. A folder the file does not name stays
// unset, so the caller keeps what it had. Backslashes are turned into "/".
struct TerminalFolders {
    std::optional<QString> download;
    std::optional<QString> upload;
};

struct TerminalConfigResult {
    TerminalKind kind = TerminalKind::Unknown;
    TerminalFolders folders;
    // Finnish text naming the configuration file when it is missing or cannot be read; empty
    // otherwise (an unknown program is no error: there is nothing to read).
    QString error;
};

// Recognises the program by searching its path, letter case ignored, for "telix.exe", "tm.exe"
// and "terminat.exe" in that order; when several occur the last one tested wins.
TerminalKind recogniseTerminal(const QString& programPath);

// "TELIX.CNF", "TM.CFG" or "TERMINAT.CFG"; empty for an unknown program.
QString terminalConfigName(TerminalKind kind);

// Reads the configuration file that sits beside the program. Its name is matched without regard
// to letter case.
TerminalConfigResult readTerminalConfig(const QString& programPath);

// The format readers, on the file's bytes (Windows-1252 text).
TerminalFolders parseTelixConfig(const QByteArray& bytes);
TerminalFolders parseTmConfig(const QByteArray& bytes);
// bytes is the buffer the binary file leaves: its last block of at most 32768 bytes.
TerminalFolders parseTerminatConfig(const QByteArray& bytes);

} // namespace rilo::store
