#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// Comma-separated tables as spreadsheets save them: fields in double quotes may
// hold commas, line breaks and doubled quotes; records end in CRLF or LF.
namespace CsvTable {

struct Record
{
    int line = 0;  // the line of the file the record starts on, 1-based
    QStringList fields;
};

// Spreadsheet programs run a cell that starts with = + - @, a tab or a carriage
// return as a formula. Such a cell is written with a leading apostrophe, which
// they take as "this is text". Apostrophes already in front count as part of
// the start, so "'=x" is written "''=x" and the rule reverses exactly: a read
// cell loses one leading apostrophe only when the rest starts that way, and
// "'tis" stays as typed.

// Splits decoded text into records, leading apostrophes removed as above. A
// quote left open at the end of the text is reported in `problem` with the
// line it was opened on.
std::vector<Record> Parse(const QString &text, QString *problem = nullptr);

// One record for writing: fields guarded against formulas as above and quoted
// when they need it, ended by CRLF.
QString FormatRecord(const QStringList &fields);

// The text of a file saved as UTF-8 (with or without byte-order mark) or, when
// the bytes are not valid UTF-8, as GB18030. `encoding` receives the name of
// the encoding used.
QString DecodeText(const QByteArray &bytes, QString *encoding = nullptr);

}  // namespace CsvTable
