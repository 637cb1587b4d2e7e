#pragma once

#include <QList>
#include <QString>

#include "core/catalog/CatalogRecords.h"

// A style and the questions of it on a listed page, in row order.
struct TStyleID_AllTestIDsRec
{
    int StyleID = 0;
    QList<int> AllTestIDs;
};
using TStyleID_AllTestIDsArr = QList<TStyleID_AllTestIDsRec>;

// One page of search hits as a paper.
class TCreateTest_FindTest
{
public:
    static QString CreateTestPage(const TFavTestArr &rows, const QString &caption);
    // The questions as such a paper, in the given order within their styles;
    // their styles are read in one query.
    static QString CreateTestPageOfIDs(const QList<int> &allTestIDs, const QString &caption);

    // Groups the rows by style; the groups come in text order of the style
    // ids ("12" before "3"), the ids of a group in row order.
    static TStyleID_AllTestIDsArr GetStyleIDAllTestIDs(const TFavTestArr &rows);
};
