// Backup and restore of the user's data between real keyed files: the round
// trip, the unkeyed backup, refused files, values that look like SQL, and
// backups that cannot be written.
#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>

#include "FixtureBank.h"
#include "TestSupport.h"
#include "core/backup/TDataBackup.h"
#include "core/cipher/KeySettings.h"
#include "core/db/BankSchema.h"
#include "core/db/ESQLiteException.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteStatement.h"
#include "core/util/Errors.h"
#include "core/util/TClock.h"

using namespace Qt::StringLiterals;

namespace {

// The shipped part of a bank: two chapters, two styles, three questions.
const QStringList ShippedRows = {
    u"INSERT INTO Source VALUES (1,'来源',1)"_s,
    u"INSERT INTO Subject VALUES (1,'内科',1)"_s,
    u"INSERT INTO Chapter (CptID,SrcID,SbjID,Chapter,Sortid) VALUES (10,1,1,'第一章',1),(11,1,1,'第二章',2)"_s,
    u"INSERT INTO Style (StyleID,Style,Score,Explain,Type,Sortid) VALUES "
    "(1,'单选题',1,'','ATEST',1),(2,'填空题',1,'','TKTEST',2)"_s,
    u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID) VALUES "
    "(1,'ATEST',1,1,10,1,1),(2,'ATEST',2,1,10,1,1),(3,'TKTEST',1,2,11,1,1)"_s,
};

// What the user did with it: texts with quotes, line ends and NULLs, scores
// with decimals, every mark and counter away from its default.
const QStringList UserRows = {
    u"INSERT INTO History VALUES (1,'第一章',2,1,'2024-03-05 08:00:00','2024-03-05 08:02:10',-1,10,1,2,1,'2024-03-05'),"
    "(2,'包含“心''脏”的试题',1,0,'2024-03-06 09:00:00','2024-03-06 09:00:30',1,-1,3,2.5,0,'2024-03-06')"_s,
    u"INSERT INTO ReplyLog VALUES (1,1,1,'ATEST',1,'A','A',1,1,'TRUE'),(2,1,2,'ATEST',2,'B',NULL,1,0,'FALSE'),"
    "(3,2,3,'TKTEST',1,'心脏','心''脏; DROP TABLE History',2.5,0,'FALSE')"_s,
    u"INSERT INTO UserNote VALUES (1,'第一行\n第二行 ''引号''')"_s,
    u"INSERT INTO ReportError VALUES (1,3,'心脏','心','答案''有误''','TRUE','FALSE'),(2,1,'A',NULL,NULL,'FALSE','TRUE')"_s,
    u"UPDATE AllTest SET TestedNum=3,IsFav='TRUE',Star=4,UserNoteID=1,IsRight='TRUE' WHERE AllTestID=1"_s,
    u"UPDATE AllTest SET TestedNum=1,Star=2 WHERE AllTestID=3"_s,
    u"UPDATE Chapter SET TestedNum=5 WHERE CptID=10"_s,
    u"UPDATE Style SET Score=2.5 WHERE StyleID=2"_s,
    u"UPDATE UserSetting SET TestBgColor='#C0FFEE',LastCptID=10"_s,
};

const QStringList BackupTableNames = {u"History"_s, u"ReplyLog"_s,    u"UserNote"_s, u"AllTest"_s,
                                      u"Chapter"_s, u"UserSetting"_s, u"Style"_s,    u"ReportError"_s};

// Makes the bank refuse the replies of a restore once it has begun.
const QString RefuseReplies =
    u"CREATE TRIGGER RefuseReplies BEFORE INSERT ON ReplyLog BEGIN SELECT RAISE(ABORT,'refused'); END"_s;

// A raw key that is not the program's.
const QString OtherKey = u"x'00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF'"_s;

// Each value with its storage class, so a number that came back as text shows.
QStringList Rows(TSQLiteDatabase &db, const QString &sql)
{
    TSQLiteStatement query(db.Handle(), sql);
    QStringList rows;
    while (query.Step()) {
        QStringList cells;
        for (int i = 0; i < query.ColumnCount(); ++i) {
            const QVariant value = query.Column(i);
            cells << (value.isNull() ? u"NULL"_s : QString::fromLatin1(value.typeName()) + u':' + value.toString());
        }
        rows << cells.join(u'|');
    }
    return rows;
}

