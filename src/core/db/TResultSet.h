#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class TSQLiteTable;

enum class TFieldType { Integer, Float, Text, Blob, Boolean };

// One field of the current record of a TResultSet.
class TField
{
public:
    TField(TFieldType type, const QVariant &value) : m_type(type), m_value(value) {}
    TFieldType Type() const { return m_type; }
    qint64 AsInteger() const;
    double AsFloat() const;
    QString AsString() const;  // booleans give "True"/"False"
    bool AsBoolean() const;
    bool IsEmpty() const;  // null, or empty text
    QByteArray AsBytes() const;

private:
    TFieldType m_type;
    QVariant m_value;  // a copy (implicitly shared): a field outlives its record
};

// The in-memory typed result of a SELECT with a current record.
class TResultSet
{
public:
    static std::unique_ptr<TResultSet> FromTable(TSQLiteTable &table);

    int RecordCount() const { return m_recordCount; }
    int FieldCount() const { return int(m_names.size()); }
    QString FieldName(int index) const { return m_names.at(index); }
    void First() { m_record = 0; }
    void Next();
    bool Eof() const { return m_record >= m_recordCount; }

    // Field names are upper-cased column names, looked up case-insensitively;
    // an unknown name raises ESQLiteException. As in a client dataset, the
    // fields of an empty result set are empty, and after Next has passed the
    // last record they still show the last record.
    TField FieldByName(const QString &name) const;
    TField Field(int index) const;

private:
    std::vector<QString> m_names;
    std::vector<TFieldType> m_types;
    std::vector<QVariant> m_values;  // record after record
    int m_recordCount = 0;
    int m_record = 0;
};
