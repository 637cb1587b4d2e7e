/*
 * Checks the values in a backup before it is restored. For each listed table, one query finds a
 * row that breaks a column rule, and the table's key and the rule's column name that row. Rules
 * are SQL conditions with %1 standing for the column. Tables are checked in list order and the
 * first problem ends the check. The reference rules look up History and AllTest in the backup
 * itself, since main is the backup connection's database.
 */
#include "TBackupValueCheck.h"

#include <QList>
#include <QStringList>

#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteStatement.h"
#include "core/util/TextUtils.h"

namespace {

const QString kBadValue = QStringLiteral("数据备份文件%s中数据表%s编号为%s的记录的%s不是有效的值，不能还原。");

// Conditions a sound value meets; %1 is the column. The dates must be exactly
// what the program writes, since SQL compares them as text.
const QString kInteger = QStringLiteral("typeof(%1)='integer'");
const QString kNumber = QStringLiteral("typeof(%1) IN ('integer','real')");
const QString kBoolean = QStringLiteral("%1 IN ('TRUE','FALSE')");
// strftime rewrites the value in the program's format, so text with a one-digit month or extra
// time fails to equal itself. IS rather than = makes the NULL that strftime returns for unreadable
// text count as unequal instead of unknown, which would let the row pass.
const QString kDate = QStringLiteral("typeof(%1)='text' AND strftime('%Y-%m-%d',%1) IS %1");
const QString kDateTime = QStringLiteral("typeof(%1)='text' AND strftime('%Y-%m-%d %H:%M:%S',%1) IS %1");
// A reply's attempt must exist among the backup's own attempts.
const QString kAttempt = QStringLiteral("%1 IN (SELECT [HistoryID] FROM main.[History])");
// Likewise a reply's question must exist in the backup's AllTest.
const QString kQuestion = QStringLiteral("%1 IN (SELECT [AllTestid] FROM main.[AllTest])");

struct Rule
{
    QString column;
    QString condition;
};

struct TableRules
{
    QString table;
    QString key;
    QList<Rule> rules;
};

// The keys are INTEGER PRIMARY KEY and need no check.
const QList<TableRules> kTables = {
    {QStringLiteral("History"),
     QStringLiteral("HistoryID"),
     {{QStringLiteral("TestNum"), kInteger},
      {QStringLiteral("RightTestNum"), kInteger},
      {QStringLiteral("ReplyStartTime"), kDateTime},
      {QStringLiteral("ReplyEndTime"), kDateTime},
      {QStringLiteral("OldHistoryID"), kInteger},
      {QStringLiteral("Cptid"), kInteger},
      {QStringLiteral("TestKind"), kInteger},
      {QStringLiteral("Score"), kNumber},
      {QStringLiteral("UserScore"), kNumber},
      {QStringLiteral("ReplyDate"), kDate}}},
    {QStringLiteral("ReplyLog"),
     QStringLiteral("ReplyLogID"),
     {{QStringLiteral("HistoryID"), kAttempt},
      {QStringLiteral("AllTestID"), kQuestion},
      {QStringLiteral("ChildTableID"), kInteger},
      {QStringLiteral("Score"), kNumber},
      {QStringLiteral("UserScore"), kNumber},
      {QStringLiteral("IsRight"), kBoolean}}},
    {QStringLiteral("AllTest"),
     QStringLiteral("AllTestid"),
     {{QStringLiteral("TestedNum"), kInteger},
      {QStringLiteral("IsFav"), kBoolean},
      {QStringLiteral("Star"), kInteger},
      {QStringLiteral("UserNoteID"), kInteger},
      {QStringLiteral("IsRight"), kBoolean}}},
    {QStringLiteral("Chapter"), QStringLiteral("CptID"), {{QStringLiteral("TestedNum"), kInteger}}},
    {QStringLiteral("Style"), QStringLiteral("StyleID"), {{QStringLiteral("Score"), kNumber}}},
    {QStringLiteral("ReportError"),
     QStringLiteral("ReportErrorID"),
     {{QStringLiteral("AllTestID"), kInteger},
      {QStringLiteral("IsReport"), kBoolean},
      {QStringLiteral("IsExport"), kBoolean}}},
};

// One pass over the table: the key of the first row with a bad value and the
// first bad column of that row. Names come from the list above, never from
// the file.
QString FirstBadValue(TSQLiteDatabase &db, const TableRules &table, const QString &fileName)
{
    QStringList cases;
    for (const Rule &rule : table.rules) {
        const QString column = u'[' + rule.column + u']';
        // Copies the rule and puts the bracketed column at each %1; the date rules hold two.
        const QString condition = QString(rule.condition).replace(QStringLiteral("%1"), column);
        // CASE takes the first WHEN that fires, so a row's first failing column in rule order is
        // the one named.
        cases << QStringLiteral("WHEN NOT (%1) THEN '%2'").arg(condition, rule.column);
    }
    // The inner query labels each row with its first bad column or NULL; the outer one keeps
    // labelled rows, and LIMIT 1 stops at the first that SQLite returns. Example: a History row
    // with key 42 and Score 'abc' yields 42 and 'Score'.
    TSQLiteStatement query(db.Handle(), QStringLiteral("SELECT [%1],[Bad] FROM (SELECT [%1],CASE %2 END AS [Bad] "
                                                       "FROM main.[%3]) WHERE [Bad] IS NOT NULL LIMIT 1")
                                            .arg(table.key, cases.join(u' '), table.table));
    // No labelled row: every value of this table meets its rules.
    if (!query.Step())
        return QString();
    // The key is read as text to fill the message.
    return FormatText(kBadValue, {fileName, table.table, query.ColumnText(0), query.ColumnText(1)});
}

}  // namespace

QString TBackupValueCheck::Problem(TSQLiteDatabase &backup, const QString &fileName)
{
    // In list order History comes first, so its problems are reported before those of the tables
    // that refer to it.
    for (const TableRules &table : kTables) {
        const QString problem = FirstBadValue(backup, table, fileName);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}