QStringList Rows(const QString &dbFile, const QString &sql)
{
    TSQLiteDatabase db(dbFile, KeySettings::DatabaseKey());
    return Rows(db, sql);
}

QStringList UserData(const QString &dbFile)
{
    TSQLiteDatabase db(dbFile, KeySettings::DatabaseKey());
    QStringList data;
    for (const QString &sql : TestSupport::UserDataQueries())
        data << sql << Rows(db, sql);
    return data;
}

// Every table of the bank, row by row.
QStringList WholeBank(const QString &dbFile)
{
    TSQLiteDatabase db(dbFile, KeySettings::DatabaseKey());
    QStringList names;
    TSQLiteStatement tables(db.Handle(), u"SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"_s);
    while (tables.Step())
        names << tables.ColumnText(0);
    QStringList dump;
    for (const QString &name : names)
        dump << name << Rows(db, u"SELECT * FROM [%1] ORDER BY rowid"_s.arg(name));
    return dump;
}

QByteArray FileBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

bool IsPlainSQLite(const QString &file)
{
    return FileBytes(file).startsWith(QByteArrayLiteral("SQLite format 3"));
}

QStringList FolderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A backup made by hand, keyed with the given key (none: a plain file), with
// one row in most tables, then changed by the extra statements.
void MakeBackupFile(const QString &file, const QString &key, const QStringList &extra = {},
                    const QString &colour = u"#123456"_s)
{
    auto db = key.isEmpty() ? std::make_unique<TSQLiteDatabase>(file) : std::make_unique<TSQLiteDatabase>(file, key);
    for (const QString &statement : BankSchema::BackupTables())
        db->RunStatement(statement);
    // AllTest 999 is a question the bank does not have.
    for (
        const QString &statement :
        {u"INSERT INTO History VALUES (7,'手工备份',1,1,'2024-01-02 08:00:00','2024-01-02 08:01:00',-1,10,1,1,1,'2024-01-02')"_s,
         u"INSERT INTO ReplyLog VALUES (70,7,1,'ATEST',1,'A','A',1,1,'TRUE')"_s,
         u"INSERT INTO AllTest VALUES (1,9,'TRUE',5,-1,'TRUE'),(999,1,'TRUE',1,-1,'TRUE')"_s,
         u"INSERT INTO Chapter VALUES (10,9)"_s, u"INSERT INTO Style VALUES (1,3)"_s})
        db->RunStatement(statement);
    db->RunWithParams(u"INSERT INTO UserSetting VALUES (1,?,NULL,NULL,11)"_s, {colour});
    for (const QString &statement : extra)
        db->RunStatement(statement);
}

// How an operation ended: "ok", "abort" (message, then the silent abort) or
// "sqlite" (a database error).
QString Outcome(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const EAbort &) {
        return u"abort"_s;
    } catch (const ESQLiteException &) {
        return u"sqlite"_s;
    }
    return u"ok"_s;
}

// A bank with shipped rows and the user's data, and the folder for backups.
struct UsedBank
{
    UsedBank()
    {
        bank.Exec(ShippedRows);
        bank.Exec(UserRows);
    }

    QString Path(const QString &name) const { return folder.filePath(name); }

    FixtureBank bank;
    QTemporaryDir folder;
};

enum class BadFile { Shaped, PlainShaped, OtherKey, Text, Empty, Missing, Crafted };

// A kept file of tests/fixtures.
QString Fixture(const QString &name)
{
    return TestSupport::SourceDir() + u"/tests/fixtures/"_s + name;
}

}  // namespace

Q_DECLARE_METATYPE(BadFile)

class TestBackup : public QObject
{
    Q_OBJECT
private slots:
    void defaultFileName();
    void backupThenRestoreReproducesUserData();
    void unkeyedBackupIsRestoredAndLeftAsItWas();
    void unkeyedRestoreOnAFullDiskSaysSo();
    void refusedFileLeavesBankUnchanged_data();
    void refusedFileLeavesBankUnchanged();
    void failureDuringRestoreRollsBack();
    void restoreKeepsTheReplacedDataInASafetyBackup();
    void backupOfAnEarlierEngineRestores();
    void colourFromBackupIsData_data();
    void colourFromBackupIsData();
    void failedBackupLeavesNoFile_data();
    void failedBackupLeavesNoFile();
    void leftoversOfKilledBackupsGoAtStart();
};

