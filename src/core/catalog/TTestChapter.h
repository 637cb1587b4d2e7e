#pragma once

#include "core/catalog/CatalogRecords.h"
#include "core/db/TLanBs_Main.h"

// The chapters and the source/subject levels above them.
class TTestChapter : public TLanBs_Main
{
public:
    using TLanBs_Main::TLanBs_Main;

    // Only sources and subjects that have chapters; catalogue order.
    TTestSourceArr GetSourcesWithChapters();
    TTestSubjectArr GetSubjectsOfSource(int srcID);
    // Names as stored (untrimmed).
    TTestChapterArr GetChapters(int srcID, int sbjID);
    // Every chapter (of the subject only when sbjID > 0) with its subject, in
    // catalogue order: subjects in their order, then sources, then chapters.
    TChapterOfSubjectArr GetChaptersInOrder(int sbjID = -1);
    // The trimmed name; empty when there is no such chapter.
    QString GetChapterName(int cptID);
    // A missing chapter: MsgAbortFmt "表Chapter不存在[CptID]=%d的数据，请检查".
    void GetChapterPlace(int cptID, int &srcID, int &sbjID);
    // Once per saved chapter-practice attempt.
    void IncChapterTestedNum(int cptID);
};
