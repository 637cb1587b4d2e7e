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

BareReplay::BareReplay(const QString &bankFile, const QString &key)
{
    sqlite3_open(bankFile.toUtf8().constData(), &m_db);
    const QByteArray keyBytes = key.toUtf8();
    sqlite3_key(m_db, keyBytes.constData(), int(keyBytes.size()));
    sqlite3_exec(m_db, "PRAGMA cipher_page_size = 4096;", nullptr, nullptr, nullptr);
}

BareReplay::~BareReplay()
{
    sqlite3_close(m_db);
}

void BareReplay::Run(const QStringList &statements)
{
    for (const QString &sql : statements) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                sqlite3_column_text(statement, i);
        }
        sqlite3_finalize(statement);
    }
}
