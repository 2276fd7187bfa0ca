#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace rilo::store {

// A failure of the database engine: the file cannot be created or opened, is damaged or locked,
// or the disk is full. Carries the engine's own text; windows turn it into a Finnish message.
class DatabaseError : public std::runtime_error {
public:
    // A failure this program names itself: detail is a short Finnish reason.
    DatabaseError(const QString& path, const QString& detail);
    // A failure the engine reports: its own (English) text, with the statement when there is
    // one, and its result code.
    DatabaseError(const QString& path, const QString& engineText, int engineCode);
    const QString& path() const { return path_; }
    // The whole text, for standard error and logs.
    const QString& detail() const { return detail_; }
    // A short Finnish reason to end a sentence with, such as "levy on täynnä".
    QString reason() const;
    // The engine's own text for a details box; empty when the program named the failure itself.
    QString engineText() const { return engineCode_ != 0 ? detail_ : QString(); }

private:
    QString path_;
    QString detail_;
    int engineCode_ = 0;
};

// Collation every connection registers; name it in every text comparison and ORDER BY.
inline constexpr const char* kFinnishCollation = "FINNISH";

class Statement;

// One SQLite connection. Every connection registers the Finnish collation and replaces LIKE by
// the case-insensitive "*"/"?" pattern match, so the file needs nothing custom in its schema.
class Database {
public:
    enum class Mode { CreateNew, OpenExisting };

    // CreateNew refuses a path that exists; OpenExisting refuses one that does not.
    Database(const QString& path, Mode mode);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    sqlite3* handle() const { return db_; }

    // Runs statements without parameters (schema, pragmas, fixed updates).
    void exec(const char* sql);
    Statement prepare(const char* sql);
    Statement prepare(const QString& sql);
    qint64 lastInsertRowId() const;
    int changes() const;

    [[noreturn]] void fail(const char* what) const;

private:
    QString path_;
    sqlite3* db_ = nullptr;
};

// A prepared statement; values are only ever bound, never spliced into the text.
class Statement {
public:
    Statement(Database& db, const QByteArray& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1.
    Statement& bind(int index, int value);
    Statement& bind(int index, qint64 value);
    Statement& bind(int index, bool value);
    Statement& bind(int index, const QString& value);
    // Text already in UTF-8, stored without conversion; it must stay alive until the statement
    // has run.
    Statement& bindUtf8(int index, QByteArrayView value);
    Statement& bind(int index, const QDateTime& value);
    Statement& bindNull(int index);

    // Binds values to parameters 1, 2, ... in order.
    template <typename... Values> Statement& bindAll(const Values&... values) {
        int index = 1;
        (bind(index++, values), ...);
        return *this;
    }

    // Steps once; true while a row is available.
    bool next();
    // Steps to the end; returns the number of rows changed.
    int run();
    // Resets for another run with new values.
    void reset();

    int columnInt(int column) const;
    qint64 columnInt64(int column) const;
    bool columnBool(int column) const { return columnInt(column) != 0; }
    QString columnText(int column) const;
    // The text as stored, in UTF-8, without a copy; valid until the next step or reset.
    QByteArrayView columnUtf8(int column) const;
    QDateTime columnDate(int column) const;
    bool isNull(int column) const;

private:
    Database* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// Rolls the transaction back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

// Dates are stored as "YYYY-MM-DD HH:MM:SS" text; an invalid date is stored as NULL. In memory a
// stored date is a wall-clock time kept in UTC, so no daylight-saving rule can shift it.
QString toDatabaseDate(const QDateTime& value);
QDateTime fromDatabaseDate(const QString& text);

} // namespace rilo::store
