/*
 * Holds the SQL text that creates the question bank: the catalogue tables, the user-data tables,
 * the reduced tables of a backup file, the indexes and the full-text search table. Each function
 * returns a fresh list of statements and has no shared state. BackupTables reuses UserTables'
 * statements by table name. IndexName reads back an index name from a statement of Indexes.
 * AllStatements joins the catalogue, user and index lists in the order needed to run them.
 */
#include "BankSchema.h"

namespace {

// Option columns A.. of a question table, each as TEXT.
QString OptionColumns(QChar last)
{
    QString columns;
    // The loop runs from 'A' up to last, inclusive. OptionColumns(u'C') gives ",A TEXT,B TEXT,C
    // TEXT". The leading comma lets the result sit straight after the preceding column.
    for (QChar c = u'A'; c <= last; c = QChar(c.unicode() + 1))
        columns += QStringLiteral(",%1 TEXT").arg(c);
    return columns;
}

}  // namespace

namespace BankSchema {

// Boolean defaults are the quoted text 'FALSE': the layer reads a stored 0 as
// true, so a default that an SQLite build might take as the number 0 is wrong.
QStringList CatalogueTables()
{
    // Alongside the catalogue, AllTest also carries per-question user columns (TestedNum, IsFav,
    // Star, UserNoteID, IsRight), and Chapter and Style carry TestedNum and Score. These are the
    // columns that BackupTables copies. ATEST and XTEST get options A to F, A3TestItem and BTEST
    // get A to O, and PDTEST has only A and B.
    return {
        QStringLiteral("CREATE TABLE AppInfo (AppName TEXT,AppEName TEXT,AppVersion TEXT,DbVersion TEXT,"
                       "ErrInfoUrl TEXT,Email TEXT,HomePage TEXT,ShowMcTest BOOLEAN DEFAULT 'FALSE' NOT NULL,"
                       "ExamName TEXT);"),
        QStringLiteral(
            "CREATE TABLE Source (SrcID INTEGER NOT NULL PRIMARY KEY,Source TEXT,Sortid INTEGER DEFAULT 0 NOT NULL);"),
        QStringLiteral(
            "CREATE TABLE Subject (SbjID INTEGER NOT NULL PRIMARY KEY,Subject TEXT,SortID INTEGER DEFAULT 0 NOT NULL);"),
        QStringLiteral(
            "CREATE TABLE Chapter (CptID INTEGER NOT NULL PRIMARY KEY,SrcID INTEGER NOT NULL,SbjID INTEGER NOT NULL,"
            "Chapter TEXT,Sortid INTEGER DEFAULT 0 NOT NULL,TestedNum INTEGER DEFAULT 0 NOT NULL);"),
        QStringLiteral(
            "CREATE TABLE Style (StyleID INTEGER NOT NULL PRIMARY KEY,Style TEXT,Score FLOAT DEFAULT 1 NOT NULL,"
            "Explain TEXT,Type VARCHAR(20),Sortid INTEGER DEFAULT 0 NOT NULL);"),
        QStringLiteral("CREATE TABLE Explain (EplID INTEGER NOT NULL PRIMARY KEY,Explain TEXT);"),
        QStringLiteral("CREATE TABLE TestInfo (InfoID VARCHAR(60) NOT NULL PRIMARY KEY,Title TEXT,Content TEXT);"),
        QStringLiteral(
            "CREATE TABLE AllTest (AllTestID INTEGER NOT NULL PRIMARY KEY,TableName VARCHAR(20) NOT NULL,"
            "TableID INTEGER NOT NULL,StyleID INTEGER NOT NULL,CptID INTEGER NOT NULL,SbjID INTEGER NOT NULL,"
            "SrcID INTEGER NOT NULL,EplID INTEGER DEFAULT -1 NOT NULL,ImgID INTEGER DEFAULT -1 NOT NULL,"
            "OrderID INTEGER DEFAULT 0 NOT NULL,TestedNum INTEGER DEFAULT 0 NOT NULL,"
            "IsFav BOOLEAN DEFAULT 'FALSE' NOT NULL,Star INTEGER DEFAULT 0 NOT NULL,"
            "UserNoteID INTEGER DEFAULT -1 NOT NULL,IsRight BOOLEAN DEFAULT 'FALSE' NOT NULL);"),
        QStringLiteral(
            "CREATE TABLE ATEST (ATestID INTEGER NOT NULL PRIMARY KEY,Maintitle TEXT%1,Answer TEXT,ItemNum INTEGER);")
            .arg(OptionColumns(u'F')),
        QStringLiteral(
            "CREATE TABLE XTEST (XTestID INTEGER NOT NULL PRIMARY KEY,Maintitle TEXT%1,Answer TEXT,ItemNum INTEGER);")
            .arg(OptionColumns(u'F')),
        QStringLiteral("CREATE TABLE A3TEST (A3TestID INTEGER NOT NULL PRIMARY KEY,FrontTitle TEXT);"),
        QStringLiteral(
            "CREATE TABLE A3TestItem (A3TestItemID INTEGER NOT NULL PRIMARY KEY,A3TestID INTEGER NOT NULL,"
            "Maintitle TEXT,ItemOrder INTEGER DEFAULT 0 NOT NULL%1,Answer TEXT,ItemNum INTEGER,"
            "Imgid INTEGER DEFAULT -1 NOT NULL,EplID INTEGER DEFAULT -1 NOT NULL,OrderID INTEGER DEFAULT 0 NOT NULL);")
            .arg(OptionColumns(u'O')),
        QStringLiteral("CREATE TABLE BTEST (BTESTID INTEGER NOT NULL PRIMARY KEY,MainTitle TEXT%1,ItemNum INTEGER);")
            .arg(OptionColumns(u'O')),
        QStringLiteral("CREATE TABLE BTESTItem (BTESTItemID INTEGER NOT NULL PRIMARY KEY,BTESTID INTEGER NOT NULL,"
                       "BTitle TEXT,ItemOrder INTEGER DEFAULT 0 NOT NULL,Answer TEXT,Imgid INTEGER DEFAULT -1 NOT NULL,"
                       "EplID INTEGER DEFAULT -1 NOT NULL,OrderID INTEGER DEFAULT 0 NOT NULL);"),
        QStringLiteral(
            "CREATE TABLE PDTEST (PDTestID INTEGER NOT NULL PRIMARY KEY,Maintitle TEXT,A TEXT,B TEXT,Answer TEXT);"),
        QStringLiteral("CREATE TABLE TKTEST (TKTestID INTEGER NOT NULL PRIMARY KEY,Maintitle TEXT,Answer TEXT);"),
        QStringLiteral("CREATE TABLE JDTEST (JDTestID INTEGER NOT NULL PRIMARY KEY,Maintitle TEXT,Answer TEXT);"),
    };
}

QStringList UserTables()
{
    // Unlike the catalogue, these tables hold only what the user creates while answering, noting
    // and reporting.
    return {
        QStringLiteral(
            "CREATE TABLE History (HistoryID INTEGER NOT NULL PRIMARY KEY,Caption  VARCHAR(100),TestNum INTEGER NOT NULL,"
            "RightTestNum INTEGER NOT NULL,ReplyStartTime DATE NOT NULL,ReplyEndTime DATE NOT NULL,"
            "OldHistoryID INTEGER DEFAULT -1 NOT NULL,Cptid INTEGER DEFAULT -1 NOT NULL,TestKind INTEGER NOT NULL,"
            "Score FLOAT NOT NULL,UserScore FLOAT NOT NULL,ReplyDate DATE NOT NULL); "),
        QStringLiteral("CREATE TABLE ReplyLog (ReplyLogID INTEGER NOT NULL PRIMARY KEY,HistoryID INTEGER NOT NULL,"
                       "AllTestID INTEGER NOT NULL,ChildTableName VARCHAR(20) NOT NULL,ChildTableID INTEGER NOT NULL,"
                       "Answer TEXT NOT NULL,Reply TEXT,Score FLOAT NOT NULL,UserScore FLOAT NOT NULL,"
                       "IsRight BOOLEAN DEFAULT 'FALSE' NOT NULL);"),
        QStringLiteral("CREATE TABLE UserNote (UserNoteID INTEGER NOT NULL PRIMARY KEY,UserNote TEXT NOT NULL);"),
        QStringLiteral(
            "CREATE TABLE ReportError (ReportErrorID INTEGER NOT NULL PRIMARY KEY,AllTestID INTEGER NOT NULL,"
            "Answer TEXT NOT NULL,RightAnswer TEXT,OtherError TEXT,IsReport BOOLEAN DEFAULT 'FALSE' NOT NULL,"
            "IsExport BOOLEAN DEFAULT 'FALSE' NOT NULL);"),
        QStringLiteral("CREATE TABLE UserSetting (UserSettingID INTEGER NOT NULL PRIMARY KEY,TestBgColor TEXT NOT NULL,"
                       "ExtraText1 VARCHAR(50),ExtraText2 VARCHAR(50),LastCptID INTEGER DEFAULT -1 NOT NULL);"),
    };
}

QStringList BackupTables()
{
    // The five user tables are taken from UserTables(), by name, so the bank
    // and its backups cannot drift apart.
    const QStringList user = UserTables();
    // The prefix includes " (" so that a name matches only its own table and never a longer name
    // that starts with it. A name with no statement gives an empty string.
    const auto userTable = [&user](QLatin1String name) {
        const QString prefix = QStringLiteral("CREATE TABLE %1 (").arg(name);
        for (const QString &statement : user)
            if (statement.startsWith(prefix))
                return statement;
        return QString();
    };
    // AllTestid differs from the bank's AllTestID only in case. SQLite compares column names
    // without regard to case, so both name the same column.
    return {
        userTable(QLatin1String("History")),
        userTable(QLatin1String("ReplyLog")),
        userTable(QLatin1String("UserNote")),
        QStringLiteral(
            "CREATE TABLE AllTest (AllTestid INTEGER NOT NULL PRIMARY KEY,TestedNum INTEGER DEFAULT 0 NOT NULL,"
            "IsFav BOOLEAN DEFAULT 'FALSE' NOT NULL,Star INTEGER DEFAULT 0 NOT NULL,"
            "UserNoteID INTEGER DEFAULT -1 NOT NULL,IsRight BOOLEAN DEFAULT 'FALSE' NOT NULL); "),
        QStringLiteral(
            "CREATE TABLE Chapter (CptID INTEGER NOT NULL PRIMARY KEY,TestedNum INTEGER DEFAULT 0 NOT NULL);"),
        userTable(QLatin1String("UserSetting")),
        QStringLiteral("CREATE TABLE Style (StyleID INTEGER NOT NULL PRIMARY KEY,Score FLOAT DEFAULT 1 NOT NULL);"),
        userTable(QLatin1String("ReportError")),
    };
}

QStringList Indexes()
{
    // Every statement has the form "CREATE INDEX <name> ON ...", with single spaces, which
    // IndexName depends on. IX_AllTest_Table serves lookups of AllTest rows by question table and
    // row id.
    return {
        QStringLiteral("CREATE INDEX IX_AllTest_Cpt_Style ON AllTest (CptID,StyleID,OrderID);"),
        QStringLiteral("CREATE INDEX IX_AllTest_Style ON AllTest (StyleID);"),
        // Covers the random draw of a simulated exam: its range, subject and
        // source conditions are read from the index alone.
        QStringLiteral("CREATE INDEX IX_AllTest_Draw ON AllTest (StyleID,SrcID,SbjID,TestedNum,IsRight,IsFav,Star);"),
        QStringLiteral("CREATE INDEX IX_AllTest_Fav ON AllTest (IsFav,StyleID,SbjID);"),
        QStringLiteral("CREATE INDEX IX_AllTest_Sbj ON AllTest (SbjID,StyleID);"),
        QStringLiteral("CREATE INDEX IX_AllTest_Table ON AllTest (TableName,TableID);"),
        QStringLiteral("CREATE INDEX IX_A3TestItem_Group ON A3TestItem (A3TestID,ItemOrder);"),
        // Covers the sorting of shared-stem styles and groups into single-answer
        // and case-analysis ones without reading the sub-questions' texts.
        QStringLiteral("CREATE INDEX IX_A3TestItem_Kind ON A3TestItem (A3TestID,ItemNum,Answer);"),
        QStringLiteral("CREATE INDEX IX_BTESTItem_Group ON BTESTItem (BTESTID,ItemOrder);"),
        QStringLiteral("CREATE INDEX IX_Chapter_Place ON Chapter (SrcID,SbjID);"),
        QStringLiteral("CREATE INDEX IX_ReplyLog_History ON ReplyLog (HistoryID);"),
        // Covers the per-day points of one subject's questions: the replies
        // to the subject's questions without reading the reply texts.
        QStringLiteral("CREATE INDEX IX_ReplyLog_Test ON ReplyLog (AllTestID,HistoryID,Score,UserScore);"),
        // Covers the memory states' reading of the replies (whether each one
        // was given and scored) without a lookup in the table per reply.
        QStringLiteral("CREATE INDEX IX_ReplyLog_Memory ON ReplyLog (AllTestID,HistoryID,UserScore,Reply);"),
    };
}

QString IndexName(const QString &statement)
{
    // This takes the third space-separated field, so "CREATE INDEX IX_AllTest_Style ON AllTest
    // (StyleID);" gives "IX_AllTest_Style".
    return statement.section(u' ', 2, 2);
}

QStringList AllStatements()
{
    // The tables come before the indexes because each index names a table that must already exist
    // when the statements run in this order.
    return CatalogueTables() + UserTables() + Indexes();
}

// Contentless: the search only asks which rows match, and the encoded texts
// would take more room than the questions themselves.
QStringList SearchIndex()
{
    // Creating the table fails on an SQLite library built without the FTS4 module. With content=""
    // the table keeps only the index and no copy of Body.
    return {QStringLiteral("CREATE VIRTUAL TABLE SearchText USING fts4(Body, content=\"\");")};
}

}  // namespace BankSchema
