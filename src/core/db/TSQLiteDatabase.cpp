#include "TSQLiteDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <vector>

#include "core/db/ESQLiteException.h"
#include "core/db/SQLiteSupport.h"
#include "core/util/FileUtils.h"

using SQLiteSupport::StatementGuard;

namespace {

const QString kWrongPassword = QStringLiteral("Failed to open database wrong password");

// Failures of the key check that say nothing against the key: the file could
// not be read at all, or the key deciphered it and found it damaged (a wrong
// key fails the pages' checksums, SQLITE_NOTADB). The engine's error is
// reported instead of a wrong key.
bool IsFailureBeyondKey(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

// The prepare calls pass the terminating NUL along: SQLite then need not copy
// the text, and the tail pointer stops at the NUL.
int PrepareLength(const QByteArray &text, const char *from)
{
    return int(text.constData() + text.size() - from) + 1;
}

}  // namespace

TSQLiteDatabase::TSQLiteDatabase(const QString &fileName)
{
    Open(fileName);
    try {
        RunStartStatements();
    } catch (...) {
        Close();
        throw;
    }
}

TSQLiteDatabase::TSQLiteDatabase(const QString &fileName, const QString &key)
{
    Open(fileName);
    try {
        OpenKeyed(key);
        RunStartStatements();
    } catch (...) {
        Close();
        throw;
    }
}

TSQLiteDatabase::~TSQLiteDatabase()
{
    if (m_db && m_inTransaction)
        sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
    Close();
}

void TSQLiteDatabase::Open(const QString &fileName)
{
    m_fileName = fileName;
    const QByteArray name = fileName.toUtf8();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        if (!db)
            throw ESQLiteException(QStringLiteral("Failed to open database \"") + fileName
                                   + QStringLiteral("\" : unknown error"));
        const QString error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw ESQLiteException(QStringLiteral("Failed to open database \"") + fileName + QStringLiteral("\" : ")
                               + error);
    }
    m_db = db;
}

void TSQLiteDatabase::OpenKeyed(const QString &key)
{
    int rc = KeyAndReadSchema(key, 0);
    // Files of SQLCipher 3 read only with its settings: earlier builds wrote
    // 4096-byte pages, SQLCipher 3 itself defaults to 1024.
    for (const int pageSize : {CipherPageSize, 1024}) {
        if (rc == SQLITE_OK || IsFailureBeyondKey(rc))
            break;
        Close();
        Open(m_fileName);
        rc = KeyAndReadSchema(key, pageSize);
        if (rc == SQLITE_OK)
            m_format = CipherFormat::SQLCipher3;
    }
    if (rc == SQLITE_OK)
        return;
    if (IsFailureBeyondKey(rc))
        throw ESQLiteException(QStringLiteral("Failed to open database \"") + m_fileName + QStringLiteral("\" : ")
                               + QString::fromUtf8(sqlite3_errmsg(m_db)));
    throw ESQLiteException(kWrongPassword);
}

