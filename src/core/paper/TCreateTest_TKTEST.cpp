/*
 * Generates fill-in questions. It reads each row's key, title and answer and renders one text
 * input per question. The answer display keeps the base default, the full answer. The hidden
 * answer compared against the reply is the answer itself, unless it holds HTML characters.
 */
#include "TCreateTest_TKTEST.h"

#include "core/paper/PageFormat.h"
#include "core/paper/PageTemplates.h"

QString TCreateTest_TKTEST::GetReplyHTML(const QString &replyName) const
{
    // The [ReplyItemName] placeholder becomes replyName, tying the input to the unit's reply id.
    return FillTemplate(PageTemplates::TextReplyTemplate, {{u"[ReplyItemName]", replyName}});
}

QString TCreateTest_TKTEST::GetTestSQL() const
{
    return QStringLiteral(
        "SELECT A.[AllTestID],A.EplID AS [AllTest_EplID],A.ImgID AS [AllTest_ImgID],B.[TKTESTID],B.[Maintitle],"
        "B.[Answer],C.[Explain] FROM [AllTest] A INNER JOIN  [TKTEST] B ON A.[TableID]=B.[TKTESTID] "
        "AND A.[TABLENAME]='TKTEST' LEFT JOIN [Explain] C ON A.[EplID]=C.[EplID]");
}

QString TCreateTest_TKTEST::GetProgressText() const
{
    return QStringLiteral("正在生成填空题...");
}

void TCreateTest_TKTEST::ReadTestRec(const TTestRecReader &reader, TTKTestRec &row)
{
    row.TKTESTID = reader.Integer(QStringLiteral("TKTESTID"));
    row.Maintitle = reader.Text(QStringLiteral("MAINTITLE"));
    row.Answer = reader.Text(QStringLiteral("ANSWER"));
}

QString TCreateTest_TKTEST::GetReplyInputsHTML(const TTKTestRec &, const QString &replyName) const
{
    return GetReplyHTML(replyName);
}

QString TCreateTest_TKTEST::GetHiddenAnswer(const TTKTestRec &row) const
{
    // An answer that could break out of the attribute is never written into it.
    return HasHTMLChars(row.Answer) ? QStringLiteral("详见参考答案") : row.Answer;
}
