#pragma once

#include <QString>

#include "core/records/THistoryRec.h"

// What the history query dialog collects, as typed: the title and the year,
// month and day texts, each of which may read "全部". Checks them and turns
// them into the search; no widgets, so the rules can be tried directly.
struct THistoryFindInput
{
    QString Caption;
    QString Year;
    QString Month;
    QString Day;

    static QString AllText() { return QStringLiteral("全部"); }

    // What is wrong with the input, one message a line (AppendLine); empty
    // when the search can run.
    QString Problems() const;
    // The search of a checked input: the title (trimmed) when one was given,
    // the range of the year, month or day when a year was given.
    THistoryFindRec FindRec() const;

    // The days of the month for the day list; 0 unless the trimmed texts are
    // a year from 1 to 9999 and a month from 1 to 12.
    static int DaysInMonth(const QString &year, const QString &month);
};
