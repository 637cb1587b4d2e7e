#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include "core/records/THistoryRec.h"

// The correct rates of the statistics window, from the summed scores per
// day: the list rows with the average row, the chart points and the title.
// A day worth no points has no rate: its row shows "—" and the chart leaves
// it out.
class TRightRateTable
{
public:
    explicit TRightRateTable(TTestRightRateArr days = {});

    // 100 × Σ user scores / Σ full marks; 0 when there is nothing to gain.
    double Average() const { return m_average; }
    // One row per day in the given order ("yyyy-mm-dd", "75.00%"), then
    // ("平均", the average).
    QList<QStringList> ListRows() const;
    // The days with a rate, by date: x the day's start in milliseconds since
    // the epoch (local time), y the rate in percent.
    QList<QPointF> ChartPoints() const;
    // "全部试题(平均75.00%)" for the subject "全部试题".
    QString ChartTitle(const QString &subject) const;

    static QString PercentText(double rate);  // "75.00%"

private:
    TTestRightRateArr m_days;
    double m_average = 0;
};
