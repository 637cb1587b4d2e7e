/*
 * Supplies the multiple-choice specifics that TCreateTest_Choice needs: the query with up to six
 * option columns A to F and ItemNum, check-box inputs, the XTEST table name, the part label, and
 * the XTESTID key. Reading reuses the choice base and then adds that key.
 */
#include "TCreateTest_XTEST.h"

QString TCreateTest_XTEST::GetTestSQL() const
{
    // The two blanks after INNER JOIN are the statement as it always was.
    return QStringLiteral(
        "SELECT A.[AllTestID],A.EplID AS [AllTest_EplID],A.ImgID AS [AllTest_ImgID],B.[XTESTID],B.[Maintitle],"
        "B.[A],B.[B],B.[C],B.[D],B.[E],B.[F],B.[Answer],B.[ItemNum],C.[Explain] FROM [AllTest] A INNER JOIN  [XTEST] B "
        "ON A.[TableID]=B.[XTESTID] AND A.[TABLENAME]='XTEST' LEFT JOIN [Explain] C ON A.[EplID]=C.[EplID]");
}

QString TCreateTest_XTEST::GetProgressText() const
{
    return QStringLiteral("正在生成多选题...");
}

THTML_ItemType TCreateTest_XTEST::GetItemType() const
{
    return THTML_ItemType::siCheckbox;
}

QString TCreateTest_XTEST::GetMcTableName() const
{
    return QStringLiteral("XTEST");
}

QString TCreateTest_XTEST::GetMcStyleName() const
{
    return QStringLiteral("多选题");
}

int TCreateTest_XTEST::GetTableID(const TXTestRec &row) const
{
    return row.XTESTID;
}

void TCreateTest_XTEST::ReadTestRec(const TTestRecReader &reader, TXTestRec &row)
{
    // The base reads the shared choice fields first; only the XTEST key is added here.
    TCreateTest_Choice::ReadTestRec(reader, row);
    row.XTESTID = reader.Integer(QStringLiteral("XTESTID"));
}
