#include "TLanBs_DbBackUp.h"

#include "core/cipher/KeySettings.h"
#include "core/db/BankSchema.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteStatement.h"
#include "core/review/TReplyLogGeneration.h"
#include "core/util/TextUtils.h"

namespace {

// Unqualified names are the backup's own tables: the main database is
// searched before attached ones.
const QString kCopyStatements[] = {
    QStringLiteral("INSERT INTO [History] SELECT * FROM MainDb.[History]"),
    QStringLiteral("INSERT INTO [ReplyLog] SELECT * FROM MainDb.[ReplyLog]"),
    QStringLiteral("INSERT INTO [UserNote] SELECT * FROM MainDb.[UserNote]"),
    QStringLiteral("INSERT INTO [AllTest] SELECT [AllTestid],[TestedNum],[IsFav],[Star],[UserNoteID],[IsRight] "
                   "FROM MainDb.[AllTest]"),
    QStringLiteral("INSERT INTO [Chapter] SELECT [CptID],[TestedNum] FROM MainDb.[Chapter]"),
    QStringLiteral("INSERT INTO [UserSetting] SELECT * FROM MainDb.[UserSetting]"),
    QStringLiteral("INSERT INTO [Style] SELECT [StyleID],[Score] FROM MainDb.[Style]"),
    QStringLiteral("INSERT INTO [ReportError] SELECT * FROM MainDb.[ReportError]"),
};

// SELECT * is safe here only because the backup's columns were checked
// against the bank's before the restore began.
const QString kReplaceStatements[] = {
    QStringLiteral("DELETE FROM MainDb.[History]"),
    QStringLiteral("INSERT INTO MainDb.[History] SELECT * FROM [History]"),
    QStringLiteral("DELETE FROM MainDb.[ReplyLog]"),
    QStringLiteral("INSERT INTO MainDb.[ReplyLog] SELECT * FROM [ReplyLog]"),
    QStringLiteral("DELETE FROM MainDb.[UserNote]"),
    QStringLiteral("INSERT INTO MainDb.[UserNote] SELECT * FROM [UserNote]"),
    QStringLiteral("DELETE FROM MainDb.[ReportError]"),
    QStringLiteral("INSERT INTO MainDb.[ReportError] SELECT * FROM [ReportError]"),
};

}  // namespace

TLanBs_DbBackUp::TLanBs_DbBackUp(const QString &backupFile) : TLanBs_Base(backupFile)
{
}

TLanBs_DbBackUp::TLanBs_DbBackUp(const QString &backupFile, Unkeyed) : TLanBs_Base(backupFile, QString())
{
}

void TLanBs_DbBackUp::EncryptPlainFile(const QString &backupFile)
{
    TLanBs_DbBackUp plain(backupFile, Unkeyed{});
    plain.Database().ChangeKey(QString(), KeySettings::DatabaseKey());
}

void TLanBs_DbBackUp::AttachBank(const QString &bankFile)
{
    ExecSQL(QStringLiteral("ATTACH DATABASE ? AS MainDb KEY ?"), {bankFile, KeySettings::DatabaseKey()});
    // The bulk copies update the reply log's indexes all over: with the
    // default cache every touched page is written and read back through the
    // cipher again and again. 64 MB holds the indexes of a long history.
    ExecSQL(QStringLiteral("PRAGMA MainDb.cache_size=-65536"));
}

void TLanBs_DbBackUp::DetachBank()
{
    ExecSQL(QStringLiteral("DETACH DATABASE MainDb"));
}

void TLanBs_DbBackUp::CreateTables()
{
    for (const QString &statement : BankSchema::BackupTables())
        ExecSQL(statement);
}

void TLanBs_DbBackUp::CopyFromBank()
{
    for (const QString &statement : kCopyStatements)
        ExecSQL(statement);
}

void TLanBs_DbBackUp::RestoreIntoBank()
{
    InTransaction([this] {
        for (const QString &statement : kReplaceStatements)
            ExecSQL(statement);
        RestoreColour();
        RestoreQuestionMarks();
        RestoreChapterCounters();
        RestoreStylePoints();
        // The restored log may match the replaced one in size and largest ids.
        ReplyLogGeneration::Advance(Database(), QStringLiteral("MainDb"));
    });
}

// Only the colour; the bank keeps its own LastCptID.
void TLanBs_DbBackUp::RestoreColour()
{
    const auto rows = Database().Select(QStringLiteral("SELECT [TestBgColor] FROM [UserSetting]"));
    if (rows->AtEnd())
        return;
    ExecSQL(QStringLiteral("UPDATE MainDb.[UserSetting] SET [TestBgColor]=?"), {rows->CellTextOrEmpty(0)});
}

// Rows whose question, chapter or style the bank no longer has match nothing
// and change nothing.
//
// The row updates say OR FAIL: inside a transaction a plain UPDATE of a NOT
// NULL column keeps a statement journal, and SQLCipher enciphers every page
// written to it, which made the marks of 100,000 questions take seconds. A
// one-row update checks its constraints before it writes anything, so FAIL
// leaves nothing half done, and any failure rolls the whole restore back.
void TLanBs_DbBackUp::RestoreQuestionMarks()
{
    const auto rows = Database().Select(
        QStringLiteral("SELECT [AllTestid],[TestedNum],[IsFav],[Star],[UserNoteID],[IsRight] FROM [AllTest]"));
    TSQLiteStatement update(Database().Handle(),
                            QStringLiteral("UPDATE OR FAIL MainDb.[AllTest] SET [TestedNum]=?,[IsFav]=?,[Star]=?,"
                                           "[UserNoteID]=?,[IsRight]=? WHERE [AllTestid]=?"));
    for (; !rows->AtEnd(); rows->NextRow()) {
        // The flags are read by the layer's boolean rules and written as TRUE/FALSE.
        update.BindAll({rows->CellInt(1), rows->CellBool(2), rows->CellInt(3), rows->CellInt(4), rows->CellBool(5),
                        rows->CellInt(0)});
        update.Execute();
    }
}

void TLanBs_DbBackUp::RestoreChapterCounters()
{
    const auto rows = Database().Select(QStringLiteral("SELECT [CptID],[TestedNum] FROM [Chapter]"));
    TSQLiteStatement update(Database().Handle(),
                            QStringLiteral("UPDATE OR FAIL MainDb.[Chapter] SET [TestedNum]=? WHERE [CptID]=?"));
    for (; !rows->AtEnd(); rows->NextRow()) {
        update.BindAll({rows->CellInt(1), rows->CellInt(0)});
        update.Execute();
    }
}

void TLanBs_DbBackUp::RestoreStylePoints()
{
    const auto rows = Database().Select(QStringLiteral("SELECT [StyleID],[Score] FROM [Style]"));
    TSQLiteStatement update(Database().Handle(),
                            QStringLiteral("UPDATE OR FAIL MainDb.[Style] SET [Score]=? WHERE [StyleID]=?"));
    for (; !rows->AtEnd(); rows->NextRow()) {
        // Points are kept to two decimals; the FLOAT column stores the text as a number.
        update.BindAll({FormatText(QStringLiteral("%f"), {rows->CellFloat(1)}), rows->CellInt(0)});
        update.Execute();
    }
}
