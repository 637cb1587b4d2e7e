#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "BankRecords.h"

class BankImportBuilder;
class ImportProblems;

// Aiken: a question on one or more lines, its options "A. text" or "A) text"
// in letter order, then "ANSWER: B". Answers of several letters ("ANSWER: AC")
// make a multiple-choice question. The format has no categories: questions go
// to the subject 导入 and a chapter named after the file.
namespace AikenFormat {

void Read(const QString &fileName, const QByteArray &bytes, BankImportBuilder &builder, ImportProblems &problems);
// Choice questions only (several answer letters as above); the others are
// left out with a warning. A question text of several lines is written on one
// line, its lines joined by spaces, with a warning naming the question.
QByteArray Write(const BankContent &content, QStringList &warnings);

}  // namespace AikenFormat
