#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "BankRecords.h"

class BankImportBuilder;
class ImportProblems;

// The spreadsheet table: one row per question or per item of a group, under
// Chinese column headers (科目, 章节, 题型, 题干, 选项A … 选项O, 答案, 解析, 来源,
// 题目ID, 共用题干组号, 共用选项组号, 共用题干, 组解析). The rows of a group share
// a group number; the group's own texts stand on its first row.
namespace BankCsvFormat {

QStringList Headers();  // every column, in the order the export writes them
void Read(const QString &fileName, const QByteArray &bytes, BankImportBuilder &builder, ImportProblems &problems);
// UTF-8 with a byte-order mark (spreadsheets then read it as UTF-8), CRLF.
QByteArray Write(const BankContent &content, QStringList &warnings);

}  // namespace BankCsvFormat
