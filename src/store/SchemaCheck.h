#pragma once

#include <QList>
#include <QString>

namespace rilo::store {

class Database;

// A column this program reads, with the type it declares for it: "INTEGER" or "TEXT".
struct ColumnShape {
    const char* name;
    const char* type;
};

// A table this program reads. key names the column that must be the table's INTEGER PRIMARY KEY
// (the row's own number), or is null.
struct TableShape {
    const char* name;
    QList<ColumnShape> columns;
    bool required = true;
    const char* key = nullptr;
};

// The largest row a file from outside may hold, all its values together.
inline constexpr qint64 kLargestRow = 128 * 1024 * 1024;

// Checks a database file that may come from anyone before anything is read from it: it holds
// only plain tables and their indexes (no views, triggers or virtual tables); every required
// table is there, and every table of tables that is there has each of its columns with the
// declared type and none computed; integer columns hold only whole numbers and text columns
// only text (NULL allowed in both); and no row is larger than kLargestRow. Throws
// DatabaseError(path, reason) when it is not so; the file is only read.
void checkSchema(Database& db, const QList<TableShape>& tables, const QString& reason);

} // namespace rilo::store
