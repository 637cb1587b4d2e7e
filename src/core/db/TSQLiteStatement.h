#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement for the bulk paths (the bank tool, backup and restore):
// prepare once, then bind, step and reset per row. Bind indices are 0-based
// here; SQLite's 1-based numbering stays inside.
class TSQLiteStatement
{
public:
    TSQLiteStatement(sqlite3 *db, const QString &sql);
    ~TSQLiteStatement();
    TSQLiteStatement(const TSQLiteStatement &) = delete;
    TSQLiteStatement &operator=(const TSQLiteStatement &) = delete;

    // QString binds text, integral types bind integers, double binds a float,
    // QByteArray binds a blob, a null QVariant binds NULL. bool binds the
    // texts TRUE/FALSE (the database's booleans; a stored 1 reads as false).
    // Other types bind their QVariant text. A failed bind raises.
    void Bind(int index, const QVariant &value);
    void BindAll(const QVariantList &values);
    // true while a row is available; raises on failure.
    bool Step();
    // Steps to completion, then resets and clears the bindings.
    void Execute();
    void Reset();

    int ColumnCount() const;
    QVariant Column(int index) const;  // by storage class; NULL gives a null QVariant
    QString ColumnText(int index) const;
    qint64 ColumnInt(int index) const;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
};
