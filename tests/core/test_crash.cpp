// Crash consistency: a worker process stores attempts, writes backups or
// restores one on a copy of the runtime folder and is killed (SIGKILL) at a
// random moment; after every kill the bank and the backups must be whole.
// Then a disk that fills up while attempts are stored and a backup written.
//
// The kill times come from one seed, logged at the start; set
// QUIZORA_CRASH_SEED to run the same times again.
#include <QtTest>

#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "TestSupport.h"
#include "core/backup/TBackupFileCheck.h"
#include "core/backup/TDataBackup.h"
#include "core/cipher/KeySettings.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/util/Errors.h"

using namespace Qt::StringLiterals;
using TestSupport::Rows;

namespace {

constexpr int KillsPerJob = 25;
// Each job stops killing after this long, so a loaded machine runs fewer rounds instead of timing out.
constexpr int JobSeconds = 35;
constexpr int ReadyMs = 60000;

// The findings of the integrity check, joined; empty for a sound file.
QString IntegrityProblems(const QString &file)
{
    TSQLiteDatabase db(file, KeySettings::DatabaseKey());
    return db.IntegrityProblems().join(u"; "_s);
}

QStringList UserData(const QString &dbFile)
{
    QStringList rows;
    for (const QString &sql : TestSupport::UserDataQueries())
        rows += Rows(dbFile, sql).replaceInStrings(QRegularExpression(u"^"_s), sql.section(u' ', 3, 3) + u": "_s);
    return rows;
}

// The first row where two dumps differ, for a readable failure.
QString FirstDifference(const QStringList &actual, const QStringList &expected)
{
    for (qsizetype i = 0; i < qMax(actual.size(), expected.size()); ++i) {
        if (actual.value(i) != expected.value(i))
            return u"row %1: \"%2\" instead of \"%3\""_s.arg(i).arg(actual.value(i), expected.value(i));
    }
    return {};
}

void Exec(const QString &dbFile, const QStringList &statements)
{
    TSQLiteDatabase db(dbFile, KeySettings::DatabaseKey());
    for (const QString &sql : statements)
        db.RunStatement(sql);
}

// The runtime folder with no attempts and every counter at rest.
QString FreshRuntime(const QTemporaryDir &dir)
{
    const QString root = TestSupport::CopyRuntimeFolder(dir.path());
    Exec(root + u"Data/Maindb.db"_s,
         {u"DELETE FROM History"_s, u"DELETE FROM ReplyLog"_s,
          u"UPDATE AllTest SET TestedNum=0,IsRight='FALSE' WHERE TestedNum<>0 OR IsRight<>'FALSE'"_s,
          u"UPDATE Chapter SET TestedNum=0 WHERE TestedNum<>0"_s, u"UPDATE UserSetting SET LastCptID=-1"_s});
    return root;
}

// Whether a kill left a journal beside the bank, that is, hit a write
// transaction; the next open rolls it back.
int HotJournal(const QString &dbFile)
{
    return QFileInfo(dbFile + u"-journal"_s).size() > 0 ? 1 : 0;
}

// What must hold in a bank after any kill: SQLite finds it whole, every
// attempt has its replies and the counters and flags agree with the replies.
QStringList BankProblems(const QString &dbFile, bool checkLastChapter)
{
    QStringList problems;
    const auto expectNone = [&](const QString &what, const QString &sql) {
        const QStringList rows = Rows(dbFile, sql);
        if (!rows.isEmpty())
            problems.append(what + u": "_s + rows.mid(0, 10).join(u"; "_s));
    };
    if (const QString integrity = IntegrityProblems(dbFile); !integrity.isEmpty())
        problems.append(u"integrity_check: "_s + integrity);
    expectNone(u"attempts without replies"_s,
               u"SELECT HistoryID FROM History WHERE HistoryID NOT IN (SELECT HistoryID FROM ReplyLog)"_s);
    expectNone(u"replies without attempt"_s,
               u"SELECT DISTINCT HistoryID FROM ReplyLog WHERE HistoryID NOT IN (SELECT HistoryID FROM History)"_s);
    // A question counts once per attempt in which it was answered.
    const QString answered = u"SELECT DISTINCT HistoryID,AllTestID FROM ReplyLog WHERE COALESCE(Reply,'')<>''"_s;
    expectNone(u"TestedNum|replies per question"_s,
               u"SELECT a.AllTestID,a.TestedNum,COALESCE(r.n,0) FROM AllTest a LEFT JOIN (SELECT AllTestID,COUNT(*) n "
               "FROM ("_s
                   + answered
                   + u") GROUP BY AllTestID) r ON r.AllTestID=a.AllTestID WHERE a.TestedNum<>COALESCE(r.n,0)"_s);
    expectNone(u"SUM(AllTest.TestedNum)|answered (attempt, question) pairs"_s,
               u"SELECT s,n FROM (SELECT (SELECT IFNULL(SUM(TestedNum),0) FROM AllTest) s,(SELECT COUNT(*) FROM ("_s
                   + answered + u")) n) WHERE s<>n"_s);
    expectNone(u"Chapter.TestedNum|chapter attempts"_s,
               u"SELECT c.CptID,c.TestedNum,COALESCE(h.n,0) FROM Chapter c LEFT JOIN (SELECT Cptid,COUNT(*) n FROM "
               "History WHERE TestKind=1 GROUP BY Cptid) h ON h.Cptid=c.CptID WHERE c.TestedNum<>COALESCE(h.n,0)"_s);
    expectNone(u"SUM(Chapter.TestedNum)|chapter attempts"_s,
               u"SELECT s,n FROM (SELECT (SELECT IFNULL(SUM(TestedNum),0) FROM Chapter) s,"
               "(SELECT COUNT(*) FROM History WHERE TestKind=1) n) WHERE s<>n"_s);
    // The flag follows the question's latest attempt: right with more than 49 per cent of its points.
    expectNone(u"IsRight|latest attempt's points"_s,
               u"SELECT a.AllTestID,a.IsRight,x.s,x.u FROM AllTest a JOIN (SELECT r.AllTestID,SUM(r.Score) s,"
               "SUM(r.UserScore) u FROM ReplyLog r JOIN (SELECT AllTestID,MAX(HistoryID) h FROM ReplyLog GROUP BY "
               "AllTestID) l ON l.AllTestID=r.AllTestID AND l.h=r.HistoryID GROUP BY r.AllTestID) x "
               "ON x.AllTestID=a.AllTestID WHERE (a.IsRight='TRUE')<>(x.s>0 AND x.u*100/x.s>49)"_s);
    if (checkLastChapter)
        expectNone(u"LastCptID|latest chapter attempt"_s,
                   u"SELECT s.LastCptID,IFNULL(h.Cptid,-1) FROM UserSetting s LEFT JOIN (SELECT Cptid FROM History "
                   "WHERE TestKind=1 ORDER BY HistoryID DESC LIMIT 1) h WHERE s.LastCptID<>IFNULL(h.Cptid,-1)"_s);
    return problems;
}

// Every attempt the worker reported as stored ("saved <HistoryID> <units>") is
// there with all its replies.
QStringList MissingAttempts(const QString &dbFile, const QStringList &lines)
{
    QStringList problems;
    for (const QString &line : lines) {
        if (!line.startsWith(u"saved "_s))
            continue;
        const QStringList parts = line.split(u' ');
        const QString stored =
            Rows(dbFile, u"SELECT (SELECT COUNT(*) FROM History WHERE HistoryID=%1)||' '||(SELECT COUNT(*) FROM "
                         "ReplyLog WHERE HistoryID=%1)"_s.arg(parts.value(1).toInt()))
                .value(0);
        if (stored != u"1 "_s + parts.value(2))
            problems.append(u"%1: attempt and replies stored \"%2\""_s.arg(line, stored));
    }
    return problems;
}

QStringList Reported(const QStringList &lines, const QString &prefix)
{
    QStringList values;
    for (const QString &line : lines) {
        if (line.startsWith(prefix))
            values.append(line.mid(prefix.size()));
    }
    return values;
}

// One run of the worker: its output lines and, when it did not end as
// planned, why.
struct WorkerRun
{
    QStringList lines;
    QString failure;
};

QStringList CompleteLines(const QByteArray &output)
{
    QStringList lines = QString::fromUtf8(output).split(u'\n');
    lines.removeLast();  // empty, or a line the kill cut short
    return lines;
}

QString Describe(QProcess &worker, const QByteArray &output)
{
    return u"exit code %1, output \"%2\", errors \"%3\""_s.arg(worker.exitCode())
        .arg(QString::fromUtf8(output).right(2000), QString::fromUtf8(worker.readAllStandardError()).right(2000));
}

// The worker's temporary files go into its runtime folder (args.at(1)): a
// killed restore leaves its work folder behind.
void Start(QProcess &worker, const QStringList &args)
{
    const QString temp = args.at(1) + u"tmp"_s;
    QDir().mkpath(temp);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TMPDIR"_s, temp);
    worker.setProcessEnvironment(environment);
    worker.start(QStringLiteral(QUIZORA_CRASH_WORKER), args);
}

// Starts the worker, waits for "ready", lets it work for workMs and kills it.
WorkerRun RunAndKill(const QStringList &args, int workMs)
{
    QProcess worker;
    Start(worker, args);
    WorkerRun run;
    QByteArray output;
    const QDeadlineTimer readyBy(ReadyMs);
    while (!output.startsWith("ready\n")) {
        if (worker.state() == QProcess::NotRunning || readyBy.hasExpired()) {
            worker.kill();
            worker.waitForFinished();
            run.failure = u"not ready: "_s + Describe(worker, output);
            return run;
        }
        worker.waitForReadyRead(100);
        output += worker.readAllStandardOutput();
    }
    const QDeadlineTimer killAt(workMs);
    while (!killAt.hasExpired() && worker.state() == QProcess::Running) {
        worker.waitForReadyRead(int(qMax<qint64>(1, killAt.remainingTime())));
        output += worker.readAllStandardOutput();
    }
    if (worker.state() == QProcess::NotRunning) {
        output += worker.readAllStandardOutput();
        run.failure = u"ended before the kill: "_s + Describe(worker, output);
        return run;
    }
    worker.kill();  // SIGKILL
    worker.waitForFinished(-1);
    output += worker.readAllStandardOutput();
    run.lines = CompleteLines(output);
    return run;
}

// Runs the worker to its end.
WorkerRun RunToEnd(const QStringList &args)
{
    QProcess worker;
    Start(worker, args);
    WorkerRun run;
    if (!worker.waitForFinished(120000) || worker.exitStatus() != QProcess::NormalExit || worker.exitCode() != 0) {
        worker.kill();
        worker.waitForFinished();
        run.failure = Describe(worker, worker.readAllStandardOutput());
        return run;
    }
    run.lines = CompleteLines(worker.readAllStandardOutput());
    return run;
}

const QRegularExpression FinalName(u"^backup-\\d+\\.bib$"_s);
const QRegularExpression PartialName(u"^backup-\\d+\\.bib\\.[A-Za-z0-9]{6}(-journal)?$"_s);

QByteArray FileBytes(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The partial backups named by the notes of the runtime folder.
QStringList PartialsNoted(const QString &root)
{
    QStringList files;
    const QDir notes(root + u"Data/PartialBackups"_s);
    for (const QString &name : notes.entryList(QDir::Files | QDir::Hidden)) {
        QFile note(notes.filePath(name));
        if (note.open(QIODevice::ReadOnly))
            files.append(QString::fromUtf8(note.readAll()));
    }
    return files;
}

// A backup under its final name is complete: the program accepts it, SQLite
// finds it whole and it holds exactly the bank's user data.
QStringList BackupProblems(const QString &file, const QStringList &bankData)
{
    QStringList problems;
    try {
        TSQLiteDatabase db(file, KeySettings::DatabaseKey());
        const QString refused = TBackupFileCheck::Problem(db, file);
        if (!refused.isEmpty())
            problems.append(file + u": "_s + refused);
    } catch (const QuizoraError &error) {
        problems.append(file + u": "_s + error.message());
        return problems;
    }
    if (const QString integrity = IntegrityProblems(file); !integrity.isEmpty())
        problems.append(file + u": integrity_check "_s + integrity);
    const QString difference = FirstDifference(UserData(file), bankData);
    if (!difference.isEmpty())
        problems.append(file + u": "_s + difference);
    return problems;
}

}  // namespace

class TestCrash : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void freshBankIsWhole();
    void killedSavesLeaveWholeAttempts();
    void killedBackupsLeaveNoPartialFile();
    void killedRestoresChangeAllOrNothing();
    void fullDiskFailsWithoutDamage();

private:
    int KillDelay() { return 5 + int(m_random.bounded(296)); }

