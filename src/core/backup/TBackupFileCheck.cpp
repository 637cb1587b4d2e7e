/*
 * Checks a backup file's tables against a reference built in memory from the statements that
 * create a backup. Each expected table is taken in creation order and looked up in the file. A
 * missing table, a view or a virtual table is refused, and so is any table whose table_info
 * columns differ from the reference. The first mismatch returns its message, and an empty text
 * means every table matched.
 */
#include "TBackupFileCheck.h"

#include <QList>

#include "core/db/BankSchema.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteStatement.h"
#include "core/util/TextUtils.h"

namespace {

const QString kMissingTable = QStringLiteral("数据备份文件%s中缺少数据表%s，不能还原。");
const QString kNotOrdinaryTable = QStringLiteral("数据备份文件%s中的%s不是普通数据表，不能还原。");
const QString kChangedColumns = QStringLiteral("数据备份文件%s中数据表%s的字段与数据备份的格式不符，不能还原。");

struct Column
{
    QString name;
    QString type;
    bool notNull = false;
    int keyPosition = 0;

    bool operator==(const Column &other) const
    {
        // Names and types compare without case, as SQLite treats them. keyPosition is the column's
        // place in the primary key, 0 outside it.
        return name.compare(other.name, Qt::CaseInsensitive) == 0 && type.compare(other.type, Qt::CaseInsensitive) == 0
               && notNull == other.notNull && keyPosition == other.keyPosition;
    }
};

struct Table
{
    QString name;
    QList<Column> columns;
};

// The table name comes from the program's own list, never from the file.
QList<Column> ColumnsOf(TSQLiteDatabase &db, const QString &table)
{
    TSQLiteStatement info(db.Handle(), QStringLiteral("PRAGMA main.table_info([%1])").arg(table));
    QList<Column> columns;
    while (info.Step())
        columns.append({info.ColumnText(1), info.ColumnText(2), info.ColumnInt(3) != 0, int(info.ColumnInt(5))});
    return columns;
}

// What a backup holds, read from the statements that create one, so the
// check and the backup cannot disagree.
QList<Table> ExpectedTables()
{
    // A fresh in-memory database, dropped when this function returns.
    TSQLiteDatabase reference(QStringLiteral(":memory:"));
    for (const QString &statement : BankSchema::BackupTables())
        reference.RunStatement(statement);
    QList<Table> tables;
    TSQLiteStatement names(reference.Handle(),
                           QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid"));
    while (names.Step())
        tables.append({names.ColumnText(0), {}});
    for (Table &table : tables)
        table.columns = ColumnsOf(reference, table.name);
    return tables;
}

// "table", "view", ...; empty when the file has nothing of that name.
// Virtual tables are listed as tables but are not ordinary ones.
QString KindOf(TSQLiteDatabase &db, const QString &table)
{
    // NOCASE because SQLite table names ignore case, so a table named with other case in the file
    // still matches.
    TSQLiteStatement entry(db.Handle(), QStringLiteral("SELECT type,sql FROM main.sqlite_master "
                                                       "WHERE name=? COLLATE NOCASE AND type IN ('table','view')"));
    entry.Bind(0, table);
    if (!entry.Step())
        return QString();
    const QString kind = entry.ColumnText(0);
    // sqlite_master lists a virtual table with type 'table'; only its CREATE text tells the two
    // apart.
    if (entry.ColumnText(1).trimmed().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
        return QStringLiteral("virtual table");
    return kind;
}

}  // namespace

QString TBackupFileCheck::Problem(TSQLiteDatabase &backup, const QString &fileName)
{
    for (const Table &expected : ExpectedTables()) {
        const QString kind = KindOf(backup, expected.name);
        if (kind.isEmpty())
            return FormatText(kMissingTable, {fileName, expected.name});
        if (kind != QLatin1String("table"))
            return FormatText(kNotOrdinaryTable, {fileName, expected.name});
        // The lists compare in order and length, so an extra, missing or moved column fails.
        if (ColumnsOf(backup, expected.name) != expected.columns)
            return FormatText(kChangedColumns, {fileName, expected.name});
    }
    return QString();
}
