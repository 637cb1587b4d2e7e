/*
 * Parses and formats the program's date texts. StrToDateYMD relies on a hand-written scanner built
 * from small helpers that each advance a shared position. The formatters write fixed patterns with
 * zero padding.
 */
#include "DateUtils.h"

#include "core/util/Errors.h"

namespace {

// Reads 1 to maxDigits ASCII digits at pos; -1 when there is none.
int ReadNumber(QStringView text, qsizetype &pos, int maxDigits)
{
    int value = 0;
    int digits = 0;
    while (pos < text.size() && digits < maxDigits && text[pos] >= u'0' && text[pos] <= u'9') {
        // Digits accumulate left to right: "07" gives 0, then 7.
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

bool AtDigit(QStringView text, qsizetype pos)
{
    return pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9';
}

bool Skip(QStringView text, qsizetype &pos, QChar c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

qsizetype SkipSpaces(QStringView text, qsizetype pos)
{
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
    return pos;
}

// Scanned by hand: the history browser reads three dates of each of
// thousands of attempts.
bool ParseDateTime(QStringView text, QDate &date, QTime &time)
{
    qsizetype pos = SkipSpaces(text, 0);
    const qsizetype yearStart = pos;
    const int year = ReadNumber(text, pos, 4);
    // Exactly four year digits are required. A fifth digit is left unread, and then the '-' check
    // fails on it.
    if (pos - yearStart != 4 || !Skip(text, pos, u'-'))
        return false;
    const int month = ReadNumber(text, pos, 2);
    // A digit left after two month digits means three or more, e.g. "2009-123-5", and is rejected.
    if (month < 0 || AtDigit(text, pos) || !Skip(text, pos, u'-'))
        return false;
    const int day = ReadNumber(text, pos, 2);
    if (day < 0 || AtDigit(text, pos))
        return false;
    time = QTime(0, 0);
    const qsizetype afterDate = pos;
    pos = SkipSpaces(text, pos);
    // A time is read only when whitespace separates it from the date, as in "2009-3-5 8:30". Text
    // such as "2009-3-5T8:30" fails the end check below.
    if (pos > afterDate && AtDigit(text, pos)) {
        const int hour = ReadNumber(text, pos, 2);
        if (AtDigit(text, pos) || !Skip(text, pos, u':'))
            return false;
        const int minute = ReadNumber(text, pos, 2);
        if (minute < 0 || AtDigit(text, pos))
            return false;
        int second = 0;
        if (Skip(text, pos, u':')) {
            second = ReadNumber(text, pos, 2);
            if (second < 0 || AtDigit(text, pos))
                return false;
        }
        time = QTime(hour, minute, second);
        pos = SkipSpaces(text, pos);
    }
    date = QDate(year, month, day);
    // Trailing text fails the position check. QDate rejects impossible dates such as 2009-2-30,
    // and QTime rejects a value such as 25:00.
    return pos == text.size() && date.isValid() && time.isValid();
}

}  // namespace

QDateTime StrToDateYMD(const QString &text, Qt::TimeSpec timeSpec)
{
    // Year-month-day with "-" whatever the locale; month and day of one or
    // two digits; optionally a 24-hour time with or without seconds.
    QDate date;
    QTime time;
    if (!ParseDateTime(text, date, time))
        throw EConvertError(QStringLiteral("'%1'不是有效的日期").arg(text));
    return QDateTime(date, time, timeSpec);
}

QString DateToChineseText(const QDateTime &date)
{
    const QDate day = date.date();
    // Each part is zero-padded, so 2009-3-5 becomes 2009年03月05日.
    return QStringLiteral("%1年%2月%3日")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

QString DateTimeToText(const QDateTime &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString DateToText(const QDateTime &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString ElapsedTimeText(const QDateTime &from, const QDateTime &to)
{
    // A negative span is clamped to 0. 90061 seconds, that is 25 h 1 min 1 s, gives 01小时01分01秒,
    // because whole days are dropped.
    const qint64 seconds = qMax<qint64>(0, from.secsTo(to));
    return QStringLiteral("%1小时%2分%3秒")
        .arg(seconds / 3600 % 24, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
