// Writes the seed backups of fuzz_backup into the folder given: a backup the
// program makes of a bank with some user data, and the same backup written
// without a key (small pages, so the fuzzer's inputs stay short).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "FuzzSupport.h"
#include "core/backup/TDataBackup.h"
#include "core/catalog/TTestAllTest.h"
#include "core/cipher/KeySettings.h"
#include "core/context/TGlobe.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteStatement.h"
#include "core/feedback/TReportTestError.h"
#include "core/grading/FormEncoding.h"
#include "core/grading/TDealTest.h"
#include "core/records/THistoryRec.h"
#include "core/util/Errors.h"
#include "core/util/TClock.h"

namespace {

// A graded attempt on the first questions of the bank: right and wrong
// replies, stored as the program stores them.
void AddUserData(const QString &bankFile)
{
    // At most three questions from ATEST, XTEST or PDTEST (LIMIT 3), in AllTestID order, are
    // collected.
    QList<QPair<int, int>> questions;  // AllTestID, StyleID of single questions
    // After the loop this holds the CptID of the last row read, or -1 when no question was found.
    int chapter = -1;
    {
        // The database is opened in an inner scope, so its handle goes out of scope before
        // TDealTest and the others open the same bank file.
        TSQLiteDatabase db(bankFile, KeySettings::DatabaseKey());
        TSQLiteStatement rows(db.Handle(), QStringLiteral("SELECT AllTestID, StyleID, CptID FROM AllTest WHERE "
                                                          "TableName IN ('ATEST','XTEST','PDTEST') ORDER BY AllTestID "
                                                          "LIMIT 3"));
        while (rows.Step()) {
            questions.append({int(rows.ColumnInt(0)), int(rows.ColumnInt(1))});
            chapter = int(rows.ColumnInt(2));
        }
        db.RunWithParams(QStringLiteral("INSERT INTO UserNote VALUES (1, ?)"), {QStringLiteral("笔记：先看题干")});
    }
    TPostedFieldArr fields;
    for (qsizetype i = 0; i < questions.size(); ++i) {
        // For example, AllTestID 17 of StyleID 2 gives ID_17_NoChildTable_0_2_, to which Reply and
        // Answer are appended.
        const QString name =
            QStringLiteral("ID_%1_NoChildTable_0_%2_").arg(questions[i].first).arg(questions[i].second);
        // The first question is replied B against answer A and the others A, so the attempt holds
        // one wrong reply and up to two right ones.
        fields.append({name + QStringLiteral("Reply"), i == 0 ? QStringLiteral("B") : QStringLiteral("A")});
        fields.append({name + QStringLiteral("Answer"), QStringLiteral("A")});
    }
    TDealTest deal;
    // The replies take the same path as a posted page: the fields are form-encoded, then read
    // back.
    const TTestUserReplyArr units = deal.ReadReplies(FormEncode(fields));
    THistoryRec attempt;
    attempt.Caption = QStringLiteral("章节练习");
    // The attempt spans the last 300 seconds.
    attempt.ReplyStartTime = TClock::Now().addSecs(-300);
    attempt.ReplyEndTime = TClock::Now();
    attempt.ReplyDate = TClock::Now();
    attempt.TestKind = TestKindChapter;
    attempt.Cptid = chapter;
    // The attempt's totals are filled from the per-style sums before SaveAttempt stores it with
    // its units.
    TDealTest::CopyTotals(deal.SumByStyle(units), attempt);
    deal.SaveAttempt(attempt, units);

    TTestAllTest allTest;
    // QList::value gives a default pair, with id 0, when the bank had fewer than three questions.
    allTest.SetFav(questions.value(0).first, true);
    allTest.SetStar(questions.value(1).first, 3);
    TReportTestError().SaveReport(questions.value(2).first, QStringLiteral("A"), QStringLiteral("B"),
                                  QStringLiteral("选项重复"), false, true);
}

// The keyed backup exported without a key.
void WritePlainCopy(const QString &keyedFile, const QString &plainFile)
{
    // The plain file is removed first, so the export starts from an empty file.
    QFile::remove(plainFile);
    TSQLiteDatabase db(keyedFile, KeySettings::DatabaseKey());
    // KEY '' attaches the target database without encryption.
    db.RunWithParams(QStringLiteral("ATTACH DATABASE ? AS plain KEY ''"), {plainFile});
    // The page size is set before anything is written to the attached database; 512 keeps the seed
    // short.
    db.RunStatement(QStringLiteral("PRAGMA plain.page_size = 512"));
    // sqlcipher_export copies the keyed database's schema and data into plain; one Step runs it.
    TSQLiteStatement(db.Handle(), QStringLiteral("SELECT sqlcipher_export('plain')")).Step();
    db.RunStatement(QStringLiteral("DETACH DATABASE plain"));
}

}  // namespace

int main(int argc, char **argv)
{
    // Exactly one argument, the output folder, is accepted; otherwise the exit status is 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_backup_seeds FOLDER\n");
        return 2;
    }
    FuzzSupport::Start(&argc, &argv);
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    QDir().mkpath(out);
    try {
        // The user data goes into the runtime copy's bank, never into the sample.
        const QString appPath = FuzzSupport::BuildGlobeOnRuntimeCopy();
        const QString bank = appPath + QStringLiteral("Data/Maindb.db");
        AddUserData(bank);
        const QString keyed = out + QStringLiteral("keyed.bib");
        QFile::remove(keyed);
        TDataBackup(bank).BackupTo(keyed);
        WritePlainCopy(keyed, out + QStringLiteral("plain.bib"));
        TGlobe::Destroy();
    } catch (const QuizoraError &error) {
        // Any QuizoraError ends the run with status 1 and its message.
        std::fprintf(stderr, "make_backup_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
