/*
 * Supplies the single-choice hooks that TCreateTest_Choice needs: a query joining AllTest to ATest
 * with options A to F and the explanation, the progress text, radio buttons, the exam labels and
 * the row's table id.
 */
#include "TCreateTest_ATEST.h"

QString TCreateTest_ATEST::GetTestSQL() const
{
    // Only options A to F are selected, matching the six fields ChoiceOptionFields reads.
    return QStringLiteral(
        "SELECT A.[AllTestID],A.EplID AS [AllTest_EplID],A.ImgID AS [AllTest_ImgID],B.[ATestID],B.[Maintitle],"
        "B.[A],B.[B],B.[C],B.[D],B.[E],B.[F],B.[Answer],B.[ItemNum],C.[Explain] FROM [AllTest] A INNER JOIN [ATest] B "
        "ON A.[TableID]=B.[ATestID] AND A.[TABLENAME]='ATEST' LEFT JOIN [Explain] C ON A.[EplID]=C.[EplID]");
}

QString TCreateTest_ATEST::GetProgressText() const
{
    return QStringLiteral("正在生成单选题...");
}

THTML_ItemType TCreateTest_ATEST::GetItemType() const
{
    return THTML_ItemType::siRadio;
}

QString TCreateTest_ATEST::GetMcTableName() const
{
    return QStringLiteral("ATEST");
}

QString TCreateTest_ATEST::GetMcStyleName() const
{
    return QStringLiteral("单选题");
}

int TCreateTest_ATEST::GetTableID(const TATestRec &row) const
{
    return row.ATestID;
}

void TCreateTest_ATEST::ReadTestRec(const TTestRecReader &reader, TATestRec &row)
{
    // The shared reader fills the title, options, answer and option count first; only the ATest
    // key is read here.
    TCreateTest_Choice::ReadTestRec(reader, row);
    row.ATestID = reader.Integer(QStringLiteral("ATESTID"));
}
