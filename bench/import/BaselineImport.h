#pragma once

#include <QString>

namespace rilo::bench {

// The least an importer of a QWK message file must do, as the floor the real import is measured
// against: read the file whole, walk its 128-byte blocks by the headers' block counts and insert
// one row per message into a new session file, with the header fields as plain numbers and ASCII
// and the body bytes taken as they are. No character set, no extended lines, no filters.
class BaselineImport {
public:
    struct Result {
        bool ok = false;
        int messages = 0;
        QString error;
    };

    static Result run(const QString& messagesFile, const QString& sessionFile);
};

} // namespace rilo::bench
