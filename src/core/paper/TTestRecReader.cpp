/*
 * Reads fields of a result set's current record by column name. The constructor maps every column
 * name, upper-cased, to its index once. Integer and Text then look the index up and read the
 * field, trimming texts, and ShortText cuts them to 255 characters. The reader keeps a reference
 * to the result set, so it must not outlive that set, and every read returns the record the set is
 * positioned on at that moment.
 */
#include "TTestRecReader.h"

#include "core/db/ESQLiteException.h"
#include "core/db/TResultSet.h"

namespace {

constexpr qsizetype ShortTextLength = 255;

// Trims from both ends any character of code 32 or less. For example, " ab\t" becomes "ab", and an
// all-blank text becomes empty. When nothing is trimmed, the original string is returned.
QString TrimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && text.at(first).unicode() <= 32)
        ++first;
    while (last >= first && text.at(last).unicode() <= 32)
        --last;
    if (first == 0 && last == text.size() - 1)
        return text;
    return text.mid(first, last - first + 1);
}

}  // namespace

TTestRecReader::TTestRecReader(const TResultSet &data) : m_data(data)
{
    m_columns.reserve(data.FieldCount());
    for (int i = 0; i < data.FieldCount(); ++i)
        m_columns.insert(data.FieldName(i).toUpper(), i);
}

int TTestRecReader::Integer(const QString &column) const
{
    return int(m_data.Field(IndexOf(column)).AsInteger());
}

QString TTestRecReader::Text(const QString &column) const
{
    return TrimBlanks(m_data.Field(IndexOf(column)).AsString());
}

QString TTestRecReader::ShortText(const QString &column) const
{
    QString text = Text(column);
    text.truncate(ShortTextLength);
    return text;
}

int TTestRecReader::IndexOf(const QString &column) const
{
    // The exact name is tried first, then its upper-case form. A name found neither way throws
    // ESQLiteException.
    const int index = m_columns.value(column, -1);
    if (index >= 0)
        return index;
    const int upperIndex = m_columns.value(column.toUpper(), -1);
    if (upperIndex < 0)
        throw ESQLiteException(QStringLiteral("Field not found in result set: ") + column);
    return upperIndex;
}
