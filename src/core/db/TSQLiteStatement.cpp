/*
 * Wraps one SQLite prepared statement. The constructor prepares the text or raises. Bind and
 * BindAll move the caller's 0-based indices to SQLite's 1-based ones and convert values through
 * SQLiteSupport::BindValue. Step walks the rows, and the Column readers read the row Step last
 * produced. Execute runs the statement to its end and then resets it, so one prepared statement
 * can be bound and run again for each row of a bulk job.
 */
#include "TSQLiteStatement.h"

#include <sqlite3.h>

#include "core/db/ESQLiteException.h"
#include "core/db/SQLiteSupport.h"

TSQLiteStatement::TSQLiteStatement(sqlite3 *db, const QString &sql) : m_db(db), m_sql(sql)
{
    const QByteArray text = sql.toUtf8();
    // The byte count includes the terminating NUL, which QByteArray keeps after its data. With the
    // tail pointer null, any text after the first statement is ignored.
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()) + 1, &m_stmt, nullptr) != SQLITE_OK) {
        m_stmt = nullptr;
        SQLiteSupport::RaiseSQLError(m_db, QStringLiteral("Could not prepare SQL statement"), m_sql);
    }
    // Prepare succeeds with a null statement when the text holds no SQL, such as an empty string
    // or only a comment, so that case is raised here.
    if (!m_stmt)
        throw ESQLiteException(QStringLiteral("Could not prepare SQL statement"));
}

TSQLiteStatement::~TSQLiteStatement()
{
    // sqlite3_finalize accepts a null statement as a no-op.
    sqlite3_finalize(m_stmt);
}

void TSQLiteStatement::Bind(int index, const QVariant &value)
{
    // SQLite counts parameters from 1.
    if (SQLiteSupport::BindValue(m_stmt, index + 1, value) != SQLITE_OK)
        SQLiteSupport::RaiseSQLError(m_db, QStringLiteral("Error binding parameter %1").arg(index), m_sql);
}

void TSQLiteStatement::BindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        Bind(i, values.at(i));
}

bool TSQLiteStatement::Step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Every other result code raises, such as SQLITE_BUSY or a constraint failure.
    SQLiteSupport::RaiseSQLError(m_db, QStringLiteral("Error executing SQL statement"), m_sql);
}

void TSQLiteStatement::Execute()
{
    // The reset runs on both paths, so a row that fails leaves the statement ready for the next
    // bind. The original exception is then rethrown.
    try {
        while (Step()) {
        }
    } catch (...) {
        Reset();
        throw;
    }
    Reset();
}

void TSQLiteStatement::Reset()
{
    sqlite3_reset(m_stmt);
    // sqlite3_reset keeps the old bindings. Clearing them sets every parameter to NULL, so a later
    // row that binds fewer values inherits nothing.
    sqlite3_clear_bindings(m_stmt);
}

int TSQLiteStatement::ColumnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QVariant TSQLiteStatement::Column(int index) const
{
    // This reads the storage class of the value in the current row. It has meaning only after Step
    // has returned true.
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, index));
    case SQLITE_BLOB:
        return QVariant(SQLiteSupport::ColumnBytes(m_stmt, index));
    case SQLITE_TEXT:
        return QVariant(SQLiteSupport::ColumnText(m_stmt, index));
    default:
        return QVariant();
    }
}

QString TSQLiteStatement::ColumnText(int index) const
{
    return SQLiteSupport::ColumnText(m_stmt, index);
}

qint64 TSQLiteStatement::ColumnInt(int index) const
{
    return sqlite3_column_int64(m_stmt, index);
}
