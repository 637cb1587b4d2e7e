/*
 * Sets up a temporary runtime folder for tests. The constructor copies the Menu tree and creates
 * Data/Maindb.db with the full schema, one enciphered AppInfo row and one UserSetting row. Each
 * Exec opens the bank afresh with the database key, so no connection stays open between calls.
 * BuildGlobe builds the context on the folder and flags it, so the destructor destroys it.
 */
#include "FixtureBank.h"

#include <QDir>

#include "TestSupport.h"
#include "core/cipher/KeySettings.h"
#include "core/context/TGlobe.h"
#include "core/db/BankSchema.h"
#include "core/db/TSQLiteDatabase.h"

FixtureBank::FixtureBank()
{
    // m_dir is constructed before this body runs, so its folder already exists; the trailing slash
    // lets file names be appended directly.
    m_appPath = QDir(m_dir.path()).absolutePath() + QLatin1Char('/');
    TestSupport::CopyFolder(TestSupport::DistDir() + QStringLiteral("/Menu"), m_appPath + QStringLiteral("Menu"));
    QDir().mkpath(m_appPath + QStringLiteral("Data"));

    // Every AppInfo text is stored enciphered through KeySettings::EncipherAppText.
    const auto enciphered = [](const char *text) { return KeySettings::EncipherAppText(QString::fromUtf8(text)); };
    TSQLiteDatabase db(DbFile(), KeySettings::DatabaseKey());
    for (const QString &statement : BankSchema::AllStatements())
        db.RunStatement(statement);
    db.RunWithParams(QStringLiteral("INSERT INTO AppInfo (AppName,AppEName,AppVersion,DbVersion,ErrInfoUrl,Email,"
                                    "HomePage,ShowMcTest) VALUES (?,?,?,?,?,?,?,'TRUE');"),
                     {enciphered("Quizora 测试"), enciphered("QuizoraTest"), enciphered("1.0"), enciphered("2026.12"),
                      enciphered("http://127.0.0.1:1"), enciphered("test@example.org"),
                      enciphered("https://example.org")});
    db.RunStatement(QStringLiteral("INSERT INTO UserSetting VALUES (1,'#FBFAFC',NULL,NULL,-1);"));
}

FixtureBank::~FixtureBank()
{
    // The context is destroyed only when this fixture's BuildGlobe ran.
    if (m_builtGlobe)
        TGlobe::Destroy();
}

void FixtureBank::Exec(const QString &sql) const
{
    TSQLiteDatabase db(DbFile(), KeySettings::DatabaseKey());
    db.RunStatement(sql);
}

void FixtureBank::Exec(const QStringList &statements) const
{
    TSQLiteDatabase db(DbFile(), KeySettings::DatabaseKey());
    // All statements of the list run in one transaction that is committed once, at the end.
    db.BeginTrans();
    for (const QString &statement : statements)
        db.RunStatement(statement);
    db.CommitTrans();
}

void FixtureBank::BuildGlobe()
{
    TGlobe::Build(m_appPath);
    m_builtGlobe = true;
}