    quint32 m_seed = 0;
    QRandomGenerator m_random;
};

void TestCrash::initTestCase()
{
    QVERIFY2(QFileInfo(TestSupport::DistDir() + u"/Data/Maindb.db"_s).isFile(), "the runtime folder is not built");
    bool given = false;
    m_seed = qEnvironmentVariable("QUIZORA_CRASH_SEED").toUInt(&given);
    if (!given)
        m_seed = QRandomGenerator::global()->generate();
    m_random.seed(m_seed);
    qInfo("seed %u (QUIZORA_CRASH_SEED=%u repeats the kill times)", m_seed, m_seed);
}

void TestCrash::freshBankIsWhole()
{
    const QTemporaryDir dir;
    const QString root = FreshRuntime(dir);
    QCOMPARE(BankProblems(root + u"Data/Maindb.db"_s, true), QStringList{});
}

void TestCrash::killedSavesLeaveWholeAttempts()
{
    const QTemporaryDir dir;
    const QString root = FreshRuntime(dir);
    const QString bank = root + u"Data/Maindb.db"_s;
    const QDeadlineTimer budget(JobSeconds * 1000);
    int kills = 0;
    int saved = 0;
    int midTransaction = 0;
    for (; kills < KillsPerJob && !budget.hasExpired(); ++kills) {
        const int delay = KillDelay();
        const WorkerRun run = RunAndKill({u"save"_s, root, QString::number(m_random.generate())}, delay);
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
        midTransaction += HotJournal(bank);
        const QStringList problems = BankProblems(bank, true) + MissingAttempts(bank, run.lines);
        QVERIFY2(problems.isEmpty(),
                 qPrintable(u"seed %1, kill %2 after %3 ms: "_s.arg(m_seed).arg(kills + 1).arg(delay)
                            + problems.join(u"\n"_s)));
        saved += int(Reported(run.lines, u"saved "_s).size());
    }
    qInfo("%d kills (%d in a transaction), %d attempts reported stored, %s in the bank", kills, midTransaction, saved,
          qPrintable(Rows(bank, u"SELECT COUNT(*) FROM History"_s).value(0)));
    QVERIFY(saved > 0);
}

