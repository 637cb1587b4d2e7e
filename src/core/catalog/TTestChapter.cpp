/*
 * Reads the catalogue levels above the questions (sources, the subjects under a source, and
 * chapters) and raises a chapter's practice count. Each method runs one statement on the inherited
 * connection with its ids bound as parameters, so the methods keep no state between calls and need
 * no order. Each ordering clause ends on the row's id, so rows with equal sort keys still come
 * back in a fixed order.
 */
#include "TTestChapter.h"

#include "core/catalog/CatalogRows.h"
#include "core/db/TResultSet.h"
#include "core/util/Messages.h"
#include "core/util/TextUtils.h"

TTestSourceArr TTestChapter::GetSourcesWithChapters()
{
    // The inner join with Chapter drops sources that have no chapter, and DISTINCT folds the one
    // row per chapter back into one row per source.
    const auto rs = OpenDataSet(
        QStringLiteral("SELECT DISTINCT A.[SrcID],A.[Source] FROM [Source] A INNER JOIN [Chapter] B ON A.SrcID=B.SrcID "
                       "ORDER BY A.[Sortid] ASC, A.[SrcID] ASC"));
    return CatalogRows::ReadSources(*rs);
}

TTestSubjectArr TTestChapter::GetSubjectsOfSource(int srcID)
{
    const auto rs =
        OpenDataSet(QStringLiteral("SELECT DISTINCT A.[SbjID],A.[Subject] FROM [Subject] A INNER JOIN [Chapter] B ON "
                                   "A.[SbjID]=B.[SbjID] WHERE B.[SrcID]=? ORDER BY A.[Sortid] ASC, A.[SbjID] ASC"),
                    {srcID});
    return CatalogRows::ReadSubjects(*rs);
}

TTestChapterArr TTestChapter::GetChapters(int srcID, int sbjID)
{
    const auto rs =
        OpenDataSet(QStringLiteral("SELECT [CptID],[Chapter],[TestedNum] FROM [Chapter] WHERE [SrcID]=? AND [SbjID]=? "
                                   "ORDER BY [Sortid] ASC, [CptID] ASC"),
                    {srcID, sbjID});
    TTestChapterArr chapters;
    chapters.reserve(rs->RecordCount());
    for (; !rs->Eof(); rs->Next())
        chapters.append({int(rs->Field(0).AsInteger()), rs->Field(1).AsString(), int(rs->Field(2).AsInteger())});
    return chapters;
}

TChapterOfSubjectArr TTestChapter::GetChaptersInOrder(int sbjID)
{
    // ?1<1 turns the subject filter off, so 0 or the default -1 lists every chapter. The LEFT JOIN
    // keeps a chapter whose subject row is missing, with an empty subject name; its NULL Sortid
    // sorts ahead of the others, as SQLite puts NULLs first in ascending order.
    const auto rs =
        OpenDataSet(QStringLiteral("SELECT C.[CptID],C.[SbjID],IFNULL(S.[Subject],''),C.[Chapter] FROM [Chapter] C "
                                   "LEFT JOIN [Subject] S ON S.[SbjID]=C.[SbjID] WHERE ?1<1 OR C.[SbjID]=?1 "
                                   "ORDER BY S.[Sortid] ASC,C.[SbjID] ASC,C.[SrcID] ASC,C.[Sortid] ASC,C.[CptID] ASC"),
                    {sbjID});
    TChapterOfSubjectArr chapters;
    chapters.reserve(rs->RecordCount());
    for (; !rs->Eof(); rs->Next())
        chapters.append({int(rs->Field(0).AsInteger()), int(rs->Field(1).AsInteger()),
                         rs->Field(2).AsString().trimmed(), rs->Field(3).AsString().trimmed()});
    return chapters;
}

QString TTestChapter::GetChapterName(int cptID)
{
    const auto rs = OpenDataSet(QStringLiteral("SELECT [Chapter] FROM [Chapter] WHERE [CptID]=?"), {cptID});
    return rs->RecordCount() == 0 ? QString() : rs->Field(0).AsString().trimmed();
}

void TTestChapter::GetChapterPlace(int cptID, int &srcID, int &sbjID)
{
    const auto rs = OpenDataSet(QStringLiteral("SELECT [SrcID],[SbjID] FROM [Chapter] WHERE [CptID]=?"), {cptID});
    if (rs->RecordCount() == 0)
        MsgAbortFmt(QStringLiteral("表Chapter不存在[CptID]=%d的数据，请检查"), {cptID});
    srcID = int(rs->Field(0).AsInteger());
    sbjID = int(rs->Field(1).AsInteger());
}

// A chapter id with no row updates nothing and raises no error.
void TTestChapter::IncChapterTestedNum(int cptID)
{
    ExecSQL(QStringLiteral("UPDATE [Chapter] SET [TestedNum]=[TestedNum]+1 WHERE [CptID]=?"), {cptID});
}
