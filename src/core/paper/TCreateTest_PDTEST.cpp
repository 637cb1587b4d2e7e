/*
 * Generates true/false questions. Its query adds the two option captions A and B to the common
 * AllTest and explanation columns. Each row becomes two reply items, A then B, rendered as radio
 * buttons that share the unit's reply name. Answer display and hidden answer are left to the
 * TCreateTest_Single defaults, which both use the stored answer.
 */
#include "TCreateTest_PDTEST.h"

TReplyItemArr TCreateTest_PDTEST::GetReplyItems(const TPDTestRec &row) const
{
    TReplyItemArr items;
    // Items are added in fixed order, A first and B second, which is the order the radio buttons
    // appear on the page.
    AddReplyItem(QStringLiteral("A"), row.A, items);
    AddReplyItem(QStringLiteral("B"), row.B, items);
    return items;
}

QString TCreateTest_PDTEST::GetTestSQL() const
{
    return QStringLiteral(
        "SELECT A.[AllTestID],A.EplID AS [AllTest_EplID],A.ImgID AS [AllTest_ImgID],B.[PDTESTID],B.[Maintitle],"
        "B.[A],B.[B],B.[Answer],C.[Explain] FROM [AllTest] A INNER JOIN  [PDTEST] B ON A.[TableID]=B.[PDTESTID] "
        "AND A.[TABLENAME]='PDTEST' LEFT JOIN [Explain] C ON A.[EplID]=C.[EplID]");
}

QString TCreateTest_PDTEST::GetProgressText() const
{
    return QStringLiteral("正在生成判断题...");
}

void TCreateTest_PDTEST::ReadTestRec(const TTestRecReader &reader, TPDTestRec &row)
{
    row.PDTESTID = reader.Integer(QStringLiteral("PDTESTID"));
    row.Maintitle = reader.Text(QStringLiteral("MAINTITLE"));
    // ShortText keeps at most the first 255 characters of the trimmed caption.
    row.A = reader.ShortText(QStringLiteral("A"));
    row.B = reader.ShortText(QStringLiteral("B"));
    row.Answer = reader.ShortText(QStringLiteral("ANSWER"));
}

QString TCreateTest_PDTEST::GetReplyInputsHTML(const TPDTestRec &row, const QString &replyName) const
{
    return GetRadioItemsHTML(GetReplyItems(row), replyName);
}