void TestCrash::killedBackupsLeaveNoPartialFile()
{
    const QTemporaryDir dir;
    const QString root = FreshRuntime(dir);
    const QString bank = root + u"Data/Maindb.db"_s;
    const WorkerRun history = RunToEnd({u"save"_s, root, QString::number(m_random.generate()), u"30"_s});
    QVERIFY2(history.failure.isEmpty(), qPrintable(history.failure));
    const QStringList bankData = UserData(bank);
    const QString folder = dir.filePath(u"backups"_s);
    QVERIFY(QDir().mkpath(folder));
    const QDir backups(folder);
    // One backup finished for sure, should every kill on a slow disk come mid-backup.
    const WorkerRun first = RunToEnd({u"backup"_s, root, folder, u"1"_s});
    QVERIFY2(first.failure.isEmpty(), qPrintable(first.failure));

    QSet<QString> checked;
    QStringList leftovers;  // of the last kill: the next start removes them
    QStringList noted;      // the partial files the notes named at the last kill
    int kills = 0;
    int partialsSeen = 0;
    const QDeadlineTimer budget(JobSeconds * 1000);
    for (; kills < KillsPerJob && !budget.hasExpired(); ++kills) {
        const int delay = KillDelay();
        const WorkerRun run = RunAndKill({u"backup"_s, root, folder}, delay);
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
        QStringList problems;
        for (const QString &old : std::as_const(leftovers)) {
            if (!QFileInfo::exists(backups.filePath(old)))
                continue;
            const QString partial = backups.filePath(old.endsWith(u"-journal"_s) ? old.chopped(8) : old);
            problems.append(old + u" is still there after the next start"_s
                            + (noted.contains(partial) ? QString() : u" (no note named it at the kill)"_s));
        }
        leftovers.clear();
        noted = PartialsNoted(root);
        QStringList finals;
        for (const QString &name : backups.entryList(QDir::Files | QDir::Hidden)) {
            if (FinalName.match(name).hasMatch())
                finals.append(name);
            else if (PartialName.match(name).hasMatch()) {
                leftovers.append(name);
                partialsSeen += name.endsWith(u"-journal"_s) ? 0 : 1;
            } else {
                problems.append(u"unexpected file "_s + name);
            }
        }
        for (const QString &file : Reported(run.lines, u"backup "_s)) {
            if (!finals.contains(QFileInfo(file).fileName()))
                problems.append(file + u" was reported written but is missing"_s);
        }
        QString newest;
        for (const QString &name : std::as_const(finals)) {
            if (checked.contains(name))
                continue;
            checked.insert(name);
            problems += BackupProblems(backups.filePath(name), bankData);
            newest = name;
        }
        if (!newest.isEmpty()) {
            // The newest one also goes back into a copy of the bank.
            const QString scratch = dir.filePath(u"scratch.db"_s);
            QFile::remove(scratch);
            QVERIFY(QFile::copy(bank, scratch));
            RecordingMessageSink sink;
            const QString error =
                TestSupport::ErrorOf([&] { TDataBackup(scratch).RestoreFrom(backups.filePath(newest)); });
            if (error != u"<no exception>"_s)
                problems.append(newest + u" does not restore: "_s + error + u' ' + sink.messages.join(u' '));
            else if (const QString difference = FirstDifference(UserData(scratch), bankData); !difference.isEmpty())
                problems.append(newest + u" restores other data: "_s + difference);
        }
        problems += BankProblems(bank, true);
        QVERIFY2(problems.isEmpty(),
                 qPrintable(u"seed %1, kill %2 after %3 ms: "_s.arg(m_seed).arg(kills + 1).arg(delay)
                            + problems.join(u"\n"_s)));
    }
    qInfo("%d kills, %lld complete backups, %d half-written ones left by a kill", kills, qlonglong(checked.size()),
          partialsSeen);
    QVERIFY(!checked.isEmpty());

    // What the last kill left goes at the next start.
    TDataBackup::RemoveLeftovers(bank);
    for (const QString &name : backups.entryList(QDir::Files | QDir::Hidden))
        QVERIFY2(FinalName.match(name).hasMatch(), qPrintable(name + u" was not removed"_s));
    QCOMPARE(QDir(root + u"Data/PartialBackups"_s).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

void TestCrash::killedRestoresChangeAllOrNothing()
{
    const QTemporaryDir dir;
    const QString root = FreshRuntime(dir);
    const QString bank = root + u"Data/Maindb.db"_s;
    // Two backups that differ in attempts, counters, marks and colour.
    const QString first = dir.filePath(u"first.bib"_s);
    const QString second = dir.filePath(u"second.bib"_s);
    WorkerRun run = RunToEnd({u"save"_s, root, QString::number(m_random.generate()), u"15"_s});
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    const QStringList firstData = UserData(bank);
    TDataBackup(bank).BackupTo(first);
    run = RunToEnd({u"save"_s, root, QString::number(m_random.generate()), u"15"_s});
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    Exec(bank,
         {u"UPDATE UserSetting SET TestBgColor='#C0FFEE'"_s,
          u"UPDATE AllTest SET IsFav='TRUE',Star=3 WHERE AllTestID IN (SELECT AllTestID FROM AllTest LIMIT 5)"_s});
    const QStringList secondData = UserData(bank);
    TDataBackup(bank).BackupTo(second);
    QVERIFY(firstData != secondData);
    const QByteArray backupBytes = FileBytes(first) + FileBytes(second);

    int kills = 0;
    int restored = 0;
    int midTransaction = 0;
    const QDeadlineTimer budget(JobSeconds * 1000);
    for (; kills < KillsPerJob && !budget.hasExpired(); ++kills) {
        const int delay = KillDelay();
        const QStringList files = kills % 2 ? QStringList{first, second} : QStringList{second, first};
        run = RunAndKill(QStringList{u"restore"_s, root} + files, delay);
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
        midTransaction += HotJournal(bank);
        QStringList problems = BankProblems(bank, false);
        const QStringList data = UserData(bank);
        if (data != firstData && data != secondData)
            problems.append(u"the user data is neither backup's: against the first "_s
                            + FirstDifference(data, firstData) + u", against the second "_s
                            + FirstDifference(data, secondData));
        QVERIFY2(problems.isEmpty(),
                 qPrintable(u"seed %1, kill %2 after %3 ms: "_s.arg(m_seed).arg(kills + 1).arg(delay)
                            + problems.join(u"\n"_s)));
        restored += int(Reported(run.lines, u"restored "_s).size());
    }
    qInfo("%d kills (%d in a transaction), %d restores finished", kills, midTransaction, restored);
    // A restore only reads the chosen file.
    QVERIFY(FileBytes(first) + FileBytes(second) == backupBytes);
}

void TestCrash::fullDiskFailsWithoutDamage()
{
    const QTemporaryDir dir;
    const QString root = FreshRuntime(dir);
    const QString mount = dir.filePath(u"small"_s);
    const QString out = dir.filePath(u"out"_s);
    QVERIFY(QDir().mkpath(mount) && QDir().mkpath(out));
    // The worker mounts the small disk in a mount namespace of its own.
    const WorkerRun run = RunToEnd({u"diskfull"_s, root, mount, out, QString::number(m_random.generate())});
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    if (run.lines.value(0).startsWith(u"skip "_s))
        QSKIP(qPrintable(u"no private tmpfs: "_s + run.lines.value(0).mid(5)));
    QVERIFY2(run.lines.contains(u"done"_s), qPrintable(run.lines.join(u'\n')));

    const QStringList saveError = Reported(run.lines, u"save-error "_s);
    QVERIFY2(saveError.size() == 1, "no attempt failed on the full disk");
    qInfo("storing an attempt on the full disk: %s", qPrintable(saveError.value(0)));
    QVERIFY2(saveError.value(0).contains(u"database or disk is full"_s), qPrintable(saveError.value(0)));

    const QString bank = out + u"/Maindb.db"_s;
    const QStringList saved = Reported(run.lines, u"saved "_s);
    QVERIFY(!saved.isEmpty());
    QCOMPARE(Rows(bank, u"SELECT COUNT(*) FROM History"_s), QStringList{QString::number(saved.size())});
    QCOMPARE(MissingAttempts(bank, run.lines), QStringList{});
    QCOMPARE(BankProblems(bank, true), QStringList{});

    const QStringList backupError = Reported(run.lines, u"backup-error "_s);
    QVERIFY2(backupError.size() == 1, qPrintable(run.lines.join(u'\n')));
    qInfo("backup onto the full disk: %s",
          qPrintable(QStringList(backupError + Reported(run.lines, u"message "_s)).join(u' ')));
    QVERIFY(!backupError.value(0).isEmpty() || !Reported(run.lines, u"message "_s).isEmpty());
    // Only the bank is left on the small disk: no partial backup, no journal.
    const QStringList files = Reported(run.lines, u"file "_s);
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.value(0).startsWith(u"Data/Maindb.db "_s), qPrintable(files.join(u", "_s)));
}

QTEST_GUILESS_MAIN(TestCrash)
#include "test_crash.moc"
