#pragma once

#include <QStringList>

// The question bank's tables. The user-data tables are created with the same
// statements in the bank and in backup files.
namespace BankSchema {

QStringList CatalogueTables();  // AppInfo, Source, ... question tables, TestInfo
QStringList UserTables();       // History, ReplyLog, UserNote, ReportError, UserSetting
// The eight tables of a backup file, in their order: History, ReplyLog,
// UserNote, AllTest, Chapter, UserSetting, Style, ReportError. AllTest,
// Chapter and Style hold only their user columns; the others are the user
// tables above.
QStringList BackupTables();
QStringList Indexes();  // on AllTest, the group item tables and the reply log
// The name of the index a statement of Indexes() creates.
QString IndexName(const QString &statement);
// Everything, in order: catalogue, user tables, indexes.
QStringList AllStatements();
// The full-text side index of the keyword search (TSearchIndex). Not part of
// AllStatements: it is derived from the question tables, and only a writer
// that fills it for every question may create it, since the search trusts
// an index that is there.
QStringList SearchIndex();

}  // namespace BankSchema
