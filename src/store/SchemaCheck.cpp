#include "SchemaCheck.h"

#include "Database.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace rilo::store {
namespace {

QString quoted(const char* name) {
    return u'"' + QString::fromUtf8(name) + u'"';
}

struct DeclaredColumn {
    QString type;
    bool key = false;
    bool computed = false;
};

// The table's columns as the file declares them, by name.
QHash<QString, DeclaredColumn> declaredColumns(Database& db, const char* table) {
    Statement s = db.prepare(QStringLiteral("SELECT \"name\", \"type\", \"pk\", \"hidden\" FROM "
                                            "pragma_table_xinfo(?)"));
    s.bind(1, QString::fromUtf8(table));
    QHash<QString, DeclaredColumn> columns;
    while (s.next())
        columns.insert(s.columnText(0),
                       DeclaredColumn{s.columnText(1), s.columnInt(2) == 1, s.columnInt(3) != 0});
    return columns;
}

// True when the table's primary key is its row number: a WITHOUT ROWID table keeps its key in
// an index of its own.
bool keyIsRowNumber(Database& db, const char* table) {
    Statement s = db.prepare(
        QStringLiteral("SELECT count(*) FROM pragma_index_list(?) WHERE \"origin\" = 'pk'"));
    s.bind(1, QString::fromUtf8(table));
    return s.next() && s.columnInt(0) == 0;
}

bool shapeFits(Database& db, const TableShape& table) {
    const QHash<QString, DeclaredColumn> declared = declaredColumns(db, table.name);
    for (const DeclaredColumn& column : declared) {
        if (column.computed)
            return false;
    }
    for (const ColumnShape& column : table.columns) {
        const auto found = declared.constFind(QString::fromUtf8(column.name));
        if (found == declared.constEnd() ||
            found->type.compare(QLatin1String(column.type), Qt::CaseInsensitive) != 0)
            return false;
    }
    if (table.key) {
        const auto key = declared.constFind(QString::fromUtf8(table.key));
        if (key == declared.constEnd() || !key->key || !keyIsRowNumber(db, table.name))
            return false;
    }
    return true;
}

// True when every value is of its column's type. typeof() reads only the row's header, not
// the values themselves.
bool valuesFit(Database& db, const TableShape& table) {
    QStringList tests;
    for (const ColumnShape& column : table.columns) {
        const bool integer = QLatin1String(column.type) == QLatin1String("INTEGER");
        tests.append(QStringLiteral("typeof(%1) NOT IN ('%2', 'null')")
                         .arg(quoted(column.name),
                              integer ? QStringLiteral("integer") : QStringLiteral("text")));
    }
    Statement s = db.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                                 .arg(quoted(table.name), tests.join(QStringLiteral(" OR "))));
    return !s.next();
}

bool rowsFit(Database& db, const TableShape& table) {
    QStringList sizes;
    for (const ColumnShape& column : table.columns)
        sizes.append(
            QStringLiteral("ifnull(length(CAST(%1 AS BLOB)), 0)").arg(quoted(column.name)));
    Statement s = db.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 > ? LIMIT 1")
                                 .arg(quoted(table.name), sizes.join(QStringLiteral(" + "))));
    s.bind(1, kLargestRow);
    return !s.next();
}

} // namespace

void checkSchema(Database& db, const QList<TableShape>& tables, const QString& reason) {
    const auto refuse = [&] { throw DatabaseError(db.path(), reason); };
    {
        Statement objects = db.prepare(
            "SELECT count(*) FROM sqlite_master WHERE \"type\" NOT IN ('table', 'index')");
        Statement tableKinds = db.prepare("SELECT count(*) FROM pragma_table_list WHERE "
                                          "\"schema\" = 'main' AND \"type\" <> 'table'");
        if (!objects.next() || objects.columnInt(0) != 0 || !tableKinds.next() ||
            tableKinds.columnInt(0) != 0)
            refuse();
    }
    // No value is larger than the file: only a file larger than a row may can hold one.
    const bool mayHoldLargeRows = QFileInfo(db.path()).size() > kLargestRow;
    for (const TableShape& table : tables) {
        Statement s = db.prepare(
            "SELECT count(*) FROM sqlite_master WHERE \"type\" = 'table' AND \"name\" = ?");
        s.bind(1, QString::fromUtf8(table.name));
        if (!s.next() || s.columnInt(0) == 0) {
            if (table.required)
                refuse();
            continue;
        }
        if (!shapeFits(db, table) || !valuesFit(db, table) ||
            (mayHoldLargeRows && !rowsFit(db, table)))
            refuse();
    }
}

} // namespace rilo::store
