#pragma once

#include <QList>
#include <QString>

// One row of the result table: the replies of one style, or the total row.
struct TTestResultRec
{
    int StyleID = 0;    // 0 in the total row
    QString StyleName;  // "合计" in the total row
    int TestCount = 0;
    int TestCount_Right = 0;  // replies with a positive score
    double AllScore = 0;
    double UserScore = 0;
};
// The style rows in the text order of their ids, then the total row.
using TTestResultArr = QList<TTestResultRec>;
