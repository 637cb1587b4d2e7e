#pragma once

#include <QDateTime>
#include <QString>

// "yyyy-m-d" with an optional time "hh:nn[:ss]"; EConvertError otherwise.
// Qt::UTC reads the text as a plain wall-clock reading: differences then
// ignore time-zone rules, and thousands of dates read much faster.
QDateTime StrToDateYMD(const QString &text, Qt::TimeSpec timeSpec = Qt::LocalTime);
QString DateToChineseText(const QDateTime &date);  // 2009年03月05日
QString DateTimeToText(const QDateTime &date);     // 2009-03-05 08:30:00
QString DateToText(const QDateTime &date);         // 2009-03-05
// "01小时02分03秒" for an elapsed time; hours wrap at 24.
QString ElapsedTimeText(const QDateTime &from, const QDateTime &to);
