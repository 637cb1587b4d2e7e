#pragma once

#include <QStringList>

// The question bank's tables. The user-data tables are created with the same
// statements in the bank and in backup files.
namespace BankSchema {

QStringList CatalogueTables();     // AppInfo, Source, ... question tables, TestInfo
QStringList UserTables();          // History, ReplyLog, UserNote, ReportError, UserSetting
QStringList Indexes();             // on AllTest and the group item tables
// Everything, in order: catalogue, user tables, indexes.
QStringList AllStatements();

} // namespace BankSchema
