#pragma once

#include "db/TLanBs_Main.h"

struct TCatalogueCountsRec
{
    qint64 Sources = 0;
    qint64 Subjects = 0;
    qint64 Chapters = 0;
    qint64 Styles = 0;
    qint64 Questions = 0;  // rows of AllTest: single questions and groups
    qint64 Materials = 0;  // syllabus articles
};

// Row counts of the bank's catalogue, read in one statement.
class TCatalogueCounts : public TLanBs_Main
{
public:
    using TLanBs_Main::TLanBs_Main;
    TCatalogueCountsRec Read();
};