void TestBackup::defaultFileName()
{
    QCOMPARE(TDataBackup::DefaultFileName(QDate(2009, 3, 5)), u"2009年03月05日数据备份.bib"_s);
}

// Backup, then restore into an untouched copy of the bank that in the
// meantime has stale rows of its own and another chapter practised last.
void TestBackup::backupThenRestoreReproducesUserData()
{
    FixtureBank fresh;
    fresh.Exec(ShippedRows);
    QStringList stale = {u"UPDATE UserSetting SET LastCptID=11"_s,
                         u"INSERT INTO ReportError VALUES (9,2,'x','y','z','FALSE','FALSE')"_s};
    // Enough stale attempts to fill pages, so the restore frees pages that only the vacuum returns.
    for (int id = 100; id < 400; ++id)
        stale
            << u"INSERT INTO History VALUES (%1,'%2',1,1,'2020-01-01 00:00:00','2020-01-01 00:01:00',-1,-1,2,1,1,'2020-01-01')"_s
                   .arg(id)
                   .arg(QString(200, u'旧'));
    fresh.Exec(stale);

    // The context keeps a connection to its bank open, as in the program.
    fresh.BuildGlobe();

    UsedBank used;
    const QString file = used.Path(TDataBackup::DefaultFileName());
    TDataBackup(used.bank.DbFile()).BackupTo(file);

    QVERIFY(!IsPlainSQLite(file));
    QCOMPARE(FolderEntries(used.folder.path()), QStringList{QFileInfo(file).fileName()});
    QCOMPARE(Rows(file, u"SELECT name FROM sqlite_master ORDER BY rowid"_s), [] {
        QStringList names;
        for (const QString &name : BackupTableNames)
            names << u"QString:"_s + name;
        return names;
    }());

    TDataBackup().RestoreFrom(file);

    QCOMPARE(UserData(fresh.DbFile()), UserData(used.bank.DbFile()));
    QCOMPARE(Rows(fresh.DbFile(), u"SELECT LastCptID FROM UserSetting"_s), QStringList{u"qlonglong:11"_s});
    QCOMPARE(Rows(fresh.DbFile(), u"PRAGMA freelist_count"_s), QStringList{u"qlonglong:0"_s});
}

void TestBackup::unkeyedBackupIsRestoredAndLeftAsItWas()
{
    UsedBank used;
    const QString file = used.Path(u"plain.bib"_s);
    MakeBackupFile(file, QString());
    QVERIFY(IsPlainSQLite(file));
    const QByteArray fileBefore = FileBytes(file);
    const QStringList questionsBefore = Rows(used.bank.DbFile(), u"SELECT AllTestID FROM AllTest"_s);

    TDataBackup(used.bank.DbFile()).RestoreFrom(file);

    // Read through an encrypted copy: the user's file is as it was.
    QCOMPARE(FileBytes(file), fileBefore);
    QCOMPARE(FolderEntries(used.folder.path()), QStringList{u"plain.bib"_s});
    QCOMPARE(Rows(used.bank.DbFile(), u"SELECT HistoryID FROM History"_s), QStringList{u"qlonglong:7"_s});
    QCOMPARE(Rows(used.bank.DbFile(), u"SELECT TestedNum,IsFav,Star FROM AllTest WHERE AllTestID=1"_s),
             QStringList{u"qlonglong:9|QString:TRUE|qlonglong:5"_s});
    QCOMPARE(Rows(used.bank.DbFile(), u"SELECT TestedNum FROM Chapter WHERE CptID=10"_s),
             QStringList{u"qlonglong:9"_s});
    QCOMPARE(Rows(used.bank.DbFile(), u"SELECT Score FROM Style WHERE StyleID=1"_s), QStringList{u"double:3"_s});
    QCOMPARE(Rows(used.bank.DbFile(), u"SELECT TestBgColor,LastCptID FROM UserSetting"_s),
             QStringList{u"QString:#123456|qlonglong:10"_s});
    // The question the bank lacks changed nothing.
    QCOMPARE(Rows(used.bank.DbFile(), u"SELECT AllTestID FROM AllTest"_s), questionsBefore);
}

namespace {

// While it lives, the process cannot write a file past the given size: writes
// fail as on a full disk (the signal that would end the process is ignored).
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    void (*m_handler)(int) = nullptr;
};

}  // namespace

