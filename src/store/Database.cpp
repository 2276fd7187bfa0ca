#include "Database.h"

#include "CaselessSearch.h"
#include "FinnishText.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <memory>

#include <sqlite3.h>

namespace rilo::store {
namespace {

QStringView textOf(sqlite3_value* value) {
    const void* data = sqlite3_value_text16(value);
    const int bytes = sqlite3_value_bytes16(value);
    if (!data)
        return {};
    return QStringView(static_cast<const char16_t*>(data), bytes / 2);
}

int collateFinnish(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return compareFinnish(QStringView(static_cast<const char16_t*>(a), lengthA / 2),
                          QStringView(static_cast<const char16_t*>(b), lengthB / 2));
}

// like(pattern, text [, escape]): "X LIKE Y" calls like(Y, X). The escape argument is accepted
// and ignored, since our patterns use "*" and "?" only.
void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc < 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL ||
        sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // Copy the pattern: fetching the second value's text may invalidate the first's buffer.
    const QString pattern = textOf(argv[0]).toString();
    sqlite3_result_int(context, matchesPattern(pattern, textOf(argv[1])) ? 1 : 0);
}

// contains(text, needle): 1 when text holds needle as a plain substring, letter case ignored.
// Both arguments arrive as UTF-8, the stored form, so long bodies are searched unconverted. The
// prepared needle is kept with the statement while the needle argument stays the same value.
void containsFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* kept = static_cast<const CaselessSearch*>(sqlite3_get_auxdata(context, 1));
    std::unique_ptr<CaselessSearch> made;
    if (!kept) {
        const auto* needle = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        made = std::make_unique<CaselessSearch>(
            QString::fromUtf8(needle, sqlite3_value_bytes(argv[1])));
        kept = made.get();
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const bool found = kept->foundIn(text, sqlite3_value_bytes(argv[0]));
    sqlite3_result_int(context, found ? 1 : 0);
    // SQLite may free the kept needle at once, so it is handed over last.
    if (made) {
        sqlite3_set_auxdata(context, 1, made.release(),
                            [](void* data) { delete static_cast<CaselessSearch*>(data); });
    }
}

} // namespace

DatabaseError::DatabaseError(const QString& path, const QString& detail)
    : std::runtime_error((path + QStringLiteral(": ") + detail).toStdString())
    , path_(path)
    , detail_(detail) {}

DatabaseError::DatabaseError(const QString& path, const QString& engineText, int engineCode)
    : DatabaseError(path, engineText) {
    // Zero is "no error" to the engine; such a report still counts as the engine's own text.
    engineCode_ = engineCode != SQLITE_OK ? engineCode : SQLITE_ERROR;
}

QString DatabaseError::reason() const {
    if (engineCode_ == 0)
        return detail_;
    switch (engineCode_ & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("tiedosto on toisen ohjelman käytössä");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("tiedosto on vahingoittunut tai se ei ole tämän ohjelman tiedosto");
    case SQLITE_FULL:
        return QStringLiteral("levy on täynnä");
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("tiedostoon ei voi kirjoittaa");
    case SQLITE_CANTOPEN:
        return QStringLiteral("tiedostoa ei voi käyttää");
    case SQLITE_IOERR:
        return QStringLiteral("levyn luku tai kirjoitus epäonnistui");
    case SQLITE_NOMEM:
        return QStringLiteral("muisti loppui");
    case SQLITE_TOOBIG:
        return QStringLiteral("tieto on liian suuri");
    default:
        return QStringLiteral("tietokanta ilmoitti virheestä");
    }
}

