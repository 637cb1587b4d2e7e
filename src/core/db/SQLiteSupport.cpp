#include "SQLiteSupport.h"

#include <sqlite3.h>

#include <mutex>

#include "ESQLiteException.h"
#include "TSQLiteDatabase.h"

namespace SQLiteSupport {

void RaiseSQLError(sqlite3 *db, const QString &message, const QString &sql)
{
    if (db && sqlite3_errcode(db) != SQLITE_OK) {
        const char *sqliteMessage = sqlite3_errmsg(db);
        if (sqliteMessage && *sqliteMessage) {
            throw ESQLiteException(message + QStringLiteral(" \"") + sql + QStringLiteral("\" : ")
                                   + QString::fromUtf8(sqliteMessage));
        }
    }
    throw ESQLiteException(message);
}

void EnsureCipherDefaults()
{
    // SQLCipher 3.4 keeps the default page size process-wide; every keyed
    // database opened or attached afterwards (bank, backups, ATTACH ... KEY)
    // takes it. A private in-memory connection sets it, so no user file is
    // touched and no key has been applied anywhere before.
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3 *db = nullptr;
        int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray pragma = "PRAGMA cipher_default_page_size = "
                                      + QByteArray::number(TSQLiteDatabase::CipherPageSize) + ';';
            rc = sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
        }
        const QString error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("unknown error");
        sqlite3_close(db);
        if (rc != SQLITE_OK)  // call_once stays unset, so the next connection tries again
            throw ESQLiteException(QStringLiteral("Failed to set the cipher page size : ") + error);
    });
}

QString ColumnText(sqlite3_stmt *stmt, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text ? QString::fromUtf8(text, bytes) : QString();
}

QByteArray ColumnBytes(sqlite3_stmt *stmt, int column)
{
    const void *data = sqlite3_column_blob(stmt, column);
    const int bytes = sqlite3_column_bytes(stmt, column);
    return data && bytes > 0 ? QByteArray(static_cast<const char *>(data), bytes) : QByteArray();
}

StatementGuard::~StatementGuard()
{
    Finalize();
}

void StatementGuard::Finalize()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

} // namespace SQLiteSupport
