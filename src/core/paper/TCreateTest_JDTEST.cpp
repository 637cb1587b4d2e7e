/*
 * Generates short-answer questions. It supplies the query joining AllTest to JDTEST and any
 * explanation, and reads each row's key, title and answer. TCreateTest_Single then renders each
 * row as a text-area reply, shows the answer on its own line, and stores a fixed hidden answer in
 * place of the real one.
 */
#include "TCreateTest_JDTEST.h"

#include "core/paper/PageFormat.h"
#include "core/paper/PageTemplates.h"

QString TCreateTest_JDTEST::GetReplyHTML(const QString &replyName) const
{
    // FillTemplate puts replyName in place of the [ReplyItemName] placeholder, so the text area is
    // named after the unit's reply id.
    return FillTemplate(PageTemplates::TextAreaReplyTemplate, {{u"[ReplyItemName]", replyName}});
}

QString TCreateTest_JDTEST::GetTestSQL() const
{
    // The INNER JOIN keeps only AllTest rows tagged JDTEST that have a JDTEST row. The LEFT JOIN
    // keeps questions that have no Explain row.
    return QStringLiteral(
        "SELECT A.[AllTestID],A.EplID AS [AllTest_EplID],A.ImgID AS [AllTest_ImgID],B.[JDTESTID],B.[Maintitle],"
        "B.[Answer],C.[Explain] FROM [AllTest] A INNER JOIN  [JDTEST] B ON A.[TableID]=B.[JDTESTID] "
        "AND A.[TABLENAME]='JDTEST' LEFT JOIN [Explain] C ON A.[EplID]=C.[EplID]");
}

QString TCreateTest_JDTEST::GetProgressText() const
{
    return QStringLiteral("正在生成简答题...");
}

void TCreateTest_JDTEST::ReadTestRec(const TTestRecReader &reader, TJDTestRec &row)
{
    // Upper-case names still find mixed-case columns such as Maintitle, because the reader's keys
    // are upper-cased.
    row.JDTESTID = reader.Integer(QStringLiteral("JDTESTID"));
    row.Maintitle = reader.Text(QStringLiteral("MAINTITLE"));
    row.Answer = reader.Text(QStringLiteral("ANSWER"));
}

QString TCreateTest_JDTEST::GetReplyInputsHTML(const TJDTestRec &, const QString &replyName) const
{
    return GetReplyHTML(replyName);
}

QString TCreateTest_JDTEST::GetAnswerDisplay(const TJDTestRec &row) const
{
    // The reference answer starts on a line of its own below "正确答案:".
    return QStringLiteral("\r\n") + row.Answer;
}

QString TCreateTest_JDTEST::GetHiddenAnswer(const TJDTestRec &) const
{
    // Only this very text scores: short answers are not graded by comparison.
    return QStringLiteral("详见参考答案");
}
