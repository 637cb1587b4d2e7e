/*
 * Holds a typed in-memory snapshot of a query. FromTable copies every row of a TSQLiteTable into
 * one flat vector, and each column gets a TFieldType from the table's column kind, with Text
 * standing in for the Null kind. Field and FieldByName hand out a TField holding a copy of the
 * current record's value, so the field stays usable after the cursor moves. A TField converts its
 * stored value on request and raises EConvertError when the stored type cannot give the one asked
 * for, such as a blob read as a number.
 */
#include "TResultSet.h"

#include <QLocale>
#include <cmath>

#include "core/db/ESQLiteException.h"
#include "core/db/TSQLiteTable.h"

namespace {

// Gives the lower-case type names used in conversion errors; the trailing empty string is reached
// only by a value outside the enum.
QString TypeName(TFieldType type)
{
    switch (type) {
    case TFieldType::Integer:
        return QStringLiteral("integer");
    case TFieldType::Float:
        return QStringLiteral("float");
    case TFieldType::Text:
        return QStringLiteral("text");
    case TFieldType::Blob:
        return QStringLiteral("blob");
    case TFieldType::Boolean:
        return QStringLiteral("boolean");
    }
    return QString();
}

[[noreturn]] void RaiseConversion(TFieldType from, const QString &to)
{
    // For example, "Cannot read a blob field as an integer".
    throw EConvertError(QStringLiteral("Cannot read a %1 field as %2").arg(TypeName(from), to));
}

}  // namespace

// ---------------------------------------------------------------- TField

qint64 TField::AsInteger() const
{
    // An invalid QVariant is a NULL cell. It reads as 0 here, as 0.0 in AsFloat, as an empty
    // string in AsString and as false in AsBoolean.
    if (!m_value.isValid())
        return 0;
    switch (m_type) {
    case TFieldType::Integer:
        return m_value.toLongLong();
    case TFieldType::Float:
        // Rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3.
        return std::llround(m_value.toDouble());
    case TFieldType::Boolean:
        return m_value.toBool() ? 1 : 0;
    case TFieldType::Text: {
        bool ok = false;
        // Surrounding white space is ignored, so " 42 " gives 42, while "4.2" or "" raises with
        // the untrimmed text.
        const qint64 value = m_value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(m_value.toString()));
        return value;
    }
    case TFieldType::Blob:
        break;
    }
    // Only a blob reaches this line, and it always raises.
    RaiseConversion(m_type, QStringLiteral("an integer"));
}

double TField::AsFloat() const
{
    if (!m_value.isValid())
        return 0.0;
    switch (m_type) {
    case TFieldType::Integer:
        return double(m_value.toLongLong());
    case TFieldType::Float:
        return m_value.toDouble();
    case TFieldType::Boolean:
        return m_value.toBool() ? 1.0 : 0.0;
    case TFieldType::Text: {
        bool ok = false;
        const double value = m_value.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(m_value.toString()));
        return value;
    }
    case TFieldType::Blob:
        break;
    }
    RaiseConversion(m_type, QStringLiteral("a number"));
}

