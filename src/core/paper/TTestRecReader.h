#pragma once

#include <QHash>
#include <QString>

class TResultSet;

// Reads the fields of the current record of a question query by column name
// (the layer's upper-case names), texts trimmed of every character of code 32
// or below at both ends.
class TTestRecReader
{
public:
    explicit TTestRecReader(const TResultSet &data);

    int Integer(const QString &column) const;
    QString Text(const QString &column) const;
    // A text field of at most 255 characters: the first 255 are kept.
    QString ShortText(const QString &column) const;

private:
    int IndexOf(const QString &column) const;

    const TResultSet &m_data;
    QHash<QString, int> m_columns;
};
