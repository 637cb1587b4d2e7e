#pragma once

#include "THistoryRec.h"
#include "db/TLanBs_Main.h"

// The History table: one row per stored attempt.
class TTestHistory : public TLanBs_Main
{
public:
    using TLanBs_Main::TLanBs_Main;

    qint64 GetNewID() override;
    // Sets HistoryID, Cptid, Caption (trimmed) and TestKind when the attempt
    // exists; leaves the record as it was otherwise. Returns whether it exists.
    bool LoadAttempt(int historyID, THistoryRec &rec);
};
