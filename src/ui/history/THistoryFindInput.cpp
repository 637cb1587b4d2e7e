/*
 * Checks the typed search fields and turns them into a date range. A field reading "全部" after
 * trimming counts as unset. A month needs a year and a day needs a month, years must lie in 1899
 * to 3000, and a full date must exist. FindRec expects an input that Problems has passed, because
 * it builds QDate values straight from the numbers.
 */
#include "THistoryFindInput.h"

#include <QDate>

#include "core/util/TextUtils.h"

namespace {

constexpr int FirstYear = 1899;
constexpr int LastYear = 3000;

bool IsAll(const QString &text)
{
    return text.trimmed() == THistoryFindInput::AllText();
}

int Number(const QString &text)
{
    return text.trimmed().toInt();
}

}  // namespace

QString THistoryFindInput::Problems() const
{
    const bool allYear = IsAll(Year);
    const bool allMonth = IsAll(Month);
    const bool allDay = IsAll(Day);
    // With no date given only the title can narrow the search, so an empty title is the only
    // problem reported.
    if (allYear && allMonth && allDay) {
        return Caption.trimmed().isEmpty() ? QStringLiteral("请填写要查找的内容") : QString();
    }

    QString problems;
    const bool yearNumber = !allYear && IsInteger(Year.trimmed());
    const bool monthNumber = !allMonth && IsInteger(Month.trimmed());
    const bool dayNumber = !allDay && IsInteger(Day.trimmed());
    if (!allYear) {
        if (!yearNumber)
            AppendLine(problems, QStringLiteral("年份只能填写数字，请检查！"));
        else if (Number(Year) < FirstYear || Number(Year) > LastYear)
            AppendLine(problems, QStringLiteral("请正确填写年份！"));
    }
    if (!allMonth) {
        if (!monthNumber)
            AppendLine(problems, QStringLiteral("月份只能填写数字，请检查！"));
        else if (Number(Month) < 1 || Number(Month) > 12)
            AppendLine(problems, QStringLiteral("月份只能填写1-12的数字，请检查！"));
        if (allYear)
            AppendLine(problems, QStringLiteral("请填写年份"));
    }
    if (!allDay) {
        if (!dayNumber)
            AppendLine(problems, QStringLiteral("天数只能填写数字，请检查！"));
        else if (Number(Day) < 1 || Number(Day) > 31)
            AppendLine(problems, QStringLiteral("天数只能填写1-31的数字，请检查！"));
        // A day without its month would stand for that day of every month.
        if (allMonth)
            AppendLine(problems, QStringLiteral("请填写月份"));
    }
    // Checked only when all three fields are numbers. For example, 2023, 2, 30 passes each range
    // test, but QDate rejects it.
    if (yearNumber && monthNumber && dayNumber && !QDate::isValid(Number(Year), Number(Month), Number(Day)))
        AppendLine(problems, QStringLiteral("填写的日期不正确，请检查！"));
    return problems;
}

THistoryFindRec THistoryFindInput::FindRec() const
{
    THistoryFindRec find;
    const QString caption = Caption.trimmed();
    if (!caption.isEmpty()) {
        find.CaptionText = caption;
        find.FindBy |= FindByCaption;
    }
    // Without a year there is no date filter, whatever the month and day hold; Problems already
    // rejects a month or day that is set without a year.
    if (IsAll(Year))
        return find;
    const int year = Number(Year);
    const int firstMonth = IsAll(Month) ? 1 : Number(Month);
    const int lastMonth = IsAll(Month) ? 12 : Number(Month);
    const int firstDay = IsAll(Day) ? 1 : Number(Day);
    // Example: year 2024, month 2 and day "全部" give 2024-02-01 to 2024-02-29. With month "全部" as
    // well, the range is 2024-01-01 to 2024-12-31, because the last day is taken from December.
    const int lastDay = IsAll(Day) ? QDate(year, lastMonth, 1).daysInMonth() : Number(Day);
    find.DateFrom = QDate(year, firstMonth, firstDay);
    find.DateTo = QDate(year, lastMonth, lastDay);
    find.FindBy |= FindByDate;
    return find;
}

int THistoryFindInput::DaysInMonth(const QString &year, const QString &month)
{
    if (!IsInteger(year.trimmed()) || !IsInteger(month.trimmed()))
        return 0;
    const int y = Number(year);
    const int m = Number(month);
    // The values are checked before the QDate is built, so out-of-range text returns 0 rather than
    // asking for the length of an invalid month.
    if (y < 1 || y > 9999 || m < 1 || m > 12)
        return 0;
    return QDate(y, m, 1).daysInMonth();
}