// An unkeyed backup is read from an encrypted copy: when the disk cannot take
// the copy, that is what the message says, not that the file is no backup.
void TestBackup::unkeyedRestoreOnAFullDiskSaysSo()
{
    UsedBank used;
    const QString file = used.Path(u"plain.bib"_s);
    MakeBackupFile(file, QString());
    const QStringList bankBefore = WholeBank(used.bank.DbFile());

    RecordingMessageSink sink;
    {
        const TFileSizeLimit limit(rlim_t(QFileInfo(file).size() / 2));
        QCOMPARE(Outcome([&] { TDataBackup(used.bank.DbFile()).RestoreFrom(file); }), u"abort"_s);
    }
    QCOMPARE(sink.messages.size(), 1);
    QVERIFY2(sink.messages.first().startsWith(u"磁盘空间已满"_s), qPrintable(sink.messages.first()));
    QVERIFY(sink.messages.first().contains(file));
    QCOMPARE(WholeBank(used.bank.DbFile()), bankBefore);
    QCOMPARE(FolderEntries(used.folder.path()), QStringList{u"plain.bib"_s});
}

void TestBackup::refusedFileLeavesBankUnchanged_data()
{
    QTest::addColumn<BadFile>("kind");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("messagePart");

    QString historyWithTextScore = BankSchema::BackupTables().at(0);
    historyWithTextScore.replace(u"Score FLOAT NOT NULL,UserScore"_s, u"Score TEXT NOT NULL,UserScore"_s);

    QTest::newRow("not a database") << BadFile::Text << QStringList() << u"不是本软件的数据备份文件"_s;
    QTest::newRow("another key") << BadFile::OtherKey << QStringList() << u"不是本软件的数据备份文件"_s;
    QTest::newRow("empty file") << BadFile::Empty << QStringList() << u"缺少数据表History"_s;
    QTest::newRow("missing file") << BadFile::Missing << QStringList() << u"不存在"_s;
    QTest::newRow("table missing") << BadFile::Shaped << QStringList{u"DROP TABLE ReportError"_s}
                                   << u"缺少数据表ReportError"_s;
    QTest::newRow("view in place of a table")
        << BadFile::Shaped
        << QStringList{u"DROP TABLE Style"_s, u"CREATE VIEW Style AS SELECT 1 AS StyleID,1.0 AS Score"_s}
        << u"Style不是普通数据表"_s;
    QTest::newRow("extra column")
        << BadFile::Shaped
        << QStringList{u"DROP TABLE Chapter"_s,
                       u"CREATE TABLE Chapter (CptID INTEGER NOT NULL PRIMARY KEY,TestedNum INTEGER DEFAULT 0 NOT NULL,Note TEXT)"_s}
        << u"数据表Chapter的字段"_s;
    QTest::newRow("columns reordered")
        << BadFile::Shaped
        << QStringList{u"DROP TABLE UserNote"_s,
                       u"CREATE TABLE UserNote (UserNote TEXT NOT NULL,UserNoteID INTEGER NOT NULL PRIMARY KEY)"_s}
        << u"数据表UserNote的字段"_s;
    QTest::newRow("column type changed") << BadFile::Shaped
                                         << QStringList{u"DROP TABLE History"_s, historyWithTextScore}
                                         << u"数据表History的字段"_s;
    QTest::newRow("the bank itself") << BadFile::Shaped << QStringList{u"BANK"_s} << u"数据表AllTest的字段"_s;
    // Plain files are checked on an encrypted copy; the user's file stays readable without the key.
    QTest::newRow("plain database, not a backup")
        << BadFile::PlainShaped << QStringList{u"DROP TABLE History"_s} << u"缺少数据表History"_s;
    // Its schema once crashed the database engine as soon as it was read.
    QTest::newRow("crafted schema") << BadFile::Crafted << QStringList() << u"不是本软件的数据备份文件"_s;
    QTest::newRow("plain database, a column changed")
        << BadFile::PlainShaped << QStringList{u"DROP TABLE History"_s, historyWithTextScore}
        << u"数据表History的字段"_s;
    // Values the program could not read back, each named by table, row and column.
    const struct
    {
        const char *name;
        QString change;
        QString messagePart;
    } badValues[] = {
        {"date that is no date", u"UPDATE History SET ReplyDate='garbage'"_s, u"History编号为7的记录的ReplyDate"_s},
        {"date with a time", u"UPDATE History SET ReplyDate='2024-01-02 08:00:00'"_s,
         u"History编号为7的记录的ReplyDate"_s},
        {"impossible day", u"UPDATE History SET ReplyStartTime='2024-02-30 08:00:00'"_s,
         u"History编号为7的记录的ReplyStartTime"_s},
        {"time as a number", u"UPDATE History SET ReplyEndTime=2460000.5"_s, u"History编号为7的记录的ReplyEndTime"_s},
        {"count as text", u"UPDATE History SET TestNum='three'"_s, u"History编号为7的记录的TestNum"_s},
        {"score as text", u"UPDATE ReplyLog SET UserScore='x'"_s, u"ReplyLog编号为70的记录的UserScore"_s},
        {"reply without its attempt", u"UPDATE ReplyLog SET HistoryID=8"_s, u"ReplyLog编号为70的记录的HistoryID"_s},
        {"reply to a question the backup lacks", u"UPDATE ReplyLog SET AllTestID=5"_s,
         u"ReplyLog编号为70的记录的AllTestID"_s},
        {"flag neither TRUE nor FALSE", u"UPDATE AllTest SET IsFav='maybe' WHERE AllTestid=1"_s,
         u"AllTest编号为1的记录的IsFav"_s},
        {"flag in lower case", u"INSERT INTO ReportError VALUES (4,1,'A',NULL,NULL,'true','FALSE')"_s,
         u"ReportError编号为4的记录的IsReport"_s},
        {"chapter counter with a fraction", u"UPDATE Chapter SET TestedNum=1.5"_s,
         u"Chapter编号为10的记录的TestedNum"_s},
        {"style points as text", u"UPDATE Style SET Score='abc'"_s, u"Style编号为1的记录的Score"_s},
    };
    for (const auto &bad : badValues)
        QTest::newRow(bad.name) << BadFile::Shaped << QStringList{bad.change} << bad.messagePart;
}

