#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariantList>

using TArrString = QStringList;

QString BoolToText(bool flag);
// "TRUE"/"FALSE" after trimming and upper-casing; anything else: MsgAbortFmt.
bool TextToBool(const QString &text);

TArrString SplitByChar(const QString &text, QChar separator);
TArrString SplitByText(const QString &text, const QString &separator);
void AppendLine(QString &text, const QString &line);

// 1..99 in Chinese numerals; anything else: MsgAbort.
QString NumToChinese(int n);

bool IsInteger(const QString &text);

// The one boundary where program text becomes the database's UTF-8.
QByteArray AnsiToUtf8Text(const QString &text);

// printf-style formatting with the program's conventions, locale-independent:
// %s and %d take the argument's text, %f writes two decimals with a full stop,
// %.Nf writes N decimals, %N:s / %N:d take argument N (0-based), %% is a percent
// sign. Too few arguments raise EConvertError.
QString FormatText(const QString &format, const QVariantList &args);
