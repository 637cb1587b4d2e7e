#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// Helpers shared by the connection, table and statement wrappers; not part of
// the layer's public interface.
namespace SQLiteSupport {

// RaiseSQLError: the message alone, or, when the connection holds
// an error, the message followed by ` "sql" : sqlite message`.
[[noreturn]] void RaiseSQLError(sqlite3 *db, const QString &message, const QString &sql);

// Sets the process-wide SQLCipher defaults (the cipher page size) once per
// process, before the first key is applied anywhere.
void EnsureCipherDefaults();

// The column's text as stored (UTF-8) converted to a QString.
QString ColumnText(sqlite3_stmt *stmt, int column);
QByteArray ColumnBytes(sqlite3_stmt *stmt, int column);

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

} // namespace SQLiteSupport
