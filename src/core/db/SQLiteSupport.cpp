/*
 * Wraps the SQLite C API for the database layer. It turns failed calls into ESQLiteException
 * carrying SQLite's message and the SQL text, reads column text and blobs into Qt types, and binds
 * QVariant values by their type. StatementGuard finalizes a prepared statement once. BindValues
 * first checks that the number of values matches the parameters, then binds each value through
 * BindValue and stops at the first failure.
 */
#include "SQLiteSupport.h"

#include <sqlite3.h>

#include "core/db/ESQLiteException.h"

namespace SQLiteSupport {

void RaiseSQLError(sqlite3 *db, const QString &message, const QString &sql)
{
    // SQLite's text and the SQL are added only when the connection reports an error with a
    // non-empty message; otherwise the bare message is thrown. Either way the function never
    // returns.
    if (db && sqlite3_errcode(db) != SQLITE_OK) {
        const char *sqliteMessage = sqlite3_errmsg(db);
        if (sqliteMessage && *sqliteMessage) {
            throw ESQLiteException(message + QStringLiteral(" \"") + sql + QStringLiteral("\" : ")
                                   + QString::fromUtf8(sqliteMessage));
        }
    }
    throw ESQLiteException(message);
}

QString ColumnText(sqlite3_stmt *stmt, int column)
{
    // The text pointer is taken before the byte count, so the count refers to the UTF-8 form just
    // produced. A NULL column gives a null QString.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text ? QString::fromUtf8(text, bytes) : QString();
}

QByteArray ColumnBytes(sqlite3_stmt *stmt, int column)
{
    const void *data = sqlite3_column_blob(stmt, column);
    const int bytes = sqlite3_column_bytes(stmt, column);
    // A NULL column and a zero-length blob both give an empty QByteArray.
    return data && bytes > 0 ? QByteArray(static_cast<const char *>(data), bytes) : QByteArray();
}

int BindValue(sqlite3_stmt *stmt, int parameter, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        // An invalid or null QVariant is stored as SQL NULL.
        return sqlite3_bind_null(stmt, parameter);
    case QMetaType::Bool:
        // Booleans are the texts TRUE/FALSE in this database: a stored 1
        // would read as false by the layer, so a bool never binds as a number.
        return sqlite3_bind_text(stmt, parameter, value.toBool() ? "TRUE" : "FALSE", -1, SQLITE_STATIC);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(stmt, parameter, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, parameter, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // An empty array binds as a zero-length blob rather than NULL. SQLITE_TRANSIENT makes
        // SQLite copy the data, which is needed because bytes is destroyed when the function
        // returns.
        return bytes.isEmpty()
                   ? sqlite3_bind_zeroblob(stmt, parameter, 0)
                   : sqlite3_bind_blob(stmt, parameter, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        // Any other type is bound as its QVariant text form in UTF-8, copied for the same reason
        // as the blob.
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(stmt, parameter, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

void BindValues(sqlite3 *db, sqlite3_stmt *stmt, const QVariantList &values, const QString &sql)
{
    // A value too few would bind NULL without a word, one too many fail as
    // "out of range": both are mistakes in the statement's text.
    const int parameters = sqlite3_bind_parameter_count(stmt);
    if (parameters != values.size())
        throw ESQLiteException(QStringLiteral("SQL has %1 parameters but %2 values were given \"%3\"")
                                   .arg(parameters)
                                   .arg(values.size())
                                   .arg(sql));
    for (int i = 0; i < parameters; ++i) {
        // SQLite numbers parameters from 1 and values are indexed from 0; the error message
        // reports the 0-based index.
        if (BindValue(stmt, i + 1, values.at(i)) != SQLITE_OK)
            RaiseSQLError(db, QStringLiteral("Error binding parameter %1").arg(i), sql);
    }
}

StatementGuard::~StatementGuard()
{
    Finalize();
}

void StatementGuard::Finalize()
{
    // The pointer is cleared so that a later Finalize or the destructor never finalizes the same
    // statement twice.
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

}  // namespace SQLiteSupport
