/*
 * Reads the row counts of six catalogue tables in a single statement, whose one row carries each
 * count under its own alias, and copies them into a TCatalogueCountsRec.
 */
#include "TCatalogueCounts.h"

#include "db/TResultSet.h"

TCatalogueCountsRec TCatalogueCounts::Read()
{
    const auto rs = OpenDataSet(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM [Source]) AS Sources,(SELECT COUNT(*) FROM [Subject]) AS Subjects,"
        "(SELECT COUNT(*) FROM [Chapter]) AS Chapters,(SELECT COUNT(*) FROM [Style]) AS Styles,"
        "(SELECT COUNT(*) FROM [AllTest]) AS Questions,(SELECT COUNT(*) FROM [TestInfo]) AS Materials"));
    TCatalogueCountsRec counts;
    // A SELECT of scalar subqueries with no FROM yields exactly one row, so the fields are read
    // without stepping; they are taken by alias, not by position.
    counts.Sources = rs->FieldByName(QStringLiteral("Sources")).AsInteger();
    counts.Subjects = rs->FieldByName(QStringLiteral("Subjects")).AsInteger();
    counts.Chapters = rs->FieldByName(QStringLiteral("Chapters")).AsInteger();
    counts.Styles = rs->FieldByName(QStringLiteral("Styles")).AsInteger();
    counts.Questions = rs->FieldByName(QStringLiteral("Questions")).AsInteger();
    counts.Materials = rs->FieldByName(QStringLiteral("Materials")).AsInteger();
    return counts;
}
