// The backup and restore dialog on its own and run from the main bar on a
// copy of the sample bank: its checks and file choices, a backup restored
// over changed data with the safety backup of what it replaced, and files
// or folders that are refused while the bank stays as it was.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "core/backup/TDataBackup.h"
#include "core/cipher/KeySettings.h"
#include "core/context/TGlobe.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/util/TClock.h"
#include "ui/backup/TWorkProgress.h"
#include "ui/backup/TfrmBackData.h"
#include "ui/forms/TFileDialog.h"
#include "ui/main/TfrmMain.h"
#include "ui/widgets/TPictureButton.h"

using namespace Qt::StringLiterals;
using TMode = TfrmBackData::TMode;

namespace {

// Fixed clock for the whole suite; the file names of the safety backups are built from its day,
// and the expected names below depend on that.
const QDateTime Now(QDate(2009, 3, 5), QTime(10, 0));

QLineEdit *FileEdit(TfrmBackData &dialog)
{
    return dialog.findChild<QLineEdit *>(u"edtFileName"_s);
}

void Click(TfrmBackData &dialog, const QString &button)
{
    // click() emits clicked synchronously, so the dialog's handler has finished when this returns.
    dialog.findChild<QPushButton *>(button)->click();
}

void WriteFile(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    // On failure QVERIFY returns from this helper only; the failure is recorded and the calling
    // test goes on.
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

QByteArray FileBytes(const QString &file)
{
    QFile in(file);
    // A missing or unreadable file reads as empty, so byte comparisons still run.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Opens and closes its own connection per call; a foreign file is written by passing another key.
void Exec(const QString &dbFile, const QStringList &statements, const QString &key = KeySettings::DatabaseKey())
{
    TSQLiteDatabase db(dbFile, key);
    for (const QString &statement : statements)
        db.RunStatement(statement);
}

QStringList UserData(const QString &dbFile)
{
    QStringList data;
    // Each query is followed by its rows, so a difference shows which table changed.
    for (const QString &sql : TestSupport::UserDataQueries())
        data << sql << TestSupport::Rows(dbFile, sql);
    return data;
}

// The .bib files of a folder.
QStringList Backups(const QString &folder)
{
    // Sorted by name, so expected lists are written in name order.
    return QDir(folder).entryList({u"*.bib"_s}, QDir::Files, QDir::Name);
}

}  // namespace

// One main window, started in initTestCase, serves every test function, so they run on the same
// bank and later functions see what earlier ones left.
class TestBackupWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void backupDialogChecksAndChoices();
    void restoreDialogChecksAndChoices();
    void backupThenRestoreFromTheMainBar();
    void refusedRestoreLeavesTheBankAlone_data();
    void refusedRestoreLeavesTheBankAlone();
    void backupThatCannotBeWrittenLeavesNoFile();
    void workRunsBesideAnEventLoop();

private:
    // Answers the next backup or restore dialog with the file, as typed.
    void AnswerWith(const QString &file);
    void Press(const QString &command);

    QTemporaryDir m_dir;
    QString m_dbFile;
    QString m_dataFolder;
    // Created in initTestCase after the clock is set and before the window, so anything shown,
    // asked or reported during start-up reaches the test.
    std::unique_ptr<RecordingMessageSink> m_messages;
    std::unique_ptr<DialogAnswers> m_dialogs;
    std::unique_ptr<ReportedErrors> m_errors;
    std::unique_ptr<TfrmMain> m_main;
};

void TestBackupWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    TClock::Set(Now);
    m_messages = std::make_unique<RecordingMessageSink>();
    m_dialogs = std::make_unique<DialogAnswers>();
    m_errors = std::make_unique<ReportedErrors>();
    QDir().mkpath(m_dir.filePath(u"app"_s));
    // StartMainWindow returns null when the window did not start; the failure message then lists
    // the reported errors.
    m_main = UiTestSupport::StartMainWindow(TestSupport::CopyRuntimeFolder(m_dir.filePath(u"app"_s)));
    QVERIFY2(m_main, qPrintable(m_errors->texts.join(u'\n')));
    m_dbFile = Globe().DbFile;
    // The bank's folder, where the restore writes its safety backups.
    m_dataFolder = QFileInfo(m_dbFile).absolutePath();
}

void TestBackupWindow::cleanupTestCase()
{
    // The window goes first because it may still use the hooks; the hooks are then restored in
    // reverse order of their installation.
    m_main.reset();
    m_errors.reset();
    m_dialogs.reset();
    m_messages.reset();
    TClock::Reset();
}

