#pragma once

#include <QString>

class TSQLiteDatabase;

// How many restores a bank has taken, kept in the bank itself. A restore may
// bring back a reply log with the same number of attempts and the same
// largest ids as the one it replaces; this number tells the memory states
// that the log changed all the same.
namespace ReplyLogGeneration {

// Counts one more restore in the database attached as schema; part of the
// restore's transaction.
void Advance(TSQLiteDatabase &db, const QString &schema);

// The count of the connection's main database; 0 before its first restore.
qint64 Current(TSQLiteDatabase &db);

}  // namespace ReplyLogGeneration
