/*
 * Keeps a one-row counter table per database. Advance raises the number in the attached schema
 * during a restore. Current reads it from main and treats a missing table as 0.
 */
#include "TReplyLogGeneration.h"

#include "core/db/TSQLiteDatabase.h"

// The schema is the program's own name, never outside input.
void ReplyLogGeneration::Advance(TSQLiteDatabase &db, const QString &schema)
{
    const QString table = schema + QStringLiteral(".[ReplyLogGeneration]");
    db.RunStatement(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ([Generation] INTEGER NOT NULL PRIMARY KEY)").arg(table));
    // Inserts MAX+1, which is 1 in an empty table, then deletes every lower row, so exactly one
    // row remains for Current to read.
    db.RunStatement(QStringLiteral("INSERT INTO %1 SELECT IFNULL(MAX([Generation]),0)+1 FROM %1").arg(table));
    db.RunStatement(QStringLiteral("DELETE FROM %1 WHERE [Generation]<(SELECT MAX([Generation]) FROM %1)").arg(table));
}

qint64 ReplyLogGeneration::Current(TSQLiteDatabase &db)
{
    // Checking for the table first lets a bank that was never restored read 0 instead of failing
    // on the select.
    const QList<qint64> exists = db.SelectIntegers(
        QStringLiteral("SELECT COUNT(*) FROM main.sqlite_master WHERE [type]='table' AND [name]='ReplyLogGeneration'"));
    if (exists.value(0) == 0)
        return 0;
    return db.SelectIntegers(QStringLiteral("SELECT IFNULL(MAX([Generation]),0) FROM main.[ReplyLogGeneration]"))
        .value(0);
}