void TestBackupWindow::init()
{
    // Runs before each test function, clearing what the previous one left in the shared recorders.
    m_messages->messages.clear();
    m_messages->nextAnswers.clear();
    m_errors->texts.clear();
}

void TestBackupWindow::cleanup()
{
    QCOMPARE(TFileDialog::PendingFileNames(), 0);
}

void TestBackupWindow::AnswerWith(const QString &file)
{
    // Replaces any earlier answer for TfrmBackData; the file is typed with native separators, and
    // the returned result shows whether OK accepted it.
    const auto answer = [file](TfrmBackData &dialog) {
        FileEdit(dialog)->setText(QDir::toNativeSeparators(file));
        Click(dialog, u"btnOK"_s);
        return dialog.result();
    };
    m_dialogs->On<TfrmBackData>(answer);
}

void TestBackupWindow::Press(const QString &command)
{
    // The click runs the command, including its modal dialog answered through DialogAnswers,
    // before returning, so its messages can be checked right after.
    QTest::mouseClick(m_main->Button(command), Qt::LeftButton);
}

void TestBackupWindow::backupDialogChecksAndChoices()
{
    TfrmBackData dialog(TMode::Backup);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), u"数据备份"_s);
    QCOMPARE(dialog.findChild<QTabWidget *>(u"PageControl1"_s)->tabText(0), u"数据备份"_s);
    QCOMPARE(dialog.findChild<QLabel *>(u"Label1"_s)->text(), u"数据备份文件"_s);
    QCOMPARE(dialog.findChild<QPushButton *>(u"btnSetFile"_s)->toolTip(), u"填写数据备份文件"_s);
    QCOMPARE(dialog.findChild<QLabel *>(u"Label2"_s)->text().split(u'\n'),
             (QStringList{u"说明：重装系统或重新安装本软件时，请进行数据备份操作，重新安"_s,
                          u"　　　装本软件后，再进行数据还原操作。这样，可以保留原来的答"_s,
                          u"　　　题历史记录等重要数据。"_s}));
    QCOMPARE(dialog.focusWidget(), FileEdit(dialog));

    // OK wants a file name in a folder that is there.
    const QString folder = m_dir.filePath(u"choices"_s);
    QVERIFY(QDir().mkpath(folder));
    // Refused in turn: empty, blank, a bare name, a folder, and a file under a missing folder;
    // takeLast removes each refusal so the later size checks start from an empty list.
    for (const QString &bad : {u""_s, u"  "_s, u"bare.bib"_s, folder, folder + u"/missing/x.bib"_s}) {
        FileEdit(dialog)->setText(bad);
        Click(dialog, u"btnOK"_s);
        QCOMPARE(m_messages->messages.takeLast(), u"请填写正确的数据备份文件"_s);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // A new name goes in as chosen, with the extension added when missing;
    // a cancelled dialog changes nothing.
    FileEdit(dialog)->setText(u"keep"_s);
    TFileDialog::SetNextFileName(QString());
    Click(dialog, u"btnSetFile"_s);
    QCOMPARE(FileEdit(dialog)->text(), u"keep"_s);
    TFileDialog::SetNextFileName(folder + u"/new"_s);
    Click(dialog, u"btnSetFile"_s);
    QCOMPARE(dialog.FileName(), folder + u"/new.bib"_s);
    QCOMPARE(TFileDialog::LastFilter(), u"数据备份文件 (*.bib)"_s);

    // An existing file: No keeps file and field, Yes deletes the file.
    const QString taken = folder + u"/taken.bib"_s;
    WriteFile(taken, "old");
    // The single No answers the overwrite question.
    m_messages->nextAnswers = {false};
    TFileDialog::SetNextFileName(taken);
    Click(dialog, u"btnSetFile"_s);
    QCOMPARE(m_messages->messages.takeLast(),
             u"文件%1已经存在，是否覆盖原文件？"_s.arg(QDir::toNativeSeparators(taken)));
    QCOMPARE(dialog.FileName(), folder + u"/new.bib"_s);
    QCOMPARE(FileBytes(taken), QByteArray("old"));
    m_messages->nextAnswers = {true};
    TFileDialog::SetNextFileName(taken);
    Click(dialog, u"btnSetFile"_s);
    // takeLast removed the first question and the Yes run added a second, so one message is
    // present.
    QCOMPARE(m_messages->messages.size(), 1);
    QVERIFY(!QFile::exists(taken));
    QCOMPARE(dialog.FileName(), taken);

    Click(dialog, u"btnOK"_s);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // OK on the accepted name asks nothing more.
    QCOMPARE(m_messages->messages.size(), 1);
}

