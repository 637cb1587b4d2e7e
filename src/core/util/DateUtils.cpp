#include "DateUtils.h"

#include <QRegularExpression>

#include "core/util/Errors.h"

QDateTime StrToDateYMD(const QString &text)
{
    // Year-month-day with "-" whatever the locale; month and day of one or
    // two digits; optionally a 24-hour time with or without seconds.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (match.hasMatch()) {
        const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        QTime time(0, 0);
        if (match.hasCaptured(4))
            time = QTime(match.captured(4).toInt(), match.captured(5).toInt(),
                         match.hasCaptured(6) ? match.captured(6).toInt() : 0);
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    throw EConvertError(QStringLiteral("'%1'不是有效的日期").arg(text));
}

QString DateToChineseText(const QDateTime &date)
{
    const QDate day = date.date();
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
    const qint64 seconds = qMax<qint64>(0, from.secsTo(to));
    return QStringLiteral("%1小时%2分%3秒")
        .arg(seconds / 3600 % 24, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
