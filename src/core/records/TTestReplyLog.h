#pragma once

#include <QList>

#include "db/TLanBs_Main.h"

// The ReplyLog table: one row per scored reply of a stored attempt.
class TTestReplyLog : public TLanBs_Main
{
public:
    using TLanBs_Main::TLanBs_Main;

    qint64 GetNewID() override;
    // The attempt's questions of one style, comma-joined, once per reply row.
    QString AllTestIDsOfStyle(int historyID, int styleID);
    // The styles of the attempt's replies, ascending.
    QList<int> StylesOfAttempt(int historyID);
};