QString TField::AsString() const
{
    if (!m_value.isValid())
        return QString();
    switch (m_type) {
    case TFieldType::Integer:
        return QString::number(m_value.toLongLong());
    case TFieldType::Float:
        // Writes the shortest text that reads back as the same double, so 0.1 gives "0.1".
        return QString::number(m_value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case TFieldType::Boolean:
        return m_value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::Blob:
        return QString::fromLatin1(m_value.toByteArray());  // byte for byte, as the layer's blob text
    case TFieldType::Text:
        break;
    }
    // Text fields, including columns of the Null kind, return their stored string unchanged.
    return m_value.toString();
}

bool TField::AsBoolean() const
{
    if (!m_value.isValid())
        return false;
    switch (m_type) {
    case TFieldType::Boolean:
        return m_value.toBool();
    case TFieldType::Integer:
        return m_value.toLongLong() != 0;
    case TFieldType::Float:
        return m_value.toDouble() != 0.0;
    case TFieldType::Text: {
        // A client dataset's string field: true when it starts with T or Y.
        const QString text = m_value.toString();
        // Only the first character counts: "Yes" and "true" are true, while "no", "1" and "" are
        // false.
        return !text.isEmpty() && QStringLiteral("TtYy").contains(text.at(0));
    }
    case TFieldType::Blob:
        break;
    }
    // A blob cannot be read as a boolean and always raises.
    RaiseConversion(m_type, QStringLiteral("a boolean"));
}

bool TField::IsEmpty() const
{
    if (!m_value.isValid())
        return true;
    // An empty string counts as empty only in a text field. An empty blob is also empty, because
    // FromTable stores it as an invalid value.
    return m_type == TFieldType::Text && m_value.toString().isEmpty();
}

QByteArray TField::AsBytes() const
{
    if (!m_value.isValid())
        return QByteArray();
    if (m_type == TFieldType::Blob)
        return m_value.toByteArray();
    // Other fields give their AsString text in UTF-8, so an integer 7 gives the byte "7".
    return AsString().toUtf8();
}

// ---------------------------------------------------------------- TResultSet

std::unique_ptr<TResultSet> TResultSet::FromTable(TSQLiteTable &table)
{
    // Column names and types are filled first, one entry per column, and then the cells row by
    // row.
    auto result = std::make_unique<TResultSet>();
    const int columns = table.ColumnCount();
    for (int i = 0; i < columns; ++i) {
        result->m_names.push_back(table.ColumnName(i));
        TFieldType type;
        switch (table.ColumnKind(i)) {
        case TSQLiteKind::Integer:
            type = TFieldType::Integer;
            break;
        case TSQLiteKind::Float:
            type = TFieldType::Float;
            break;
        case TSQLiteKind::Blob:
            type = TFieldType::Blob;
            break;
        case TSQLiteKind::Boolean:
            type = TFieldType::Boolean;
            break;
        default:  // Text, Null
            type = TFieldType::Text;
            break;
        }
        result->m_types.push_back(type);
    }

    // Cells are stored row after row, so row r, column c sits at r * columns + c; with 3 columns,
    // row 2 column 1 is index 7.
    result->m_values.reserve(size_t(table.RowCount()) * size_t(columns));
    // Rewinds the table so every row is copied even if the caller has already stepped it;
    // afterwards the table stands past its last row.
    table.FirstRow();
    while (!table.AtEnd()) {
        for (int i = 0; i < columns; ++i) {
            switch (table.ColumnKind(i)) {
            case TSQLiteKind::Integer:
                result->m_values.emplace_back(table.CellInt(i));
                break;
            case TSQLiteKind::Float:
                result->m_values.emplace_back(table.CellFloat(i));
                break;
            case TSQLiteKind::Blob: {
                const QByteArray bytes = table.CellBlob(i);
                // A zero-length blob is stored as NULL, so the field reads as empty rather than as
                // an empty array.
                if (bytes.isEmpty())
                    result->m_values.emplace_back();
                else
                    result->m_values.emplace_back(bytes);
                break;
            }
            case TSQLiteKind::Boolean:
                result->m_values.emplace_back(table.CellBool(i));
                break;
            default:
                // Text and Null kinds are read through CellTextOrEmpty.
                result->m_values.emplace_back(table.CellTextOrEmpty(i));
                break;
            }
        }
        ++result->m_recordCount;
        table.NextRow();
    }
    // A new result set always starts at its first record.
    result->First();
    return result;
}

void TResultSet::Next()
{
    // Stops at m_recordCount, so Eof stays true and further Next calls change nothing.
    if (m_record < m_recordCount)
        ++m_record;
}

TField TResultSet::FieldByName(const QString &name) const
{
    for (size_t i = 0; i < m_names.size(); ++i) {
        // Scans the names linearly and case-insensitively; when two columns share a name, the
        // first one wins.
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return Field(int(i));
    }
    throw ESQLiteException(QStringLiteral("Field not found in result set: ") + name);
}

TField TResultSet::Field(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw ESQLiteException(QStringLiteral("Field index %1 out of range (%2 fields)").arg(index).arg(FieldCount()));
    const TFieldType type = m_types[size_t(index)];
    // With no records the field carries its column's type and a NULL value, so it reads as 0, an
    // empty string or false.
    if (m_recordCount == 0)
        return TField(type, QVariant());
    // Past the end the last record shows: with 3 records and m_record at 3, record 2 is read.
    const int record = m_record < m_recordCount ? m_record : m_recordCount - 1;
    // Picks the cell of the chosen record and column from the row-after-row vector.
    return TField(type, m_values[size_t(record) * m_names.size() + size_t(index)]);
}
