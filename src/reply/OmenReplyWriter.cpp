#include "OmenReplyWriter.h"
#include "ReplyFileName.h"

#include "OmenReplyLists.h"
#include "OmenReplyMessage.h"
#include "store/SessionDatabase.h"
#include "store/SettingsStore.h"
#include "store/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QMultiHash>
#include <QSaveFile>

#include <utility>

namespace rilo::reply {
namespace {

constexpr qsizetype kRecordSize = OmenReplyMessage::kRecordSize;

ReplyWriteResult failure(const QString& message) {
    ReplyWriteResult result;
    result.ok = false;
    result.error = message;
    return result;
}

// Writes files into the reply folder, each through a temporary file so that a failure leaves
// no partial file. The body files it makes are removed again unless keep() is called, so a
// failed write leaves the folder's earlier reply as it was.
//
// An earlier reply unpacked from a DOS archive may spell the names in capitals: look-ups ignore
// letter case, and writing a file removes its other spellings so that each name is packed once.
class ReplyFolder {
public:
    explicit ReplyFolder(const QString& folder)
        : folder_(folder) {
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            earlierNames_.insert(name.toLower(), name);
    }
    ~ReplyFolder() {
        if (!kept_) {
            for (const QString& path : made_)
                QFile::remove(path);
        }
    }
    ReplyFolder(const ReplyFolder&) = delete;
    ReplyFolder& operator=(const ReplyFolder&) = delete;

    QString path(const QString& name) const { return folder_ + name; }

    // The path of the file that was in the folder under name, in any spelling; empty when none.
    QString earlier(const QString& name) const {
        const QStringList found = earlierNames_.values(name.toLower());
        if (found.isEmpty())
            return {};
        return path(found.contains(name) ? name : found.first());
    }

    // Writes name whole, replacing a file of that name.
    bool write(const QString& name, const QByteArray& bytes) {
        QSaveFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            return false;
        for (const QString& other : earlierNames_.values(name.toLower())) {
            if (other != name)
                QFile::remove(path(other));
        }
        return true;
    }

    // Writes a file that belongs to this reply only: it goes again unless keep() is called.
    bool writeNew(const QString& name, const QByteArray& bytes) {
        if (!write(name, bytes))
            return false;
        made_.append(path(name));
        return true;
    }

    void keep() { kept_ = true; }

private:
    QString folder_;
    QMultiHash<QString, QString> earlierNames_;
    QStringList made_;
    bool kept_ = false;
};

QString writeError(const QString& path) {
    return QStringLiteral("Vastaustiedoston %1 kirjoitus epäonnistui. Levy voi olla täynnä.")
        .arg(shownPath(path));
}

QList<store::MessageRecord> outbox(store::SessionDatabase& db) {
    QList<store::MessageRecord> messages;
    store::Statement select = db.database().prepare(
        QStringLiteral("SELECT %1 FROM \"Messages\" WHERE \"Folder\" = %2 ORDER BY \"Index\"")
            .arg(QLatin1String(store::SessionDatabase::messageColumns()))
            .arg(store::folder::Outbox));
    while (select.next())
        messages.append(store::SessionDatabase::readMessage(select));
    return messages;
}

} // namespace

OmenReplyWriter::OmenReplyWriter(store::SessionDatabase& db, const store::SettingsStore& settings,
                                 importer::ImportProgress& progress)
    : db_(db)
    , settings_(settings)
    , progress_(progress) {}

ReplyWriteResult OmenReplyWriter::write(const QString& folder) {
    const store::SessionRecord session = db_.session();
    const QString id = session.bbsId;
    if (!usableAsFileName(id))
        return failure(
            QStringLiteral("Vastaustiedostoja ei voi nimetä BBS-tunnuksella \"%1\".").arg(id));
    const QString headerName = QStringLiteral("header") + id + QStringLiteral(".bbs");

    // A reply still waiting for upload keeps its records; the new ones follow them and the new
    // body files take the numbers after them.
    ReplyFolder files(folder);
    QByteArray header;
    const QString earlierHeader = files.earlier(headerName);
    if (!earlierHeader.isEmpty()) {
        QFile file(earlierHeader);
        if (!file.open(QIODevice::ReadOnly))
            return failure(QStringLiteral("Aiempaa vastaustiedostoa %1 ei voi lukea.")
                               .arg(shownPath(earlierHeader)));
        header = file.readAll();
        if (header.size() % kRecordSize != 0)
            return failure(QStringLiteral("Aiempi vastaustiedosto %1 on vahingoittunut: sen koko "
                                          "ei ole %2 tavun monikerta.")
                               .arg(shownPath(earlierHeader))
                               .arg(kRecordSize));
    }
    auto records = header.size() / kRecordSize;

    const QList<store::MessageRecord> messages = outbox(db_);
    int total = 0;
    for (const store::MessageRecord& m : messages)
        total += int(store::splitList(m.to).size());
    progress_.setMaximum(total);
    progress_.setValue(0);
    progress_.setCounter(QStringLiteral("0/%1").arg(total));

    ReplyWriteResult result;
    int copies = 0;
    for (const store::MessageRecord& m : messages) {
        const OmenReplyMessage message(m, session.pcboard, session.charset);
        for (const QString& addressee : store::splitList(m.to)) {
            const QByteArray record = message.record(addressee);
            if (!record.isEmpty()) {
                if (message.isNew()) {
                    const QString name = QStringLiteral("msg") + id +
                                         QString::number(records).rightJustified(2, u'0') +
                                         QStringLiteral(".txt");
                    if (!files.writeNew(name, message.bodyFile(addressee)))
                        return failure(writeError(files.path(name)));
                }
                header += record;
                ++records;
                ++result.written;
            }
            ++copies;
            progress_.setValue(copies);
            progress_.setCounter(QStringLiteral("%1/%2").arg(copies).arg(total));
        }
    }

    // The header file goes last: until it is replaced the earlier reply stands as it was.
    const OmenReplyLists lists = OmenReplyLists::fromFilters(settings_, session.charset);
    const QString trashName = QStringLiteral("Trash") + id + QStringLiteral(".pst");
    const QString wordskipName = QStringLiteral("Wordskip.pst");
    const QString selectName = QStringLiteral("Select") + id + QStringLiteral(".cnf");
    QList<std::pair<QString, QByteArray>> finalFiles{{trashName, lists.senders},
                                                     {wordskipName, lists.subjects}};
    if (session.selectArea == 1)
        finalFiles.append({selectName, OmenReplyLists::selectedAreas(db_.areas())});
    finalFiles.append({headerName, header});
    for (const auto& [name, bytes] : finalFiles) {
        if (!files.write(name, bytes))
            return failure(writeError(files.path(name)));
    }
    files.keep();

    QStringList list{QStringLiteral("return") + id, headerName,
                     QStringLiteral("Msg") + id + QStringLiteral("*.txt"), trashName, wordskipName};
    if (session.selectArea == 1)
        list.append(selectName);
    result.fileList = list.join(QStringLiteral("; "));
    result.files = list;
    return result;
}

} // namespace rilo::reply
