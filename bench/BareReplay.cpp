#include "BareReplay.h"

#include <sqlite3.h>

#include "db/TSQLiteDatabase.h"

QStringList BareReplay::Record(const std::function<void()> &operation)
{
    QStringList statements;
    TSQLiteDatabase::SetSelectObserver([&statements](const QString &sql) { statements.append(sql); });
    operation();
    TSQLiteDatabase::SetSelectObserver(nullptr);
    return statements;
}

BareReplay::BareReplay(const QString &bankFile, const QString &key) : m_bankFile(bankFile), m_key(key)
{
    m_warm = Open();
}

BareReplay::~BareReplay()
{
    sqlite3_close(m_warm);
}

sqlite3 *BareReplay::Open() const
{
    sqlite3 *db = nullptr;
    sqlite3_open(m_bankFile.toUtf8().constData(), &db);
    const QByteArray keyBytes = m_key.toUtf8();
    sqlite3_key(db, keyBytes.constData(), int(keyBytes.size()));
    sqlite3_exec(db, "PRAGMA cipher_page_size = 4096;", nullptr, nullptr, nullptr);
    return db;
}

void BareReplay::RunCold(const QStringList &statements)
{
    sqlite3 *db = Open();
    Run(db, statements);
    sqlite3_close(db);
}

void BareReplay::RunWarm(const QStringList &statements)
{
    Run(m_warm, statements);
}

void BareReplay::Run(sqlite3 *db, const QStringList &statements)
{
    for (const QString &sql : statements) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                sqlite3_column_text(statement, i);
        }
        sqlite3_finalize(statement);
    }
}
