#pragma once

#include <QDate>
#include <QString>

#include "core/review/TReviewSettings.h"

// The paper of the day: the due questions first, then the weakest, drawn once
// a day and kept (TReviewPlan::DailyPaper).
class TCreateTest_DailyPaper
{
public:
    static QString Caption() { return QStringLiteral("每日一练"); }
    // Empty when no question has been answered yet.
    static QString CreateTestPage(const QDate &today, const TReviewSettings &settings);
};