// sqlite3_key only stores the key; the first read of the schema shows whether
// it deciphers the file (a new, empty file reads fine). A page size other than
// 0 reads the file with SQLCipher 3's settings.
int TSQLiteDatabase::KeyAndReadSchema(const QString &key, int sqlcipher3PageSize)
{
    if (!ApplyKey(key))
        throw ESQLiteException(kWrongPassword);
    if (sqlcipher3PageSize != 0) {
        const QByteArray settings = "PRAGMA cipher_compatibility = 3; PRAGMA cipher_page_size = "
                                    + QByteArray::number(sqlcipher3PageSize) + ';';
        const int rc = sqlite3_exec(m_db, settings.constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    return sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
}

void TSQLiteDatabase::Close() noexcept
{
    if (m_db) {
        // close_v2: a statement object the caller still holds keeps the
        // connection alive until it is finalized instead of failing here.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void TSQLiteDatabase::RunStartStatements()
{
    RunStatement(QStringLiteral("PRAGMA SYNCHRONOUS=NORMAL;"));
    RunStatement(QStringLiteral("PRAGMA temp_store = MEMORY;"));
}

void TSQLiteDatabase::RaiseSQLError(const QString &message, const QString &sql) const
{
    SQLiteSupport::RaiseSQLError(m_db, message, sql);
}

void TSQLiteDatabase::RunStatement(const QString &sql, const QVariantList &params)
{
    const QByteArray text = sql.toUtf8();
    StatementGuard stmt;
    if (sqlite3_prepare_v2(m_db, text.constData(), PrepareLength(text, text.constData()), stmt.Out(), nullptr)
        != SQLITE_OK)
        RaiseSQLError(QStringLiteral("Error executing SQL"), sql);
    if (!stmt.Get())
        RaiseSQLError(QStringLiteral("Could not prepare SQL statement"), sql);
    SQLiteSupport::BindValues(m_db, stmt.Get(), params, sql);
    if (sqlite3_step(stmt.Get()) != SQLITE_DONE)
        RaiseSQLError(QStringLiteral("Error executing SQL statement"), sql);
}

void TSQLiteDatabase::RunWithParams(const QString &sql, const QStringList &values)
{
    // Checked before SQLite is called, so no earlier error of the connection
    // is attached to the message.
    if (!sql.contains(u'?'))
        throw ESQLiteException(QStringLiteral("SQL must include a ? parameter"));

    std::vector<QByteArray> utf8Values;
    utf8Values.reserve(values.size());
    for (const QString &value : values)
        utf8Values.push_back(value.toUtf8());

    const QByteArray text = sql.toUtf8();
    const char *const end = text.constData() + text.size();
    const char *rest = text.constData();
    for (;;) {
        StatementGuard stmt;
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(m_db, rest, PrepareLength(text, rest), stmt.Out(), &tail) != SQLITE_OK || !stmt.Get())
            RaiseSQLError(QStringLiteral("Could not prepare SQL statement"), sql);

        // Every statement gets the whole list; values beyond its parameters
        // fail to bind, which is ignored.
        for (size_t i = 0; i < utf8Values.size(); ++i)
            sqlite3_bind_text(stmt.Get(), int(i) + 1, utf8Values[i].constData(), int(utf8Values[i].size()),
                              SQLITE_STATIC);

        // Rows are stepped over. With prepare_v2 a failed step returns the
        // specific code (e.g. SQLITE_CONSTRAINT), and stepping again would
        // rerun the statement, so the loop ends on anything but a row.
        int rc;
        do
            rc = sqlite3_step(stmt.Get());
        while (rc == SQLITE_ROW);
        if (rc != SQLITE_DONE)
            RaiseSQLError(QStringLiteral("Error executing SQL statement"), sql);
        stmt.Finalize();

        // Any rest, even a single space, is prepared as the next statement
        // and fails there when it holds none. (SQLite's tail stops right
        // after a semicolon; without one, trailing white space is consumed.)
        if (!tail || tail >= end)
            return;
        rest = tail;
    }
}

void TSQLiteDatabase::RunWithBlob(const QString &sql, const QByteArray &blob)
{
    if (!sql.contains(u'?'))
        throw ESQLiteException(QStringLiteral("SQL must include a ? parameter"));

    const QByteArray text = sql.toUtf8();
    StatementGuard stmt;
    if (sqlite3_prepare_v2(m_db, text.constData(), PrepareLength(text, text.constData()), stmt.Out(), nullptr)
            != SQLITE_OK
        || !stmt.Get())
        RaiseSQLError(QStringLiteral("Could not prepare SQL statement"), sql);

    // SQLite takes ownership of the buffer and frees it when done with it.
    void *buffer = sqlite3_malloc64(sqlite3_uint64(blob.size() > 0 ? blob.size() : 1));
    if (!buffer)
        throw ESQLiteException(QStringLiteral("Error getting memory to save blob"));
    if (blob.size() > 0)
        memcpy(buffer, blob.constData(), size_t(blob.size()));
    if (sqlite3_bind_blob(stmt.Get(), 1, buffer, int(blob.size()), sqlite3_free) != SQLITE_OK)
        RaiseSQLError(QStringLiteral("Error binding blob to database"), sql);

    if (sqlite3_step(stmt.Get()) != SQLITE_DONE)
        RaiseSQLError(QStringLiteral("Error executing SQL statement"), sql);
}

namespace {

TSQLiteDatabase::SelectObserver g_selectObserver;

}  // namespace

void TSQLiteDatabase::SetSelectObserver(SelectObserver observer)
{
    g_selectObserver = std::move(observer);
}

sqlite3_stmt *TSQLiteDatabase::PrepareQuery(const QString &sql, const QVariantList &params, StatementGuard &guard)
{
    if (g_selectObserver)
        g_selectObserver(sql, params);
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), PrepareLength(text, text.constData()), guard.Out(), nullptr)
        != SQLITE_OK)
        RaiseSQLError(QStringLiteral("Error executing SQL"), sql);
    sqlite3_stmt *const stmt = guard.Get();
    if (!stmt)
        RaiseSQLError(QStringLiteral("Could not prepare SQL statement"), sql);
    SQLiteSupport::BindValues(m_db, stmt, params, sql);
    return stmt;
}

QList<qint64> TSQLiteDatabase::SelectIntegers(const QString &sql, const QVariantList &params)
{
    StatementGuard guard;
    sqlite3_stmt *const stmt = PrepareQuery(sql, params, guard);
    QList<qint64> values;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        values.append(sqlite3_column_count(stmt) > 0 ? qint64(sqlite3_column_int64(stmt, 0)) : 0);
    if (rc == SQLITE_BUSY)
        throw ESQLiteException(QStringLiteral("Could not prepare SQL statement"));
    if (rc != SQLITE_DONE)
        RaiseSQLError(QStringLiteral("Could not retrieve data"), sql);
    return values;
}

