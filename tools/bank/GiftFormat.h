#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "BankRecords.h"

class BankImportBuilder;
class ImportProblems;

// GIFT: questions separated by blank lines, "//" comment lines, an optional
// "::title::", the question text with one answer block in braces: {=right
// ~wrong} single choice, {~%50%a ~%50%b ~%-100%c} several right answers,
// {T}/{F} true/false, {=a =b} short answer (a fill-in question), {####answer}
// an essay (a short-answer question whose reference answer is the general
// feedback). "####text" at the end of a block is the explanation. "$CATEGORY:
// 科目/章节" sets the subject and chapter of the questions after it. \~ \= \#
// \{ \} \: \\ \% \[ stand for the character itself, \n for a line break. A title
// "题目ID 123" gives the question its id. Texts are HTML unless marked
// [plain] or [markdown]: the import keeps line breaks (<br>, <p>) and
// characters (entities) and leaves other tags out with a warning.
namespace GiftFormat {

void Read(const QString &fileName, const QByteArray &bytes, BankImportBuilder &builder, ImportProblems &problems);
// Groups and what GIFT cannot hold are left out with a warning.
QByteArray Write(const BankContent &content, QStringList &warnings);

// The text with the special characters escaped, and written as HTML.
QString Escape(const QString &text);

}  // namespace GiftFormat
