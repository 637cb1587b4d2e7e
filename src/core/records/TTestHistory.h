#pragma once

#include <QDate>

#include "core/db/TLanBs_Main.h"
#include "core/records/THistoryRec.h"

// The History table: one row per stored attempt.
class TTestHistory : public TLanBs_Main
{
public:
    using TLanBs_Main::TLanBs_Main;

    qint64 GetNewID() override;
    void DeleteByID(qint64 historyID) override;
    // Inserts the attempt under the next free id and returns that id.
    int AddAttempt(const THistoryRec &rec);
    // Sets HistoryID, Cptid, Caption (trimmed) and TestKind when the attempt
    // exists; leaves the record as it was otherwise. Returns whether it exists.
    bool LoadAttempt(int historyID, THistoryRec &rec);

    // Display rows, newest first. A stored date that cannot be read raises
    // EConvertError. Without any search flag every attempt is listed.
    TTestHistory_ShowArr FindAttempts(const THistoryFindRec &find);
    TTestHistory_ShowArr ListAttemptsOfDay(const QDate &day);
    TTestHistory_ShowArr ListAllAttempts();

private:
    TTestHistory_ShowArr ShowRows(const QString &condition, const QVariantList &params);
};