std::unique_ptr<TSQLiteTable> TSQLiteDatabase::Select(const QString &sql, const QVariantList &params)
{
    StatementGuard guard;
    sqlite3_stmt *const stmt = PrepareQuery(sql, params, guard);

    std::unique_ptr<TSQLiteTable> table(new TSQLiteTable);

    // The first step comes before the column information: a column without a
    // declared type takes the storage class of its first value.
    int rc = sqlite3_step(stmt);

    const int columns = sqlite3_column_count(stmt);
    table->m_names.reserve(columns);
    table->m_kinds.reserve(size_t(columns));
    for (int i = 0; i < columns; ++i) {
        table->m_names.append(QString::fromUtf8(sqlite3_column_name(stmt, i)).toUpper());

        TSQLiteKind kind;
        if (const char *declared = sqlite3_column_decltype(stmt, i)) {
            const QString type = QString::fromUtf8(declared).toUpper();
            if (type == QLatin1String("INTEGER"))
                kind = TSQLiteKind::Integer;
            else if (type == QLatin1String("BOOLEAN"))
                kind = TSQLiteKind::Boolean;
            else if (type == QLatin1String("NUMERIC") || type == QLatin1String("FLOAT")
                     || type == QLatin1String("DOUBLE") || type == QLatin1String("REAL"))
                kind = TSQLiteKind::Float;
            else if (type == QLatin1String("BLOB"))
                kind = TSQLiteKind::Blob;
            else
                kind = TSQLiteKind::Text;
        } else if (rc == SQLITE_ROW) {
            // SQLite's storage-class codes are the kind codes 1 to 5.
            kind = TSQLiteKind(sqlite3_column_type(stmt, i));
        } else {
            kind = TSQLiteKind::Null;
        }
        table->m_kinds.push_back(kind);
    }

    while (rc != SQLITE_DONE) {
        if (rc == SQLITE_BUSY)
            throw ESQLiteException(QStringLiteral("Could not prepare SQL statement"));
        if (rc != SQLITE_ROW)
            RaiseSQLError(QStringLiteral("Could not retrieve data"), sql);

        ++table->m_rowCount;
        for (int i = 0; i < columns; ++i) {
            if (sqlite3_column_type(stmt, i) == SQLITE_NULL) {
                table->m_cells.emplace_back();
                continue;
            }
            switch (table->m_kinds[size_t(i)]) {
            case TSQLiteKind::Integer:
                table->m_cells.emplace_back(qint64(sqlite3_column_int64(stmt, i)));
                break;
            case TSQLiteKind::Float:
                table->m_cells.emplace_back(sqlite3_column_double(stmt, i));
                break;
            case TSQLiteKind::Blob: {
                const QByteArray bytes = SQLiteSupport::ColumnBytes(stmt, i);
                if (bytes.isEmpty())
                    table->m_cells.emplace_back();
                else
                    table->m_cells.emplace_back(bytes);
                break;
            }
            default:
                table->m_cells.emplace_back(SQLiteSupport::ColumnText(stmt, i));
                break;
            }
        }
        rc = sqlite3_step(stmt);
    }

    table->m_row = 0;
    return table;
}

void TSQLiteDatabase::BeginTrans()
{
    if (m_inTransaction)
        throw ESQLiteException(QStringLiteral("Transaction already open"));
    RunStatement(QStringLiteral("BEGIN TRANSACTION;"));
    m_inTransaction = true;
}

void TSQLiteDatabase::CommitTrans()
{
    try {
        RunStatement(QStringLiteral("COMMIT;"));
    } catch (...) {
        // A failure that already ended the transaction leaves nothing to roll back.
        if (sqlite3_get_autocommit(m_db))
            m_inTransaction = false;
        throw;
    }
    m_inTransaction = false;
}

void TSQLiteDatabase::RollbackTrans()
{
    try {
        RunStatement(QStringLiteral("ROLLBACK;"));
    } catch (...) {
        if (sqlite3_get_autocommit(m_db))
            m_inTransaction = false;
        throw;
    }
    m_inTransaction = false;
}

qint64 TSQLiteDatabase::TotalChanges() const
{
    return sqlite3_total_changes(m_db);
}

bool TSQLiteDatabase::ReadOnly() const
{
    return sqlite3_db_readonly(m_db, "main") == 1;
}