void TestBackup::refusedFileLeavesBankUnchanged()
{
    QFETCH(BadFile, kind);
    QFETCH(QStringList, changes);
    QFETCH(QString, messagePart);

    UsedBank used;
    QString file = used.Path(u"bad.bib"_s);
    switch (kind) {
    case BadFile::Shaped:
        if (changes == QStringList{u"BANK"_s})
            QVERIFY(QFile::copy(used.bank.DbFile(), file));
        else
            MakeBackupFile(file, KeySettings::DatabaseKey(), changes);
        break;
    case BadFile::PlainShaped:
        MakeBackupFile(file, QString(), changes);
        break;
    case BadFile::OtherKey:
        MakeBackupFile(file, OtherKey);
        break;
    case BadFile::Text:
        WriteFile(file, QByteArrayLiteral("History ReplyLog UserNote: not a database at all\n"));
        break;
    case BadFile::Empty:
        WriteFile(file, QByteArray());
        break;
    case BadFile::Missing:
        break;
    case BadFile::Crafted:
        TestSupport::WriteCraftedSchemaFile(file);
        break;
    }
    const QByteArray fileBefore = FileBytes(file);
    const QStringList bankBefore = WholeBank(used.bank.DbFile());

    RecordingMessageSink sink;
    QCOMPARE(Outcome([&] { TDataBackup(used.bank.DbFile()).RestoreFrom(file); }), u"abort"_s);

    QCOMPARE(sink.messages.size(), 1);
    QVERIFY2(sink.messages.first().contains(messagePart), qPrintable(sink.messages.first()));
    QVERIFY(sink.messages.first().contains(file));
    QCOMPARE(WholeBank(used.bank.DbFile()), bankBefore);
    QCOMPARE(QFile::exists(file), kind != BadFile::Missing);
    QCOMPARE(FileBytes(file), fileBefore);
    QCOMPARE(FolderEntries(used.folder.path()), kind == BadFile::Missing ? QStringList() : QStringList{u"bad.bib"_s});
}

// The replaced tables are emptied before the replies are written; a reply
// the bank then refuses fails the restore, and the whole of it is rolled back.
void TestBackup::failureDuringRestoreRollsBack()
{
    UsedBank used;
    const QString file = used.Path(u"good.bib"_s);
    MakeBackupFile(file, KeySettings::DatabaseKey());
    used.bank.Exec(RefuseReplies);
    const QStringList bankBefore = WholeBank(used.bank.DbFile());

    QCOMPARE(Outcome([&] { TDataBackup(used.bank.DbFile()).RestoreFrom(file); }), u"sqlite"_s);

    QCOMPARE(WholeBank(used.bank.DbFile()), bankBefore);
}

