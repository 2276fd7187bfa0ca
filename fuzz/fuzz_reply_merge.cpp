// Feeds the reply files of an earlier reply still waiting for upload to the reply writers, which
// read them back and add the session's outbox after them: the QWK message file and the OMEN
// header file. The first byte sets the options (bit 0 QWKE, bit 1 UTF-8 replies, bit 2 PCBoard
// lines, bit 3 an OMEN header file named in capitals), the next two give the length of the QWK
// message file (little-endian); the rest is the OMEN header file.

#include "FuzzSession.h"
#include "import/ImportProgress.h"
#include "reply/OmenReplyWriter.h"
#include "reply/QwkReplyWriter.h"
#include "store/SessionCodes.h"
#include "store/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

using namespace rilo;

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// Two new messages and one held for a decision, with long fields and text beyond code page 437.
void addOutbox(store::SessionDatabase& db) {
    store::MessageRecord message;
    message.folder = store::folder::Outbox;
    message.area = 7;
    message.from = QStringLiteral("Matti Meikäläinen");
    message.to = QStringLiteral("Kaikki; Maija Meikäläinen-Virtanen-Korhonen-Nieminen");
    message.subj = QStringLiteral("Pitkä aihe, joka ei mahdu QWK-otsikon kahteenkymmeneenviiteen");
    message.date = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    message.body = QStringLiteral("Hei!\n\nTo: tämä on tekstiä\n€ ja ✓\n");
    db.addMessage(message);
    message.to = QStringLiteral("Sysop");
    message.subj = QStringLiteral("Lyhyt");
    message.body = QStringLiteral("rivi\n");
    db.addMessage(message);
    message.data = 3;
    message.status = 1024;
    db.addMessage(message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static store::SettingsStore settings(dir.filePath(QStringLiteral("rilo.ini")));
    if (size < 3)
        return 0;
    const uint8_t options = data[0];
    const size_t msgSize = std::min<size_t>(size - 3, data[1] | (size_t(data[2]) << 8));
    const auto* bytes = reinterpret_cast<const char*>(data);
    const QByteArray earlierMsg(bytes + 3, qsizetype(msgSize));
    const QByteArray earlierHeader(bytes + 3 + msgSize, qsizetype(size - 3 - msgSize));

    const QString folder = dir.filePath(QStringLiteral("upload/"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (!earlierMsg.isEmpty())
        write(folder + QStringLiteral("TESTBBS.msg"), earlierMsg);
    if (!earlierHeader.isEmpty())
        write(folder + ((options & 8) ? QStringLiteral("HEADERTESTBBS.BBS")
                                      : QStringLiteral("headerTESTBBS.bbs")),
              earlierHeader);

    store::SessionDatabase& db = fuzz::session();
    store::Transaction transaction(db.database());
    store::SessionRecord record;
    record.bbsId = QStringLiteral("TESTBBS");
    record.pcboard = (options & 4) != 0;
    db.saveSession(record);
    addOutbox(db);
    importer::SilentProgress progress;
    (void)reply::QwkReplyWriter(db, progress, (options & 1) != 0, (options & 2) != 0).write(folder);
    (void)reply::OmenReplyWriter(db, settings, progress).write(folder);
    return 0;
}
