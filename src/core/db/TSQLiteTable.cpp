/*
 * Holds a finished SELECT result in memory, filled by TSQLiteDatabase, which alone can construct
 * it. Cells sit in one flat vector, row after row, and a cursor m_row starts at row 0. Every cell
 * reader goes through Cell, which raises past the last row and for a bad column. The typed readers
 * convert by the column's recorded kind rather than by the QVariant's own type, so a column's kind
 * decides which readers accept it.
 */
#include "TSQLiteTable.h"

#include <QLocale>

#include "core/db/ESQLiteException.h"

namespace {

void CheckColumn(int index, int count)
{
    // Both ends are checked. For a 3-column table, only indices 0, 1 and 2 pass.
    if (index < 0 || index >= count)
        throw ESQLiteException(QStringLiteral("Column index %1 out of range").arg(index));
}

}  // namespace

QString TSQLiteTable::ColumnName(int index) const
{
    CheckColumn(index, ColumnCount());
    return m_names.at(index);
}

TSQLiteKind TSQLiteTable::ColumnKind(int index) const
{
    CheckColumn(index, ColumnCount());
    return m_kinds[size_t(index)];
}

bool TSQLiteTable::NextRow()
{
    if (AtEnd())
        return false;
    // Stepping from the last row still returns true and lands on the end, so callers must test
    // AtEnd afterwards. For example, with 2 rows, calling this from row 1 returns true and leaves
    // AtEnd true.
    ++m_row;
    return true;
}

bool TSQLiteTable::FirstRow()
{
    // An empty result leaves the cursor where it is.
    if (m_rowCount == 0)
        return false;
    m_row = 0;
    return true;
}

int TSQLiteTable::ColumnIndex(const QString &name) const
{
    // An empty result has no column names, so it gets its own message.
    if (m_names.isEmpty())
        throw ESQLiteException(QStringLiteral("Field ") + name + QStringLiteral(" Not found. Empty dataset"));
    // Column names are stored upper-cased, so the lookup ignores case: "id" finds "ID". With
    // duplicate names, the first one wins.
    const QString wanted = name.toUpper();
    const int index = int(m_names.indexOf(wanted));
    if (index < 0)
        throw ESQLiteException(QStringLiteral("Field not found in dataset: ") + name);
    return index;
}

const QVariant &TSQLiteTable::Cell(int index) const
{
    if (AtEnd())
        throw ESQLiteException(QStringLiteral("Table is at End of File"));
    CheckColumn(index, ColumnCount());
    // The cell is found by row-major position. Row 2, column 1 of a 3-column table is cell 2*3+1 =
    // 7.
    return m_cells[size_t(m_row) * size_t(ColumnCount()) + size_t(index)];
}

bool TSQLiteTable::CellIsNull(int index) const
{
    return !Cell(index).isValid();
}

QString TSQLiteTable::CellText(int index) const
{
    const QVariant &cell = Cell(index);
    // The switch follows the column's kind, so a NULL in an Integer column gives "0" here, not
    // empty text.
    switch (m_kinds[size_t(index)]) {
    case TSQLiteKind::Integer:
        return QString::number(cell.isValid() ? cell.toLongLong() : 0);
    case TSQLiteKind::Float:
        // The shortest form that reads back to the same double is used, so 0.1 prints as "0.1",
        // not "0.10000000000000001".
        return QString::number(cell.isValid() ? cell.toDouble() : 0.0, 'g', QLocale::FloatingPointShortest);
    case TSQLiteKind::Text:
    case TSQLiteKind::Boolean:
        return cell.isValid() ? cell.toString() : QString();
    case TSQLiteKind::Blob:
        // Each blob byte becomes one character, read as Latin-1.
        return QString::fromLatin1(CellBlobText(index));
    case TSQLiteKind::Null:
        break;
    }
    return QString();
}

QString TSQLiteTable::CellTextByName(const QString &name) const
{
    return CellText(ColumnIndex(name));
}

QString TSQLiteTable::CellTextOrEmpty(int index) const
{
    // Unlike CellText, a NULL in a numeric column gives empty text here rather than "0" or "0.0".
    return CellIsNull(index) ? QString() : CellText(index);
}

qint64 TSQLiteTable::CellInt(int index) const
{
    const QVariant &cell = Cell(index);
    if (!cell.isValid())
        return 0;
    // The NULL check comes first, so a NULL gives 0 in any column kind. A non-null Text, Blob or
    // Boolean cell raises, even when its text is numeric.
    switch (m_kinds[size_t(index)]) {
    case TSQLiteKind::Integer:
        return cell.toLongLong();
    case TSQLiteKind::Float:
        return qint64(cell.toDouble());  // truncated toward zero
    default:
        throw ESQLiteException(QStringLiteral("Not an integer or numeric field"));
    }
}

double TSQLiteTable::CellFloat(int index) const
{
    const QVariant &cell = Cell(index);
    if (!cell.isValid())
        return 0.0;
    // This follows the same rules as CellInt: NULL gives 0.0, and only Integer and Float columns
    // are read.
    switch (m_kinds[size_t(index)]) {
    case TSQLiteKind::Integer:
        return double(cell.toLongLong());
    case TSQLiteKind::Float:
        return cell.toDouble();
    default:
        throw ESQLiteException(QStringLiteral("Not an integer or numeric field"));
    }
}

bool TSQLiteTable::CellBool(int index) const
{
    if (CellIsNull(index))
        return false;
    // The legacy table, in order; "0" reads true and "1" false.
    const QString text = CellText(index).toUpper().trimmed();
    if (text == QLatin1String("TRUE"))
        return true;
    if (text == QLatin1String("FALSE"))
        return false;
    if (text == QLatin1String("0"))
        return true;
    if (text == QLatin1String("1") || text == QLatin1String("-1") || text.isEmpty())
        return false;
    // Any other text raises, for example "2" or "YES".
    throw ESQLiteException(QStringLiteral("不能将'%1'转换为逻辑值").arg(text));
}

bool TSQLiteTable::CellBoolByName(const QString &name) const
{
    return CellBool(ColumnIndex(name));
}

QByteArray TSQLiteTable::CellBlob(int index) const
{
    const QVariant &cell = Cell(index);
    if (!cell.isValid())
        return QByteArray();
    // NULL is checked before the kind, so a NULL in any column gives an empty array without
    // raising.
    if (m_kinds[size_t(index)] != TSQLiteKind::Blob)
        throw ESQLiteException(QStringLiteral("Not a Blob field"));
    return cell.toByteArray();
}

QByteArray TSQLiteTable::CellBlobText(int index) const
{
    // This returns the same bytes as CellBlob. CellText reads blob columns through it.
    return CellBlob(index);
}