QStringList TSQLiteDatabase::IntegrityProblems()
{
    static const QRegularExpression contentless(QStringLiteral("\\bcontent\\s*=\\s*(\"\"|'')"),
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList unchecked;
    const auto tables = Select(QStringLiteral("SELECT name,sql FROM sqlite_master WHERE type='table' "
                                              "AND sql LIKE 'CREATE VIRTUAL TABLE%'"));
    for (; !tables->AtEnd(); tables->NextRow()) {
        if (contentless.match(tables->CellText(1)).hasMatch())
            unchecked << QStringLiteral("unable to validate the inverted index for FTS4 table main.")
                             + tables->CellText(0) + u':';
    }
    QStringList problems;
    const auto findings = Select(QStringLiteral("PRAGMA integrity_check"));
    for (; !findings->AtEnd(); findings->NextRow()) {
        const QString finding = findings->CellText(0);
        const bool uncheckable = std::any_of(unchecked.cbegin(), unchecked.cend(),
                                             [&](const QString &note) { return finding.startsWith(note); });
        if (finding != QLatin1String("ok") && !uncheckable)
            problems << finding;
    }
    return problems;
}

bool TSQLiteDatabase::ApplyKey(const QString &key)
{
    const QByteArray bytes = key.toUtf8();
    if (sqlite3_key(m_db, bytes.constData(), int(bytes.size())) != SQLITE_OK)
        return false;
    m_keyed = true;
    return true;
}

bool TSQLiteDatabase::ChangeKey(const QString &oldKey, const QString &newKey)
{
    if (!m_keyed) {
        if (oldKey.isEmpty())
            return EncryptPlainInPlace(newKey);
        if (!ApplyKey(oldKey))
            return false;
    }
    const QByteArray bytes = newKey.toUtf8();
    if (sqlite3_rekey(m_db, bytes.constData(), int(bytes.size())) != SQLITE_OK)
        return false;
    m_keyed = true;
    return true;
}

bool TSQLiteDatabase::EncryptPlainInPlace(const QString &newKey)
{
    // SQLCipher's sqlite3_rekey does nothing on a plain database (and
    // sqlite3_key refuses the empty old key), so the documented way is used:
    // export into a keyed copy, then let the copy replace the file.
    return !newKey.isEmpty() && ReplaceWithExport(newKey);
}

bool TSQLiteDatabase::UpgradeCipherFormat(const QString &key, const QString &keptCopy)
{
    if (m_format == CipherFormat::Current)
        return true;
    if (!QFileInfo::exists(keptCopy) && !CopyFileDurably(m_fileName, keptCopy))
        return false;
    return ReplaceWithExport(key);
}

// Writes the whole database into a new file keyed with key, in the current
// format, and lets it replace this connection's file; the connection then
// reads the new file. Any failure before the rename leaves the file as it was.
bool TSQLiteDatabase::ReplaceWithExport(const QString &key)
{
    if (m_inTransaction || m_fileName.isEmpty() || m_fileName == QLatin1String(":memory:"))
        return false;

    const QString copyName = m_fileName + QStringLiteral(".rekey");
    QFile::remove(copyName);

    bool exported = false;
    {
        StatementGuard attach;
        const char *attachSql = "ATTACH DATABASE ?1 AS quizora_rekey KEY ?2;";
        if (sqlite3_prepare_v2(m_db, attachSql, -1, attach.Out(), nullptr) == SQLITE_OK && attach.Get()) {
            const QByteArray copyUtf8 = copyName.toUtf8();
            const QByteArray keyUtf8 = key.toUtf8();
            sqlite3_bind_text(attach.Get(), 1, copyUtf8.constData(), int(copyUtf8.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(attach.Get(), 2, keyUtf8.constData(), int(keyUtf8.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(attach.Get()) == SQLITE_DONE) {
                attach.Finalize();
                exported = sqlite3_exec(m_db, "SELECT sqlcipher_export('quizora_rekey');", nullptr, nullptr, nullptr)
                           == SQLITE_OK;
                const bool detached =
                    sqlite3_exec(m_db, "DETACH DATABASE quizora_rekey;", nullptr, nullptr, nullptr) == SQLITE_OK;
                exported = exported && detached && SyncFile(copyName);
            }
        }
    }
    if (!exported) {
        QFile::remove(copyName);
        return false;
    }

    const bool wasKeyed = m_keyed;
    Close();
    if (std::rename(QFile::encodeName(copyName).constData(), QFile::encodeName(m_fileName).constData()) != 0) {
        QFile::remove(copyName);
        Reopen(wasKeyed ? key : QString());
        return false;
    }
    Reopen(key);
    return true;
}

void TSQLiteDatabase::Reopen(const QString &key)
{
    m_format = CipherFormat::Current;
    Open(m_fileName);
    try {
        if (!key.isEmpty())
            OpenKeyed(key);
        RunStartStatements();
    } catch (...) {
        Close();
        throw;
    }
}
