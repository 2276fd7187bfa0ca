#pragma once

#include "Database.h"
#include "SessionRecords.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace rilo::store {

// The session file (.dks): one connection and the typed operations on its three tables.
// Text comparisons name the Finnish collation; values are always bound.
// A message whose texts are already in UTF-8 and whose date is in its stored form, so storing
// it converts nothing: an import prepares these on one thread and stores them on another.
struct EncodedMessage {
    int folder = folder::Incoming;
    bool read = false;
    int status = 0;
    int data = msgdata::NoChange;
    int area = 0;
    int nbr = 0;
    int chainPrev = 0;
    int chainNext = 0;
    QByteArray subj;
    QByteArray from;
    QByteArray to;
    std::optional<QByteArray> date; // none: no date (NULL)
    QByteArray body;

    // The fields of message with body as its text (message.body is not used).
    static EncodedMessage encode(const MessageRecord& message, QByteArray body);
    bool operator==(const EncodedMessage&) const = default;
};

class BackgroundFlush;

class SessionDatabase {
public:
    // Creates a new session file with the three tables and closes it. Throws DatabaseError when
    // the path exists or the file cannot be written.
    static void create(const QString& path);

    // Opens an existing session file. Throws DatabaseError when it is missing, not a database
    // or not a session.
    explicit SessionDatabase(const QString& path);
    ~SessionDatabase();
    SessionDatabase(const SessionDatabase&) = delete;
    SessionDatabase& operator=(const SessionDatabase&) = delete;

    Database& database() { return db_; }
    const QString& path() const { return db_.path(); }

    // Speeds up a bulk import into a file that is thrown away if the import does not finish:
    // the journal stays in memory and nothing waits for the disk. Call flushToDisk() at the end.
    void beginBulkLoad();
    // Lets the rows stored so far be written to disk on another thread without waiting for it,
    // so that a large import's final flush has less left to wait for.
    void startWriteback();
    void flushToDisk();

    // The one Session row. session() gives an empty record when the row is missing.
    bool hasSession();
    SessionRecord session();
    // Inserts the row, or replaces the values of the existing one.
    void saveSession(const SessionRecord& record);

    // Areas in table order.
    QList<AreaRecord> areas();
    qint64 addArea(const AreaRecord& area);
    void updateArea(const AreaRecord& area);
    // Finds by name with the Finnish collation (letter case ignored).
    std::optional<AreaRecord> findAreaByName(const QString& name);
    std::optional<AreaRecord> findAreaByNbr(int nbr);

    // Stores a new message and returns its key.
    qint64 addMessage(const MessageRecord& message);
    // The same with every text already in UTF-8: the import's bulk path.
    qint64 addMessage(const EncodedMessage& message);
    std::optional<MessageRecord> message(qint64 index);
    // Writes every field of a stored message (by index). Returns false when the row is gone.
    bool updateMessage(const MessageRecord& message);
    bool removeMessage(qint64 index);
    int messageCount();

    // Reference numbers arrive as signed 16-bit values; store them unsigned.
    void correctChainNumbers();

    // Column list of Messages in table order, quoted, for SELECTs that read whole records.
    static const char* messageColumns();
    // Reads a whole record from a statement that selected messageColumns() first.
    static MessageRecord readMessage(const Statement& statement);

private:
    Statement& cached(std::unique_ptr<Statement>& slot, const char* sql);

    Database db_;
    std::unique_ptr<Statement> insertMessage_;
    std::unique_ptr<Statement> selectMessage_;
    std::unique_ptr<Statement> updateMessage_;
    std::unique_ptr<BackgroundFlush> flush_;
};

} // namespace rilo::store
