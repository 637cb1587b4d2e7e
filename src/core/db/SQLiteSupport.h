#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// Helpers shared by the connection, table and statement wrappers; not part of
// the layer's public interface.
namespace SQLiteSupport {

// RaiseSQLError: the message alone, or, when the connection holds
// an error, the message followed by ` "sql" : sqlite message`.
[[noreturn]] void RaiseSQLError(sqlite3 *db, const QString &message, const QString &sql);

// The column's text as stored (UTF-8) converted to a QString.
QString ColumnText(sqlite3_stmt *stmt, int column);
QByteArray ColumnBytes(sqlite3_stmt *stmt, int column);

// Binds one value to the 1-based parameter and returns SQLite's result code:
// QString text, integral types an integer, double a float, QByteArray a blob
// (an empty one a zero-length blob), a null QVariant NULL, bool the texts
// TRUE/FALSE (the database's booleans); other types their QVariant text.
int BindValue(sqlite3_stmt *stmt, int parameter, const QVariant &value);
// Binds the values by position, the first to "?" or "?1". Raises when their
// number is not the statement's number of parameters, or a bind fails.
void BindValues(sqlite3 *db, sqlite3_stmt *stmt, const QVariantList &values, const QString &sql);

// Owns a prepared statement; finalizes it when it goes out of scope.
class StatementGuard
{
public:
    StatementGuard() = default;
    ~StatementGuard();
    StatementGuard(const StatementGuard &) = delete;
    StatementGuard &operator=(const StatementGuard &) = delete;

    sqlite3_stmt **Out() { return &m_stmt; }
    sqlite3_stmt *Get() const { return m_stmt; }
    void Finalize();

private:
    sqlite3_stmt *m_stmt = nullptr;
};

}  // namespace SQLiteSupport