void TestBackupWindow::restoreDialogChecksAndChoices()
{
    const QString present = m_dir.filePath(u"present.bib"_s);
    WriteFile(present, "x");
    const QString missing = m_dir.filePath(u"missing.bib"_s);

    TfrmBackData dialog(TMode::Restore);
    QCOMPARE(dialog.windowTitle(), u"数据还原"_s);
    QCOMPARE(dialog.findChild<QTabWidget *>(u"PageControl1"_s)->tabText(0), u"数据还原"_s);
    // A missing file and a folder both fail the existence check, each named in its message.
    for (const QString &bad : {missing, m_dir.path()}) {
        FileEdit(dialog)->setText(bad);
        Click(dialog, u"btnOK"_s);
        QCOMPARE(m_messages->messages.takeLast(), u"文件%1不存在，请填写正确的数据备份文件。"_s.arg(bad));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Only a file that is there is taken from the open dialog.
    FileEdit(dialog)->clear();
    // A missing file coming from the open dialog is ignored, so the field stays empty.
    TFileDialog::SetNextFileName(missing);
    Click(dialog, u"btnSetFile"_s);
    QCOMPARE(FileEdit(dialog)->text(), QString());
    QCOMPARE(TFileDialog::LastFilter(), u"数据备份文件 (*.bib)"_s);
    TFileDialog::SetNextFileName(present);
    Click(dialog, u"btnSetFile"_s);
    QCOMPARE(dialog.FileName(), present);
    Click(dialog, u"btnOK"_s);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Empty because takeLast removed both refusals.
    QVERIFY(m_messages->messages.isEmpty());
}

void TestBackupWindow::backupThenRestoreFromTheMainBar()
{
    // Some practice: two attempts with their replies, a note, marks,
    // a counter, points and a colour.
    Exec(m_dbFile,
         {u"DELETE FROM History"_s, u"DELETE FROM ReplyLog"_s, u"DELETE FROM UserNote"_s,
          u"INSERT INTO History VALUES (1,'第一章',2,1,'2009-03-05 08:00:00','2009-03-05 08:02:10',-1,-1,1,2,1,"
          "'2009-03-05'),(2,'模拟考试',1,0,'2009-03-05 09:00:00','2009-03-05 09:00:30',1,-1,2,2.5,0,'2009-03-05')"_s,
          u"INSERT INTO ReplyLog VALUES (1,1,101,'ATEST',1,'A','A',1,1,'TRUE'),(2,1,102,'ATEST',2,'B',NULL,1,0,"
          "'FALSE'),(3,2,103,'ATEST',3,'C','心''脏',2.5,0,'FALSE')"_s,
          u"INSERT INTO UserNote VALUES (901,'笔记')"_s,
          u"UPDATE AllTest SET TestedNum=3,IsFav='TRUE',Star=4,UserNoteID=901,IsRight='TRUE' WHERE AllTestID=101"_s,
          u"UPDATE Chapter SET TestedNum=5 WHERE CptID=(SELECT MIN(CptID) FROM Chapter)"_s,
          u"UPDATE Style SET Score=2.5 WHERE StyleID=(SELECT MIN(StyleID) FROM Style)"_s,
          u"UPDATE UserSetting SET TestBgColor='#C0FFEE'"_s});
    const QStringList practised = UserData(m_dbFile);

    // A non-ASCII name in its own folder, so the folder listing shows exactly the file written.
    const QString backup = m_dir.filePath(u"round/我的备份.bib"_s);
    QVERIFY(QDir().mkpath(m_dir.filePath(u"round"_s)));
    AnswerWith(backup);
    // "sjbf" is the main bar's backup command and "sjhy", used below, its restore.
    Press(u"sjbf"_s);
    QCOMPARE(m_messages->messages,
             QStringList{u"数据成功备份在[%1]文件中，将保存好此文件。"_s.arg(QDir::toNativeSeparators(backup))});
    QCOMPARE(Backups(m_dir.filePath(u"round"_s)), QStringList{u"我的备份.bib"_s});

    // More practice after the backup; the restore brings back the backup's
    // data and keeps what it replaced in the safety backup.
    Exec(m_dbFile, {u"DELETE FROM History WHERE HistoryID=2"_s, u"DELETE FROM ReplyLog WHERE HistoryID=2"_s,
                    u"UPDATE AllTest SET Star=1,IsFav='FALSE' WHERE AllTestID=101"_s,
                    u"UPDATE UserSetting SET TestBgColor='#000000',LastCptID=7"_s});
    const QStringList later = UserData(m_dbFile);
    // The restore check proves nothing unless the data changed after the backup.
    QVERIFY(later != practised);
    // Hidden entries are included, so any file the refused restore might leave would show.
    const auto dataFolderEntries = [this] {
        return QDir(m_dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    const QStringList entriesBefore = dataFolderEntries();
    // The question names the safety backup's file and folder; No changes nothing.
    const QString safety = m_dataFolder + u"/2009年03月05日还原前数据备份.bib"_s;
    const QString question = u"数据还原会用数据备份文件中的数据替换当前的答题历史记录等数据。\n"
                             "替换前的数据将备份在文件夹[%1]中的[2009年03月05日还原前数据备份.bib]文件中，"
                             "还原该文件即可撤销本次还原。\n是否继续？"_s.arg(QDir::toNativeSeparators(m_dataFolder));
    m_messages->messages.clear();
    // No at the question leaves both the data and the folder's entries as they were, with no
    // safety file.
    m_messages->nextAnswers = {false};
    AnswerWith(backup);
    Press(u"sjhy"_s);
    QCOMPARE(m_messages->messages, QStringList{question});
    QCOMPARE(UserData(m_dbFile), later);
    QCOMPARE(dataFolderEntries(), entriesBefore);

    m_messages->messages.clear();
    m_messages->nextAnswers = {true};
    AnswerWith(backup);
    Press(u"sjhy"_s);
    QCOMPARE(m_messages->messages, (QStringList{question, u"数据还原成功。还原前的数据已备份在[%1]文件中。"_s.arg(
                                                              QDir::toNativeSeparators(safety))}));
    QCOMPARE(UserData(m_dbFile), practised);
    // LastCptID was set to 7 after the backup and survives the restore, as it is not taken from
    // the backup.
    QCOMPARE(TestSupport::Rows(m_dbFile, u"SELECT LastCptID FROM UserSetting"_s), QStringList{u"7"_s});

    // Restoring the safety backup undoes the restore, with a second safety file.
    m_messages->messages.clear();
    m_messages->nextAnswers = {true};
    // The first safety file already holds this day's name, so the second gets the "(2)" suffix.
    AnswerWith(safety);
    Press(u"sjhy"_s);
    // Both the question and the success message name the second safety file.
    QCOMPARE(m_messages->messages.size(), 2);
    for (const QString &message : std::as_const(m_messages->messages))
        QVERIFY2(message.contains(u"还原前数据备份(2).bib"_s), qPrintable(message));
    QCOMPARE(UserData(m_dbFile), later);
    // '(' sorts before '.', so the "(2)" file comes first in name order.
    QCOMPARE(Backups(m_dataFolder),
             (QStringList{u"2009年03月05日还原前数据备份(2).bib"_s, u"2009年03月05日还原前数据备份.bib"_s}));

    // Cancelling either dialog does nothing.
    m_dialogs->On<TfrmBackData>([](TfrmBackData &dialog) { return dialog.result(); });
    m_messages->messages.clear();
    Press(u"sjbf"_s);
    Press(u"sjhy"_s);
    QVERIFY(m_messages->messages.isEmpty());
    QCOMPARE(UserData(m_dbFile), later);
    // The six presses of this function: two backups and four restores, two of them cancelled;
    // shown is never cleared, so the count also assumes no earlier function ran TfrmBackData
    // through the main bar.
    QCOMPARE(m_dialogs->shown.count(u"TfrmBackData"_s), 6);
    QCOMPARE(m_errors->texts, QStringList());
    // Removing the safety files leaves the data folder empty of backups, as
    // refusedRestoreLeavesTheBankAlone expects.
    for (const QString &file : Backups(m_dataFolder))
        QVERIFY(QFile::remove(m_dataFolder + u'/' + file));
}

void TestBackupWindow::refusedRestoreLeavesTheBankAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("outcome");  // a part of the message; none: a database error
    QTest::newRow("not a database") << u"text"_s << u"不是本软件的数据备份文件"_s;
    // A file keyed with a fresh random key cannot be opened with the program's key.
    QTest::newRow("keyed with another key") << u"foreign"_s << u"不是本软件的数据备份文件"_s;
    QTest::newRow("a database without the backup's tables") << u"plain"_s << u"缺少数据表History"_s;
    // A flag that is no flag, in a backup without attempts.
    QTest::newRow("a value that cannot be read") << u"badflag"_s << u"不是有效的值"_s;
}

void TestBackupWindow::refusedRestoreLeavesTheBankAlone()
{
    QFETCH(QString, kind);
    QFETCH(QString, outcome);
    // A known attempt in History, so the comparison after the refusal covers that table.
    Exec(m_dbFile, {u"DELETE FROM History"_s,
                    u"INSERT INTO History VALUES (9,'第一章',2,1,'2009-03-05 08:00:00','2009-03-05 08:02:10',-1,-1,1,2,"
                    "1,'2009-03-05')"_s});
    const QString file = m_dir.filePath(u"refused-"_s + kind + u".bib"_s);
    // Removed first, so each row builds its file afresh.
    QFile::remove(file);
    if (kind == u"text"_s) {
        WriteFile(file, "History ReplyLog: no database\n");
    } else if (kind == u"foreign"_s) {
        Exec(file, {u"CREATE TABLE History (HistoryID INTEGER)"_s}, TestSupport::NewRawKey());
    } else if (kind == u"plain"_s) {
        TSQLiteDatabase(file).RunStatement(u"CREATE TABLE Other (a INTEGER)"_s);
    } else {
        // Starts from a real backup of the bank, so only the changes below make it invalid.
        TDataBackup(m_dbFile).BackupTo(file);
        Exec(file, {u"UPDATE AllTest SET IsFav='maybe' WHERE AllTestid=101"_s, u"DELETE FROM History"_s});
    }
    const QStringList before = UserData(m_dbFile);
    // Kept to check the refused restore leaves the chosen file untouched.
    const QByteArray fileBefore = FileBytes(file);

    AnswerWith(file);
    m_messages->nextAnswers = {true};
    Press(u"sjhy"_s);

    // The Yes lets the restore reach the file check; removing the question leaves only the
    // refusal.
    QVERIFY(m_messages->messages.takeFirst().startsWith(u"数据还原会用"_s));
    // Exactly one more text must appear, either as a message or as a reported error.
    const QStringList shown = m_messages->messages + m_errors->texts;
    QCOMPARE(shown.size(), 1);
    // An empty outcome expects a reported error, though every row above gives a message part.
    if (outcome.isEmpty())
        QCOMPARE(m_errors->texts.size(), 1);
    else
        QVERIFY2(shown.first().contains(outcome) && shown.first().contains(file), qPrintable(shown.first()));
    QCOMPARE(UserData(m_dbFile), before);
    QCOMPARE(FileBytes(file), fileBefore);
    // A refused restore writes no safety backup.
    QCOMPARE(Backups(m_dataFolder), QStringList());
}

void TestBackupWindow::backupThatCannotBeWrittenLeavesNoFile()
{
    // A folder that is there but takes no files, even for the superuser.
    const QString file = u"/proc/数据.bib"_s;
    AnswerWith(file);
    Press(u"sjbf"_s);
    // The message names the folder taken from the path.
    QCOMPARE(m_messages->messages, QStringList{u"不能在文件夹/proc中写入数据备份文件，请检查！"_s});
    QVERIFY(!QFile::exists(file));
    QCOMPARE(m_errors->texts, QStringList());
}

// The work waits for a timer of the UI thread, which fires only while the UI
// thread runs its event loop; its question is answered by the sink of the UI
// thread, and what it throws comes back to the caller.
void TestBackupWindow::workRunsBesideAnEventLoop()
{
    // Atomic because the work thread reads it while the UI thread's timer writes it.
    std::atomic<bool> timerFired = false;
    // Queued on the UI thread, it fires only while Run keeps that thread's event loop going.
    QTimer::singleShot(0, [&] { timerFired = true; });
    QThread *uiThread = QThread::currentThread();
    QThread *workThread = nullptr;
    bool answer = false;
    m_messages->nextAnswers = {true};
    const auto work = [&] {
        workThread = QThread::currentThread();
        // At most about 10000 sleeps of 1 ms, so if Run blocked the event loop the wait ends and
        // the timerFired check fails instead of hanging.
        for (int waited = 0; !timerFired && waited < 10000; ++waited)
            QThread::msleep(1);
        // The queued true must come back here as the answer.
        answer = MsgYesNo(u"继续吗？"_s);
        // Thrown on the work thread; Run must rethrow it on this thread for aborted to be set.
        throw EAbort();
    };
    bool aborted = false;
    try {
        TWorkProgress::Run(u"正在工作"_s, m_main.get(), work);
    } catch (const EAbort &) {
        aborted = true;
    }
    QVERIFY(aborted);
    QVERIFY(timerFired);
    QVERIFY(workThread != uiThread);
    QVERIFY(answer);
    QCOMPARE(m_messages->messages, QStringList{u"继续吗？"_s});
}

QTEST_MAIN(TestBackupWindow)
#include "test_backup_window.moc"
