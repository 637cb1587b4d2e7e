#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

struct sqlite3_stmt;

// Column kinds: 1..5 are SQLite's storage classes, 6 is the layer's own.
enum class TSQLiteKind { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5, Boolean = 6 };

// The complete result of one SELECT, read into memory at once and then walked
// row by row. Column indices are 0-based.
class TSQLiteTable
{
public:
    int ColumnCount() const { return int(m_names.size()); }
    int RowCount() const { return m_rowCount; }
    QString ColumnName(int index) const;  // upper-cased
    TSQLiteKind ColumnKind(int index) const;

    bool AtEnd() const { return m_row >= m_rowCount; }
    bool NextRow();
    bool FirstRow();

    int ColumnIndex(const QString &name) const;

    QString CellText(int index) const;
    QString CellTextByName(const QString &name) const;
    QString CellTextOrEmpty(int index) const;
    qint64 CellInt(int index) const;
    double CellFloat(int index) const;
    bool CellBool(int index) const;
    bool CellBoolByName(const QString &name) const;
    bool CellIsNull(int index) const;
    // Empty for a null or empty blob; raises for a non-blob column.
    QByteArray CellBlob(int index) const;
    QByteArray CellBlobText(int index) const;

private:
    friend class TSQLiteDatabase;
    TSQLiteTable() = default;
    const QVariant &Cell(int index) const;  // raises at end of data

    QStringList m_names;
    std::vector<TSQLiteKind> m_kinds;
    std::vector<QVariant> m_cells;  // row after row; invalid QVariant = null
    int m_rowCount = 0;
    int m_row = 0;
};