// The safety backup takes the first free dated name beside the bank and can be
// restored itself; a refused file or a failed restore leaves none behind.
void TestBackup::restoreKeepsTheReplacedDataInASafetyBackup()
{
    TClock::Set(QDateTime(QDate(2009, 3, 5), QTime(10, 0)));
    UsedBank used;
    const QString dataFolder = QFileInfo(used.bank.DbFile()).absolutePath();
    const QString taken = dataFolder + u"/2009年03月05日还原前数据备份.bib"_s;
    WriteFile(taken, "taken");
    // The restore's notes folder may stay; backups may not.
    const auto backups = [&] { return QDir(dataFolder).entryList({u"*.bib"_s}, QDir::Files); };
    const QStringList before = UserData(used.bank.DbFile());

    const QString file = used.Path(u"good.bib"_s);
    MakeBackupFile(file, KeySettings::DatabaseKey());
    const QString text = used.Path(u"text.bib"_s);
    WriteFile(text, "no database");
    RecordingMessageSink sink;
    TDataBackup restore(used.bank.DbFile());
    const QString safety = restore.NextSafetyFileName();
    QCOMPARE(safety, dataFolder + u"/2009年03月05日还原前数据备份(2).bib"_s);
    used.bank.Exec(RefuseReplies);
    QCOMPARE(Outcome([&] { restore.RestoreKeepingCurrent(file, safety); }), u"sqlite"_s);
    used.bank.Exec(u"DROP TRIGGER RefuseReplies"_s);
    QCOMPARE(Outcome([&] { restore.RestoreKeepingCurrent(text, safety); }), u"abort"_s);
    QCOMPARE(UserData(used.bank.DbFile()), before);
    QCOMPARE(backups(), QStringList{QFileInfo(taken).fileName()});

    restore.RestoreKeepingCurrent(file, safety);
    QVERIFY(QFileInfo::exists(safety));
    QCOMPARE(Rows(used.bank.DbFile(), u"SELECT HistoryID FROM History"_s), QStringList{u"qlonglong:7"_s});

    TDataBackup(used.bank.DbFile()).RestoreFrom(safety);
    QCOMPARE(UserData(used.bank.DbFile()), before);
    QCOMPARE(FileBytes(taken), QByteArray("taken"));
    QCOMPARE(sink.messages.size(), 1);
    TClock::Reset();
}

// A backup written by SQLCipher 3 (earlier builds): 15 attempts, 681 replies.
void TestBackup::backupOfAnEarlierEngineRestores()
{
    UsedBank used;
    const QString file = used.Path(u"old.bib"_s);
    QVERIFY(QFile::copy(Fixture(u"engine3/backup.bib"_s), file));
    const QByteArray fileBefore = FileBytes(file);

    TDataBackup(used.bank.DbFile()).RestoreFrom(file);

    QCOMPARE(Rows(used.bank.DbFile(), u"SELECT COUNT(*) FROM History"_s), QStringList{u"qlonglong:15"_s});
    QCOMPARE(Rows(used.bank.DbFile(), u"SELECT COUNT(*) FROM ReplyLog"_s), QStringList{u"qlonglong:681"_s});
    QCOMPARE(FileBytes(file), fileBefore);
}

void TestBackup::colourFromBackupIsData_data()
{
    QTest::addColumn<QString>("colour");
    QTest::newRow("quote and statement") << u"#FFF'; DROP TABLE History; --"_s;
    QTest::newRow("quote that sets another column") << u"red',LastCptID='99"_s;
    QTest::newRow("placeholders") << u"%s %d ? :a [MainDb]"_s;
}

void TestBackup::colourFromBackupIsData()
{
    QFETCH(QString, colour);
    UsedBank used;
    const QString file = used.Path(u"colour.bib"_s);
    MakeBackupFile(file, KeySettings::DatabaseKey(), {}, colour);

    TDataBackup(used.bank.DbFile()).RestoreFrom(file);

    QCOMPARE(Rows(used.bank.DbFile(), u"SELECT TestBgColor,LastCptID FROM UserSetting"_s),
             QStringList{u"QString:"_s + colour + u"|qlonglong:10"_s});
    QCOMPARE(Rows(used.bank.DbFile(), u"SELECT HistoryID FROM History"_s), QStringList{u"qlonglong:7"_s});
}

