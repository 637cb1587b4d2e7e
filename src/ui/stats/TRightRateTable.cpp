/*
 * Works out each day's correct rate and the score-weighted average once, in the constructor.
 * ListRows, ChartPoints and ChartTitle only format m_days and m_average, so a table never changes
 * after it is built.
 */
#include "TRightRateTable.h"

#include <algorithm>

#include "core/util/DateUtils.h"

namespace {

bool HasRate(const TTestRightRateRec &day)
{
    return day.Score != 0;
}

// Divides by Score, so callers reach it only after HasRate; UserScore 3 of Score 4 gives 75.
double RateOf(const TTestRightRateRec &day)
{
    return day.UserScore * 100 / day.Score;
}

QString NumberText(double value)
{
    return QString::number(value, 'f', 2);
}

}  // namespace

TRightRateTable::TRightRateTable(TTestRightRateArr days) : m_days(std::move(days))
{
    double userScore = 0;
    double score = 0;
    for (const TTestRightRateRec &day : std::as_const(m_days)) {
        userScore += day.UserScore;
        score += day.Score;
    }
    // Weighted by full marks, not a mean of the daily rates: days 1/2 and 9/10 give 100 × 10 / 12
    // ≈ 83.33, not 70. A zero total gives 0.
    m_average = score != 0 ? userScore * 100 / score : 0;
}

QList<QStringList> TRightRateTable::ListRows() const
{
    QList<QStringList> rows;
    rows.reserve(m_days.size() + 1);
    for (const TTestRightRateRec &day : m_days)
        rows.append({DateToText(day.ReplyDate), HasRate(day) ? PercentText(RateOf(day)) : QStringLiteral("—")});
    rows.append({QStringLiteral("平均"), PercentText(m_average)});
    return rows;
}

QList<QPointF> TRightRateTable::ChartPoints() const
{
    QList<QPointF> points;
    for (const TTestRightRateRec &day : m_days) {
        if (HasRate(day))
            points.append({double(day.ReplyDate.date().startOfDay().toMSecsSinceEpoch()), RateOf(day)});
    }
    // Sorting by day start keeps the date axis range, taken from the first and last point, right
    // whatever order the days arrive in. Equal days keep their order.
    std::stable_sort(points.begin(), points.end(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    return points;
}

QString TRightRateTable::ChartTitle(const QString &subject) const
{
    return subject + QStringLiteral("(平均") + NumberText(m_average) + QStringLiteral("%)");
}

QString TRightRateTable::PercentText(double rate)
{
    return NumberText(rate) + QLatin1Char('%');
}