Database::Database(const QString& path, Mode mode)
    : path_(path) {
    const bool exists = QFileInfo::exists(path);
    if (mode == Mode::CreateNew && exists)
        throw DatabaseError(path, QStringLiteral("tiedosto on jo olemassa"));
    if (mode == Mode::OpenExisting && !exists)
        throw DatabaseError(path, QStringLiteral("tiedostoa ei ole"));
    const int flags = SQLITE_OPEN_READWRITE | (mode == Mode::CreateNew ? SQLITE_OPEN_CREATE : 0) |
                      SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK) {
        if (!db_)
            throw DatabaseError(path, QStringLiteral("muisti loppui"));
        const QString detail = QString::fromUtf8(sqlite3_errmsg(db_));
        const int code = sqlite3_extended_errcode(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(path, detail, code);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // A file may come from anyone: nothing in it may run on its own (triggers, views, functions
    // named in the schema) and no statement may write into the file's structure directly.
    const std::array<std::pair<int, int>, 4> guards{{{SQLITE_DBCONFIG_DEFENSIVE, 1},
                                                     {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                                                     {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
                                                     {SQLITE_DBCONFIG_ENABLE_VIEW, 0}}};
    for (const auto& [option, value] : guards) {
        if (sqlite3_db_config(db_, option, value, static_cast<int*>(nullptr)) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw DatabaseError(path, QStringLiteral("tietokannan suojausta ei voitu asettaa"));
        }
    }
    const int textFlags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_collation_v2(db_, kFinnishCollation, SQLITE_UTF16_ALIGNED, nullptr,
                                    collateFinnish, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(db_, "like", 2, textFlags, nullptr, likeFunction, nullptr,
                                   nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(db_, "like", 3, textFlags, nullptr, likeFunction, nullptr,
                                   nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(db_, kContainsFunction, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, containsFunction, nullptr, nullptr,
                                   nullptr) != SQLITE_OK) {
        const QString detail = QString::fromUtf8(sqlite3_errmsg(db_));
        const int code = sqlite3_extended_errcode(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(path, detail, code);
    }
    // A damaged or foreign file shows itself here rather than at the first query.
    try {
        exec("SELECT count(*) FROM sqlite_master");
        // Damaged cells are found as they are read rather than trusted.
        exec("PRAGMA cell_size_check = ON");
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

Database::~Database() {
    if (db_)
        sqlite3_close_v2(db_);
}

void Database::fail(const char* what) const {
    throw DatabaseError(path_,
                        QString::fromUtf8(what) + QStringLiteral(": ") +
                            QString::fromUtf8(sqlite3_errmsg(db_)),
                        sqlite3_extended_errcode(db_));
}

void Database::exec(const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString detail = error ? QString::fromUtf8(error) : QString();
        sqlite3_free(error);
        throw DatabaseError(path_, detail, rc);
    }
}

Statement Database::prepare(const char* sql) {
    return Statement(*this, QByteArray(sql));
}

Statement Database::prepare(const QString& sql) {
    return Statement(*this, sql.toUtf8());
}

qint64 Database::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const {
    return sqlite3_changes(db_);
}

Statement::Statement(Database& db, const QByteArray& sql)
    : db_(&db) {
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), int(sql.size()), &stmt_, nullptr) !=
        SQLITE_OK)
        db.fail(sql.constData());
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_)
    , stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

Statement& Statement::bind(int index, int value) {
    if (sqlite3_bind_int(stmt_, index, value) != SQLITE_OK)
        db_->fail("bind");
    return *this;
}

Statement& Statement::bind(int index, qint64 value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        db_->fail("bind");
    return *this;
}

Statement& Statement::bind(int index, bool value) {
    return bind(index, value ? 1 : 0);
}

Statement& Statement::bind(int index, const QString& value) {
    // A null QString is stored as an empty text, never as NULL: the fields are plain text.
    const void* data = value.isNull() ? static_cast<const void*>(u"") : value.utf16();
    if (sqlite3_bind_text16(stmt_, index, data, int(value.size() * 2), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        db_->fail("bind");
    return *this;
}

Statement& Statement::bindUtf8(int index, QByteArrayView value) {
    // As with QString, an empty text is stored as text, never as NULL.
    const char* data = value.isEmpty() ? "" : value.data();
    if (sqlite3_bind_text(stmt_, index, data, int(value.size()), SQLITE_STATIC) != SQLITE_OK)
        db_->fail("bind");
    return *this;
}

Statement& Statement::bind(int index, const QDateTime& value) {
    if (!value.isValid())
        return bindNull(index);
    return bind(index, toDatabaseDate(value));
}

Statement& Statement::bindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK)
        db_->fail("bind");
    return *this;
}

bool Statement::next() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    db_->fail(sqlite3_sql(stmt_));
}

int Statement::run() {
    while (next()) {
    }
    return db_->changes();
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnInt(int column) const {
    return sqlite3_column_int(stmt_, column);
}

qint64 Statement::columnInt64(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

QString Statement::columnText(int column) const {
    const void* data = sqlite3_column_text16(stmt_, column);
    if (!data)
        return QString();
    return QString(reinterpret_cast<const QChar*>(data), sqlite3_column_bytes16(stmt_, column) / 2);
}

QByteArrayView Statement::columnUtf8(int column) const {
    const unsigned char* data = sqlite3_column_text(stmt_, column);
    if (!data)
        return {};
    return QByteArrayView(reinterpret_cast<const char*>(data), sqlite3_column_bytes(stmt_, column));
}

QDateTime Statement::columnDate(int column) const {
    return isNull(column) ? QDateTime() : fromDatabaseDate(columnText(column));
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

Transaction::Transaction(Database& db)
    : db_(db) {
    db_.exec("BEGIN");
}

Transaction::~Transaction() {
    if (!done_)
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    db_.exec("COMMIT");
    done_ = true;
}

QString toDatabaseDate(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// The number written by count digits at position at; -1 when one of them is no digit.
int digitsAt(const QString& text, qsizetype at, int count) {
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

QDateTime fromDatabaseDate(const QString& text) {
    // Times are wall-clock times without a zone; UTC keeps them clear of daylight-saving gaps.
    // Listings and searches read a date per message: the stored form is read digit by digit,
    // anything else by the general parser.
    if (text.size() == 19 && text[4] == u'-' && text[7] == u'-' && text[10] == u' ' &&
        text[13] == u':' && text[16] == u':') {
        const std::array<int, 6> parts{digitsAt(text, 0, 4),  digitsAt(text, 5, 2),
                                       digitsAt(text, 8, 2),  digitsAt(text, 11, 2),
                                       digitsAt(text, 14, 2), digitsAt(text, 17, 2)};
        if (std::all_of(parts.begin(), parts.end(), [](int part) { return part >= 0; })) {
            const QDate day(parts[0], parts[1], parts[2]);
            const QTime clock(parts[3], parts[4], parts[5]);
            if (day.isValid() && clock.isValid())
                return QDateTime(day, clock, Qt::UTC);
        }
    }
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
    if (!date.isValid())
        return QDateTime();
    return QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC);
}

} // namespace rilo::store