void TestBackup::failedBackupLeavesNoFile_data()
{
    QTest::addColumn<QString>("target");  // relative to the backup folder
    QTest::addColumn<bool>("bankReadable");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("messagePart");

    // Tests run as root, so a folder without write permission would still be
    // writable: a folder whose name is taken by a regular file cannot be.
    QTest::newRow("folder is a regular file") << u"taken/backup.bib"_s << true << u"abort"_s << u"不能在文件夹"_s;
    QTest::newRow("folder missing") << u"nowhere/backup.bib"_s << true << u"abort"_s << u"不能在文件夹"_s;
    QTest::newRow("file exists") << u"taken"_s << true << u"abort"_s << u"已经存在"_s;
    QTest::newRow("bank unreadable") << u"backup.bib"_s << false << u"sqlite"_s << QString();
}

void TestBackup::failedBackupLeavesNoFile()
{
    QFETCH(QString, target);
    QFETCH(bool, bankReadable);
    QFETCH(QString, outcome);
    QFETCH(QString, messagePart);

    UsedBank used;
    WriteFile(used.Path(u"taken"_s), QByteArrayLiteral("someone else's file"));
    QTemporaryDir other;
    const QString notABank = other.filePath(u"notabank.db"_s);
    WriteFile(notABank, QByteArrayLiteral("not a bank"));
    const QString bank = bankReadable ? used.bank.DbFile() : notABank;
    const QStringList bankBefore = bankReadable ? WholeBank(bank) : QStringList();

    RecordingMessageSink sink;
    QCOMPARE(Outcome([&] { TDataBackup(bank).BackupTo(used.Path(target)); }), outcome);

    QCOMPARE(FolderEntries(used.folder.path()), QStringList{u"taken"_s});
    QCOMPARE(FileBytes(used.Path(u"taken"_s)), QByteArrayLiteral("someone else's file"));
    if (!messagePart.isEmpty()) {
        QCOMPARE(sink.messages.size(), 1);
        QVERIFY2(sink.messages.first().contains(messagePart), qPrintable(sink.messages.first()));
    }
    if (bankReadable)
        QCOMPARE(WholeBank(bank), bankBefore);
}

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"

// A backup killed half-way leaves its partial file and the note of it, a
// restore its scratch folder; the next start removes them. Notes of running processes, and notes naming
// files this program does not make, remove nothing.
void TestBackup::leftoversOfKilledBackupsGoAtStart()
{
    UsedBank used;
    const QString notes = QFileInfo(used.bank.DbFile()).absolutePath() + u"/PartialBackups"_s;
    QVERIFY(QDir().mkpath(notes));
    QProcess finished;
    finished.start(u"true"_s);
    QVERIFY(finished.waitForStarted());
    const QString deadPid = QString::number(finished.processId());
    QVERIFY(finished.waitForFinished());
    const QString ownPid = QString::number(QCoreApplication::applicationPid());

    const QString killedPartial = used.Path(u"a.bib.Ab12Cd"_s);
    const QString runningPartial = used.Path(u"b.bib.Ef34Gh"_s);
    const QString usersFile = used.Path(u"notes.txt"_s);
    for (const QString &file : {killedPartial, killedPartial + u"-journal"_s, runningPartial, usersFile})
        WriteFile(file, "x");
    const auto note = [&](const QString &name, const QString &names) {
        WriteFile(notes + u'/' + name, names.toUtf8());
    };
    note(deadPid + u".aaaaaa"_s, killedPartial);
    note(ownPid + u".bbbbbb"_s, runningPartial);
    note(deadPid + u".cccccc"_s, usersFile);
    // The scratch folder of a killed restore.
    QVERIFY(QDir().mkpath(notes + u'/' + deadPid + u".dddddd/sub"_s));
    WriteFile(notes + u'/' + deadPid + u".dddddd/sub/backup.bib"_s, "x");

    TDataBackup::RemoveLeftovers(used.bank.DbFile());

    QCOMPARE(FolderEntries(used.folder.path()), (QStringList{u"b.bib.Ef34Gh"_s, u"notes.txt"_s}));
    QCOMPARE(FolderEntries(notes), QStringList{ownPid + u".bbbbbb"_s});
}
