// The SQLite access layer over SQLCipher, on real keyed files.
#include <QtTest>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <sqlite3.h>

#include "TestSupport.h"
#include "core/db/BankSchema.h"
#include "core/db/ESQLiteException.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteStatement.h"
#include "core/db/TSQLiteTable.h"
#include "core/util/ErrorExplanation.h"

using namespace Qt::StringLiterals;

// Registers TSQLiteKind with Qt's metatype system so that columnKinds_data can declare a column of
// that type and columnKinds can fetch it with QFETCH.
Q_DECLARE_METATYPE(TSQLiteKind)

using TestSupport::ErrorOf;
using TestSupport::NewRawKey;

namespace {

// Returns at most the first `bytes` bytes of the file, and fewer if the file is shorter, so
// callers compare the size or the bytes against kPlainHeader.
QByteArray FileHead(const QString &path, int bytes)
{
    QFile file(path);
    // An unreadable file yields an empty array, which never equals kPlainHeader, so a header check
    // fails instead of throwing.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(bytes);
}

// The 16-byte header that begins every unencrypted SQLite file, its closing NUL included. The
// explicit length keeps that NUL, which the char-pointer constructor alone would stop at. A keyed
// file's first 16 bytes differ from it.
const QByteArray kPlainHeader("SQLite format 3\0", 16);

// Reads the schema of a keyed file with the bare C API and an explicit cipher
// page size, bypassing the layer.
bool RawReadable(const QString &path, const QString &key, int pageSize)
{
    // Each step after the open runs only while `ok` is still true, so the first failure decides
    // the result. The handle is closed in every case.
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    const QByteArray keyBytes = key.toUtf8();
    // The key goes to SQLCipher as its UTF-8 bytes, the same string the layer is handed.
    ok = ok && sqlite3_key(db, keyBytes.constData(), int(keyBytes.size())) == SQLITE_OK;
    // The cipher page size is set after the key and before the first read, when SQLCipher decodes
    // the first page. Callers pass 1024 and TSQLiteDatabase::CipherPageSize to show that only the
    // latter opens the layer's files.
    const QByteArray pragma = "PRAGMA cipher_page_size = " + QByteArray::number(pageSize) + ';';
    ok = ok && sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Reading sqlite_master forces the first page to be decrypted. A wrong key or a wrong page
    // size makes this statement fail, and the function then returns false.
    ok = ok && sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The table name is joined into the SQL as is, so callers pass plain identifiers. count(*) always
// returns one row, so cell 0 of the first row holds the answer.
qint64 CountRows(TSQLiteDatabase &db, const QString &table)
{
    auto result = db.Select(u"SELECT count(*) FROM "_s + table);
    return result->CellInt(0);
}

}  // namespace

class TestSqlite : public QObject
{
    Q_OBJECT

private:
    // Holds every file the tests create. QTemporaryDir removes it with its contents when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // One raw key shared by most tests. Tests that need a second, different key call NewRawKey
    // themselves.
    QString m_key = NewRawKey();
    // Counter behind NewPath. It is incremented before use, so the first name ends in _1 and no
    // two tests share a file.
    int m_fileNumber = 0;

    // A new, not yet existing file name in the temporary folder.
    QString NewPath(const QString &stem = u"db"_s)
    {
        // For example, a third call with stem "bank" gives "bank_3.db" inside m_dir. The file is
        // only named here, not created.
        return m_dir.filePath(u"%1_%2.db"_s.arg(stem).arg(++m_fileNumber));
    }
    // A keyed connection on a new file with one table t(id INTEGER PRIMARY KEY, a TEXT).
    std::unique_ptr<TSQLiteDatabase> NewDb()
    {
        // The caller owns the connection through the unique_ptr. The id primary key of table t is
        // what the step-error rows of errorMessages collide with.
        auto db = std::make_unique<TSQLiteDatabase>(NewPath(), m_key);
        db->RunStatement(u"CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT)"_s);
        return db;
    }

private slots:
    // Every path comes from m_dir, so an invalid temporary folder would make all later tests fail
    // for an unrelated reason.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // ------------------------------------------------------------ opening

    // A contentless full-text table cannot be validated and is no finding; a
    // damaged index still is.
    void integrityProblems()
    {
        // Builds an ordinary table with an index, a contentless fts4 table (content="") and an
        // fts4 table that stores its text. All three must pass the integrity check with no
        // findings.
        const QString path = NewPath();
        TSQLiteDatabase db(path, m_key);
        for (const QString &sql :
             {u"CREATE TABLE t(a)"_s, u"CREATE INDEX i ON t(a)"_s, u"INSERT INTO t VALUES (1),(2)"_s,
              u"CREATE VIRTUAL TABLE SearchText USING fts4(Body, content=\"\")"_s,
              u"INSERT INTO SearchText(docid,Body) VALUES (1,'x y')"_s,
              u"CREATE VIRTUAL TABLE Stored USING fts4(Body)"_s, u"INSERT INTO Stored VALUES ('x y')"_s})
            db.RunStatement(sql);
        QCOMPARE(db.IntegrityProblems(), QStringList());

        // writable_schema lets the stored SQL of index i be rewritten to a descending index while
        // its pages still hold entries in ascending order.
        db.RunStatement(u"PRAGMA writable_schema=ON"_s);
        db.RunStatement(u"UPDATE sqlite_master SET sql='CREATE INDEX i ON t(a DESC)' WHERE name='i'"_s);
        // A second connection is opened because it parses the altered schema afresh. Its check
        // then finds the index entries out of order and names "index i".
        TSQLiteDatabase reopened(path, m_key);
        const QStringList problems = reopened.IntegrityProblems();
        QVERIFY(!problems.isEmpty());
        QVERIFY2(problems.join(u'\n').contains(u"from index i"_s), qPrintable(problems.join(u'\n')));
    }

    void keyedOpenCreatesMissingFile()
    {
        // The file must not exist yet, so the later checks prove that the keyed open created it.
        const QString path = NewPath();
        QVERIFY(!QFile::exists(path));
        {
            TSQLiteDatabase db(path, m_key);
            // A connection opened with a key reports Keyed, and no transaction is open straight
            // after opening.
            QVERIFY(db.Keyed());
            QVERIFY(!db.InTransaction());
            QVERIFY(QFile::exists(path));
            db.RunStatement(u"CREATE TABLE t (a TEXT)"_s);
            db.RunStatement(u"INSERT INTO t VALUES ('x')"_s);
        }
        // The inner scope has closed the connection, so the file is complete on disk before its
        // header and size are checked.
        const QByteArray head = FileHead(path, 16);
        QCOMPARE(head.size(), 16);
        QVERIFY(head != kPlainHeader);
        // A keyed file is written in whole cipher pages, so its size is a multiple of
        // CipherPageSize.
        QCOMPARE(QFileInfo(path).size() % TSQLiteDatabase::CipherPageSize, 0);

        // Reopening with the same key and reading back the one row shows the file is usable, not
        // merely non-empty.
        TSQLiteDatabase again(path, m_key);
        QCOMPARE(CountRows(again, u"t"_s), 1);
    }

    void unkeyedOpenWritesPlainFile()
    {
        const QString path = NewPath();
        {
            // The one-argument constructor opens without a key, so Keyed is false.
            TSQLiteDatabase db(path);
            QVERIFY(!db.Keyed());
            db.RunStatement(u"CREATE TABLE t (a TEXT)"_s);
        }
        // Without a key the file starts with the plain SQLite header, byte for byte.
        QCOMPARE(FileHead(path, 16), kPlainHeader);
    }

    void wrongKeyFails()
    {
        const QString path = NewPath();
        {
            TSQLiteDatabase db(path, m_key);
            db.RunStatement(u"CREATE TABLE t (a TEXT)"_s);
        }
        // ErrorOf runs the lambda and returns the text of the ESQLiteException it throws. A
        // different raw key and a passphrase both give the same wrong-password message.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { TSQLiteDatabase db(path, NewRawKey()); }),
                 u"Failed to open database wrong password"_s);
        // A passphrase is not the raw key either.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { TSQLiteDatabase db(path, u"secret"_s); }),
                 u"Failed to open database wrong password"_s);
        // The file is untouched by the failed attempts.
        TSQLiteDatabase db(path, m_key);
        // After the failed attempts, the right key still opens the file and table t is still
        // empty.
        QCOMPARE(CountRows(db, u"t"_s), 0);
    }

    // A key applied to a plain file gives the same message as a wrong key, so the message alone
    // cannot tell the two cases apart.
    void keyOnPlainFileFails()
    {
        const QString path = NewPath();
        {
            TSQLiteDatabase db(path);
            db.RunStatement(u"CREATE TABLE t (a TEXT)"_s);
        }
        QCOMPARE(ErrorOf<ESQLiteException>([&] { TSQLiteDatabase db(path, m_key); }),
                 u"Failed to open database wrong password"_s);
    }

    void nonDatabaseFile()
    {
        const QString path = NewPath(u"junk"_s);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 8192 bytes of a repeating arithmetic pattern. They match neither the plain header
            // nor a file written by the layer.
            QByteArray junk(8192, '\0');
            for (int i = 0; i < junk.size(); ++i)
                junk[i] = char((i * 37 + 11) & 0xff);
            file.write(junk);
        }
        // With a key, the failure shows at open. Without one, open succeeds and SQLite first reads
        // the file at the first start statement, as the next expected message shows.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { TSQLiteDatabase db(path, m_key); }),
                 u"Failed to open database wrong password"_s);
        // Without a key the first statement (the first start statement) fails.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { TSQLiteDatabase db(path); }),
                 u"Error executing SQL \"PRAGMA SYNCHRONOUS=NORMAL;\" : file is not a database"_s);
    }

    void openFailureNamesTheFile()
    {
        // The folder does not exist. SQLite does not create folders, so both the keyed and the
        // plain open fail, and the message quotes the full path.
        const QString path = m_dir.filePath(u"missing-folder/x.db"_s);
        QCOMPARE(ErrorOf<ESQLiteException>([&] { TSQLiteDatabase db(path); }),
                 u"Failed to open database \""_s + path + u"\" : unable to open database file"_s);
        QCOMPARE(ErrorOf<ESQLiteException>([&] { TSQLiteDatabase db(path, m_key); }),
                 u"Failed to open database \""_s + path + u"\" : unable to open database file"_s);
    }

    void nonAsciiFileName()
    {
        // A name with a space, CJK characters, an underscore and an emoji shows that the path
        // reaches SQLite correctly encoded. The file is found afterwards under exactly that name.
        const QString path = m_dir.filePath(u"题库 备份_😀.db"_s);
        {
            TSQLiteDatabase db(path, m_key);
            db.RunStatement(u"CREATE TABLE t (a TEXT)"_s);
        }
        QVERIFY(QFile::exists(path));
        TSQLiteDatabase db(path, m_key);
        QCOMPARE(CountRows(db, u"t"_s), 0);
    }

    void startStatementsApplied()
    {
        auto db = NewDb();
        QCOMPARE(db->Select(u"PRAGMA synchronous"_s)->CellInt(0), 1);  // NORMAL
        QCOMPARE(db->Select(u"PRAGMA temp_store"_s)->CellInt(0), 2);   // MEMORY
    }

    void cipherPageSizeOfKeyedFiles()
    {
        const QString path = NewPath();
        const QString attachedPath = NewPath(u"attached"_s);
        const QString attachedKey = NewRawKey();
        {
            TSQLiteDatabase db(path, m_key);
            // The whole bank schema is created inside one transaction, so the file holds real
            // tables before it is checked.
            db.BeginTrans();
            for (const QString &statement : BankSchema::AllStatements())
                db.RunStatement(statement);
            db.CommitTrans();
            // A database attached later with its own key gets the same pages.
            db.RunWithParams(u"ATTACH DATABASE ? AS other KEY ?"_s, {attachedPath, attachedKey});
            db.RunStatement(u"CREATE TABLE other.t (a TEXT)"_s);
            db.RunStatement(u"INSERT INTO other.t VALUES ('x')"_s);
            db.RunStatement(u"DETACH DATABASE other"_s);
        }
        // Both the main file and the attached file must pass the same four checks.
        for (const auto &[file, key] : {std::pair(path, m_key), std::pair(attachedPath, attachedKey)}) {
            QVERIFY(FileHead(file, 16) != kPlainHeader);
            QCOMPARE(QFileInfo(file).size() % TSQLiteDatabase::CipherPageSize, 0);
            // Opening with 1024-byte pages fails while opening with CipherPageSize works. So the
            // layer's page size also applies to a file attached under its own key.
            QVERIFY2(!RawReadable(file, key, 1024), qPrintable(file));
            QVERIFY2(RawReadable(file, key, TSQLiteDatabase::CipherPageSize), qPrintable(file));
        }
    }

    void attachKeyedBankToKeyedBackup()
    {
        // The backup's shape: a keyed connection on a new file
        // attaches the bank, keyed alike, and copies rows across.
        const QString bank = NewPath(u"bank"_s);
        // The backup is a new file, keyed with the same key as the bank.
        const QString backup = NewPath(u"backup"_s);
        {
            TSQLiteDatabase db(bank, m_key);
            db.RunStatement(
                u"CREATE TABLE UserNote (UserNoteID INTEGER NOT NULL PRIMARY KEY,UserNote TEXT NOT NULL)"_s);
            db.RunStatement(u"INSERT INTO UserNote VALUES (1, '笔记')"_s);
        }
        {
            TSQLiteDatabase db(backup, m_key);
            db.RunStatement(
                u"CREATE TABLE UserNote (UserNoteID INTEGER NOT NULL PRIMARY KEY,UserNote TEXT NOT NULL)"_s);
            // An ATTACH without KEY is handed the main file's derived key,
            // which cannot read another file: the key has to be given.
            QCOMPARE(
                ErrorOf<ESQLiteException>([&] { db.RunStatement(u"ATTACH DATABASE ["_s + bank + u"] AS MainDb"_s); }),
                u"Error executing SQL statement \"ATTACH DATABASE ["_s + bank
                    + u"] AS MainDb\" : file is not a database"_s);
            // With KEY, the bank's own key is given and the attach succeeds.
            db.RunWithParams(u"ATTACH DATABASE ? AS MainDb KEY ?"_s, {bank, m_key});
            // SELECT * copies by position, which relies on the backup's UserNote having the same
            // columns in the same order as the bank's.
            db.RunStatement(u"INSERT INTO [UserNote] SELECT * FROM MainDb.[UserNote]"_s);
            db.RunStatement(u"DETACH DATABASE MainDb"_s);
        }
        TSQLiteDatabase db(backup, m_key);
        QCOMPARE(db.Select(u"SELECT UserNote FROM UserNote"_s)->CellText(0), u"笔记"_s);
        // The backup written through the attach uses CipherPageSize pages, like the files the
        // layer opens directly.
        QVERIFY(!RawReadable(backup, m_key, 1024));
        QVERIFY(RawReadable(backup, m_key, TSQLiteDatabase::CipherPageSize));
        // The bank still holds its one row after being attached and detached, so the rows were
        // copied, not moved.
        TSQLiteDatabase again(bank, m_key);
        QCOMPARE(again.Select(u"SELECT count(*) FROM UserNote"_s)->CellInt(0), 1);
    }

    // ------------------------------------------------------------ kinds and readers

    void columnKinds_data()
    {
        QTest::addColumn<QString>("declared");  // empty: the value is selected as an expression
        QTest::addColumn<QString>("value");
        // Each row states the kind the table must report for the declared type. The kind follows
        // the declared name, not the stored value.
        QTest::addColumn<TSQLiteKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNull");

        QTest::newRow("INTEGER") << u"INTEGER"_s << u"42"_s << TSQLiteKind::Integer << u"42"_s << false;
        QTest::newRow("integer lower case") << u"integer"_s << u"-7"_s << TSQLiteKind::Integer << u"-7"_s << false;
        // 9007199254740993 is above 2^53, which a double cannot hold exactly. The exact text shows
        // the integer path keeps all 64 bits.
        QTest::newRow("INTEGER 64-bit") << u"INTEGER"_s << u"9007199254740993"_s << TSQLiteKind::Integer
                                        << u"9007199254740993"_s << false;
        // Text stored in an INTEGER column keeps the declared kind Integer, and its text reads
        // "0".
        QTest::newRow("INTEGER holding text") << u"INTEGER"_s << u"'abc'"_s << TSQLiteKind::Integer << u"0"_s << false;
        // A null in an INTEGER column reads as "0" through CellText but is still reported as null.
        QTest::newRow("INTEGER null") << u"INTEGER"_s << u"NULL"_s << TSQLiteKind::Integer << u"0"_s << true;
        // Only exact type names map to a kind. INT and BIGINT fall through to Text, although
        // SQLite itself gives them integer affinity.
        QTest::newRow("INT is text") << u"INT"_s << u"42"_s << TSQLiteKind::Text << u"42"_s << false;
        QTest::newRow("BIGINT is text") << u"BIGINT"_s << u"5"_s << TSQLiteKind::Text << u"5"_s << false;
        QTest::newRow("BOOLEAN") << u"BOOLEAN"_s << u"'TRUE'"_s << TSQLiteKind::Boolean << u"TRUE"_s << false;
        // A null BOOLEAN reads as empty text, unlike the numeric kinds, whose nulls read "0".
        QTest::newRow("BOOLEAN null") << u"BOOLEAN"_s << u"NULL"_s << TSQLiteKind::Boolean << QString() << true;
        QTest::newRow("NUMERIC") << u"NUMERIC"_s << u"2.5"_s << TSQLiteKind::Float << u"2.5"_s << false;
        QTest::newRow("FLOAT") << u"FLOAT"_s << u"0.1"_s << TSQLiteKind::Float << u"0.1"_s << false;
        QTest::newRow("FLOAT holding integer") << u"FLOAT"_s << u"3"_s << TSQLiteKind::Float << u"3"_s << false;
        QTest::newRow("FLOAT null") << u"FLOAT"_s << u"NULL"_s << TSQLiteKind::Float << u"0"_s << true;
        QTest::newRow("DOUBLE") << u"DOUBLE"_s << u"-3.25"_s << TSQLiteKind::Float << u"-3.25"_s << false;
        QTest::newRow("REAL") << u"REAL"_s << u"1.5"_s << TSQLiteKind::Float << u"1.5"_s << false;
        // The declared name is matched as a whole, so "DOUBLE PRECISION" is Text while "DOUBLE" is
        // Float.
        QTest::newRow("DOUBLE PRECISION is text")
            << u"DOUBLE PRECISION"_s << u"1.5"_s << TSQLiteKind::Text << u"1.5"_s << false;
        QTest::newRow("BLOB") << u"BLOB"_s << u"x'414243'"_s << TSQLiteKind::Blob << u"ABC"_s << false;
        // A zero-length blob is reported as null, the same as a stored NULL.
        QTest::newRow("BLOB empty is null") << u"BLOB"_s << u"x''"_s << TSQLiteKind::Blob << QString() << true;
        QTest::newRow("BLOB null") << u"BLOB"_s << u"NULL"_s << TSQLiteKind::Blob << QString() << true;
        // A length in parentheses does not change the kind: VARCHAR(50) is Text.
        QTest::newRow("VARCHAR(50)") << u"VARCHAR(50)"_s << u"'abc'"_s << TSQLiteKind::Text << u"abc"_s << false;
        QTest::newRow("TEXT") << u"TEXT"_s << u"'中文'"_s << TSQLiteKind::Text << u"中文"_s << false;
        QTest::newRow("TEXT null") << u"TEXT"_s << u"NULL"_s << TSQLiteKind::Text << QString() << true;
        QTest::newRow("DATE") << u"DATE"_s << u"'2009-03-05'"_s << TSQLiteKind::Text << u"2009-03-05"_s << false;
        // Without a declared type, the kind comes from the value's storage class. Only this case
        // can report Null.
        QTest::newRow("no type, integer") << QString() << u"42"_s << TSQLiteKind::Integer << u"42"_s << false;
        QTest::newRow("no type, float") << QString() << u"2.5"_s << TSQLiteKind::Float << u"2.5"_s << false;
        QTest::newRow("no type, text") << QString() << u"'abc'"_s << TSQLiteKind::Text << u"abc"_s << false;
        QTest::newRow("no type, blob") << QString() << u"x'00ff'"_s << TSQLiteKind::Blob
                                       << QString::fromLatin1("\x00\xff", 2) << false;
        QTest::newRow("no type, null") << QString() << u"NULL"_s << TSQLiteKind::Null << QString() << true;
    }

    void columnKinds()
    {
        QFETCH(QString, declared);
        QFETCH(QString, value);
        QFETCH(TSQLiteKind, kind);
        QFETCH(QString, text);
        QFETCH(bool, isNull);

        // Each row gets its own new file, so table k never exists beforehand.
        TSQLiteDatabase db(NewPath(), m_key);
        std::unique_ptr<TSQLiteTable> table;
        // An empty declared type means no table is made. The value is selected as an expression,
        // so only its storage class can decide the kind.
        if (declared.isEmpty()) {
            table = db.Select(u"SELECT "_s + value + u" AS v"_s);
        } else {
            db.RunStatement(u"CREATE TABLE k (v "_s + declared + u")"_s);
            db.RunStatement(u"INSERT INTO k VALUES ("_s + value + u")"_s);
            table = db.Select(u"SELECT v FROM k"_s);
        }
        QCOMPARE(table->ColumnCount(), 1);
        QCOMPARE(table->RowCount(), 1);
        // Column names come back upper-cased: the alias v reads "V".
        QCOMPARE(table->ColumnName(0), u"V"_s);
        QCOMPARE(table->ColumnKind(0), kind);
        QCOMPARE(table->CellText(0), text);
        QCOMPARE(table->CellIsNull(0), isNull);
        // CellTextOrEmpty equals CellText except on null cells. There it gives an empty string
        // even where CellText gives "0".
        QCOMPARE(table->CellTextOrEmpty(0), isNull ? QString() : text);
    }

    void cellBool_data()
    {
        QTest::addColumn<QString>("declared");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("error");

        QTest::newRow("TRUE") << u"BOOLEAN"_s << u"'TRUE'"_s << true << QString();
        QTest::newRow("FALSE") << u"BOOLEAN"_s << u"'FALSE'"_s << false << QString();
        // The text is trimmed and compared without regard to case, so ' true ' reads as true.
        QTest::newRow("lower case, spaces") << u"BOOLEAN"_s << u"' true '"_s << true << QString();
        QTest::newRow("False") << u"BOOLEAN"_s << u"'False'"_s << false << QString();
        QTest::newRow("text 0 is true") << u"BOOLEAN"_s << u"'0'"_s << true << QString();
        QTest::newRow("text 1 is false") << u"BOOLEAN"_s << u"'1'"_s << false << QString();
        QTest::newRow("text -1 is false") << u"BOOLEAN"_s << u"'-1'"_s << false << QString();
        QTest::newRow("empty is false") << u"BOOLEAN"_s << u"''"_s << false << QString();
        QTest::newRow("null is false") << u"BOOLEAN"_s << u"NULL"_s << false << QString();
        QTest::newRow("stored number 0 is true") << u"BOOLEAN"_s << u"0"_s << true << QString();
        // The message shows the value trimmed and upper-cased: ' yes' appears as 'YES'. Only a
        // value the reader cannot map raises.
        QTest::newRow("yes raises") << u"BOOLEAN"_s << u"' yes'"_s << false << u"不能将'YES'转换为逻辑值"_s;
        QTest::newRow("INTEGER 1 is false") << u"INTEGER"_s << u"1"_s << false << QString();
        QTest::newRow("INTEGER 0 is true") << u"INTEGER"_s << u"0"_s << true << QString();
        QTest::newRow("INTEGER -1 is false") << u"INTEGER"_s << u"-1"_s << false << QString();
        // For an INTEGER column, 0, 1 and -1 are accepted and 2 raises, with the number quoted in
        // the message.
        QTest::newRow("INTEGER 2 raises") << u"INTEGER"_s << u"2"_s << false << u"不能将'2'转换为逻辑值"_s;
        QTest::newRow("INTEGER null is false") << u"INTEGER"_s << u"NULL"_s << false << QString();
        QTest::newRow("FLOAT 0 is true") << u"FLOAT"_s << u"0"_s << true << QString();
        QTest::newRow("TEXT TRUE") << u"TEXT"_s << u"'TRUE'"_s << true << QString();
    }

    void cellBool()
    {
        QFETCH(QString, declared);
        QFETCH(QString, value);
        QFETCH(bool, expected);
        QFETCH(QString, error);

        TSQLiteDatabase db(NewPath(), m_key);
        db.RunStatement(u"CREATE TABLE b (Flag "_s + declared + u")"_s);
        db.RunStatement(u"INSERT INTO b VALUES ("_s + value + u")"_s);
        auto table = db.Select(u"SELECT Flag FROM b"_s);
        // The lookup by name ignores case: "flag" finds column Flag.
        if (error.isEmpty()) {
            QCOMPARE(table->CellBool(0), expected);
            QCOMPARE(table->CellBoolByName(u"flag"_s), expected);
        } else {
            // For failing rows only the message is compared, and `expected` is not used.
            QCOMPARE(ErrorOf<ESQLiteException>([&] { table->CellBool(0); }), error);
        }
    }

    void cellReaders()
    {
        auto db = NewDb();
        // One column of each declared kind, plus a mixed-case name for the name lookups.
        db->RunStatement(u"CREATE TABLE r (i INTEGER, f FLOAT, t TEXT, b BOOLEAN, x BLOB, MixedCase TEXT)"_s);
        db->RunStatement(u"INSERT INTO r VALUES (3, -2.7, 'txt', 'TRUE', x'0102', 'm')"_s);
        db->RunStatement(u"INSERT INTO r VALUES (NULL, 2.9, NULL, NULL, NULL, NULL)"_s);
        auto table = db->Select(u"SELECT * FROM r"_s);
        QCOMPARE(table->RowCount(), 2);
        // ColumnName upper-cases, while ColumnIndex and CellTextByName match any case.
        QCOMPARE(table->ColumnName(5), u"MIXEDCASE"_s);
        QCOMPARE(table->ColumnIndex(u"mixedcase"_s), 5);
        QCOMPARE(table->CellTextByName(u"MixedCase"_s), u"m"_s);

        QCOMPARE(table->CellInt(0), 3);
        QCOMPARE(table->CellFloat(0), 3.0);
        // The conversion truncates toward zero: -2.7 gives -2, and 2.9 in the next row gives 2.
        QCOMPARE(table->CellInt(1), -2);  // truncated toward zero
        QCOMPARE(table->CellFloat(1), -2.7);
        QCOMPARE(table->CellText(1), u"-2.7"_s);
        // The kind check follows the declared type. CellInt on TEXT and CellFloat on BOOLEAN throw
        // whatever the cell holds.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { table->CellInt(2); }), u"Not an integer or numeric field"_s);
        QCOMPARE(ErrorOf<ESQLiteException>([&] { table->CellFloat(3); }), u"Not an integer or numeric field"_s);
        // CellBlob on a non-null TEXT cell throws, yet on a null cell of any kind it returns an
        // empty array, as the second row shows.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { table->CellBlob(2); }), u"Not a Blob field"_s);
        QCOMPARE(table->CellBlob(4), QByteArray("\x01\x02"));
        QCOMPARE(table->CellBlobText(4), QByteArray("\x01\x02"));

        // NextRow returns true when it moves onto the second row.
        QVERIFY(table->NextRow());
        // A null INTEGER reads 0 and "0", while CellTextOrEmpty gives an empty string.
        QCOMPARE(table->CellInt(0), 0);
        QCOMPARE(table->CellText(0), u"0"_s);
        QCOMPARE(table->CellTextOrEmpty(0), QString());
        QCOMPARE(table->CellInt(1), 2);
        QCOMPARE(table->CellInt(2), 0);  // null cells read 0 whatever the kind
        QCOMPARE(table->CellFloat(2), 0.0);
        QCOMPARE(table->CellText(2), QString());
        QCOMPARE(table->CellBlob(2), QByteArray());  // null cells are no blob error
        QCOMPARE(table->CellBlob(4), QByteArray());
        // A null BOOLEAN reads as false without raising.
        QVERIFY(!table->CellBool(3));

        // Stepping off the last row still returns true. Only AtEnd tells the caller that no row
        // remains.
        QVERIFY(table->NextRow());
        QVERIFY(table->AtEnd());
        // Once at the end, every cell read throws, CellIsNull included.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { table->CellText(0); }), u"Table is at End of File"_s);
        QCOMPARE(ErrorOf<ESQLiteException>([&] { table->CellIsNull(0); }), u"Table is at End of File"_s);
    }

    void emptySelect()
    {
        auto db = NewDb();
        // An empty result still carries its column names and its declared kinds.
        auto table = db->Select(u"SELECT id, a FROM t"_s);
        QCOMPARE(table->RowCount(), 0);
        QVERIFY(table->AtEnd());
        // With no rows, FirstRow and NextRow both return false.
        QVERIFY(!table->FirstRow());
        QVERIFY(!table->NextRow());
        QCOMPARE(table->ColumnCount(), 2);
        QCOMPARE(table->ColumnName(0), u"ID"_s);
        QCOMPARE(table->ColumnName(1), u"A"_s);
        QCOMPARE(table->ColumnKind(0), TSQLiteKind::Integer);
        QCOMPARE(table->ColumnKind(1), TSQLiteKind::Text);
        QCOMPARE(ErrorOf<ESQLiteException>([&] { table->CellText(0); }), u"Table is at End of File"_s);
        QCOMPARE(ErrorOf<ESQLiteException>([&] { table->CellInt(0); }), u"Table is at End of File"_s);
        QCOMPARE(ErrorOf<ESQLiteException>([&] { table->CellBool(1); }), u"Table is at End of File"_s);
        // An expression column of an empty result has no storage class: Null.
        QCOMPARE(db->Select(u"SELECT id + 1 FROM t"_s)->ColumnKind(0), TSQLiteKind::Null);
    }

    void bankAggregates()
    {
        // The full bank schema, so the aggregates run on the real History and ReplyLog tables.
        TSQLiteDatabase db(NewPath(u"bank"_s), m_key);
        db.BeginTrans();
        for (const QString &statement : BankSchema::AllStatements())
            db.RunStatement(statement);
        db.CommitTrans();

        auto count = db.Select(u"SELECT count(*) FROM [History]"_s);
        // count(*) comes back with kind Integer, and on an empty table it reads 0.
        QCOMPARE(count->ColumnKind(0), TSQLiteKind::Integer);
        QCOMPARE(count->CellInt(0), 0);

        // MAX over an empty table returns one row holding NULL. Its kind is Null because an
        // expression column takes its kind from the value.
        auto max = db.Select(u"SELECT MAX([HistoryID]) FROM [History]"_s);
        QCOMPARE(max->RowCount(), 1);
        QCOMPARE(max->ColumnKind(0), TSQLiteKind::Null);
        QCOMPARE(max->CellText(0), QString());
        QVERIFY(max->CellIsNull(0));

        // Without a column list, the values fill History's columns by position, so their number
        // must match the table's columns.
        db.RunStatement(u"INSERT INTO History VALUES (5,'c',1,1,'2009-03-05 10:00:00','2009-03-05 10:01:00',-1,-1,0,"
                        "1.5,1.5,'2009-03-05')"_s);
        max = db.Select(u"SELECT MAX([HistoryID]) FROM [History]"_s);
        // Once a row exists, the same MAX column reports Integer and reads "5".
        QCOMPARE(max->ColumnKind(0), TSQLiteKind::Integer);
        QCOMPARE(max->CellText(0), u"5"_s);

        // Defaults of boolean columns are the text FALSE, which reads false.
        db.RunStatement(u"INSERT INTO ReplyLog (ReplyLogID,HistoryID,AllTestID,ChildTableName,ChildTableID,Answer,"
                        "Score,UserScore) VALUES (1,5,1,'ATEST',1,'A',1,0)"_s);
        // IsRight is missing from the insert, so it holds its schema default. Every kind here
        // comes from the schema's declared types.
        auto log = db.Select(u"SELECT [IsRight], [Score], [ReplyLogID] FROM [ReplyLog]"_s);
        QCOMPARE(log->ColumnKind(0), TSQLiteKind::Boolean);
        QCOMPARE(log->CellText(0), u"FALSE"_s);
        QVERIFY(!log->CellBool(0));
        QCOMPARE(log->ColumnKind(1), TSQLiteKind::Float);
        QCOMPARE(log->ColumnKind(2), TSQLiteKind::Integer);
    }

    void navigation()
    {
        auto db = NewDb();
        db->RunStatement(u"INSERT INTO t VALUES (1,'a'),(2,'b'),(3,'c')"_s);
        auto table = db->Select(u"SELECT a FROM t ORDER BY id"_s);
        QCOMPARE(table->RowCount(), 3);
        QStringList seen;
        // FirstRow, then NextRow until AtEnd. `more` is checked for each row the loop visits.
        for (bool more = table->FirstRow(); !table->AtEnd(); more = table->NextRow()) {
            QVERIFY(more);
            seen << table->CellText(0);
        }
        QCOMPARE(seen, QStringList({u"a"_s, u"b"_s, u"c"_s}));
        // At the end NextRow returns false, and FirstRow rewinds, so the same result can be read
        // again from its first row.
        QVERIFY(!table->NextRow());
        QVERIFY(table->FirstRow());
        QCOMPARE(table->CellText(0), u"a"_s);
    }

    void columnIndexErrors()
    {
        auto db = NewDb();
        auto table = db->Select(u"SELECT id, a FROM t"_s);
        // The lookup ignores case, so "A" finds column a at index 1.
        QCOMPARE(table->ColumnIndex(u"A"_s), 1);
        // An unknown name throws, and the message names the field as the caller gave it.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { table->ColumnIndex(u"nope"_s); }),
                 u"Field not found in dataset: nope"_s);
        // A statement without result columns gives a table without columns.
        auto noColumns = db->Select(u"PRAGMA temp_store = MEMORY;"_s);
        QCOMPARE(noColumns->ColumnCount(), 0);
        // A table without columns gives a different message from an unknown field.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { noColumns->ColumnIndex(u"x"_s); }),
                 u"Field x Not found. Empty dataset"_s);
    }

    // ------------------------------------------------------------ errors

    void errorMessages_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");

        // A failure in preparing the statement reads "Error executing SQL", while a failure in
        // stepping it, two rows down, reads "Error executing SQL statement".
        QTest::newRow("run, prepare error")
            << u"run"_s << u"INSERT INTO nosuch VALUES (1)"_s
            << u"Error executing SQL \"INSERT INTO nosuch VALUES (1)\" : no such table: nosuch"_s;
        // Empty or blank SQL gives the bare message, with no quoted SQL or SQLite text.
        QTest::newRow("run, empty") << u"run"_s << QString() << u"Could not prepare SQL statement"_s;
        QTest::newRow("run, spaces only") << u"run"_s << u"  \n"_s << u"Could not prepare SQL statement"_s;
        QTest::newRow("run, step error")
            << u"run"_s << u"INSERT INTO t VALUES (1, 'again')"_s
            << u"Error executing SQL statement \"INSERT INTO t VALUES (1, 'again')\" : UNIQUE constraint failed: t.id"_s;
        // Percent signs in the SQL appear verbatim in the message, so the message is never passed
        // through a formatter that would replace %1, %s or %d.
        QTest::newRow("run, percent signs kept")
            << u"run"_s << u"SELECT '%1 %s %d' FROM nosuch"_s
            << u"Error executing SQL \"SELECT '%1 %s %d' FROM nosuch\" : no such table: nosuch"_s;
        QTest::newRow("select, prepare error")
            << u"select"_s << u"SELEC 1"_s << u"Error executing SQL \"SELEC 1\" : near \"SELEC\": syntax error"_s;
        QTest::newRow("select, empty") << u"select"_s << u";"_s << u"Could not prepare SQL statement"_s;
        // abs of the smallest 64-bit integer overflows when the statement is stepped, not when it
        // is prepared, so Select reports "Could not retrieve data".
        QTest::newRow("select, step error")
            << u"select"_s << u"SELECT abs(-9223372036854775808)"_s
            << u"Could not retrieve data \"SELECT abs(-9223372036854775808)\" : integer overflow"_s;
        // RunWithParams and RunWithBlob refuse SQL without a ? before running anything.
        QTest::newRow("params, no parameter")
            << u"params"_s << u"INSERT INTO t (a) VALUES ('x')"_s << u"SQL must include a ? parameter"_s;
        // For the parameter runners, a prepare failure reads "Could not prepare SQL statement",
        // followed by the SQL and SQLite's text.
        QTest::newRow("params, prepare error")
            << u"params"_s << u"INSERT INTO nosuch VALUES (?)"_s
            << u"Could not prepare SQL statement \"INSERT INTO nosuch VALUES (?)\" : no such table: nosuch"_s;
        QTest::newRow("params, step error")
            << u"params"_s << u"INSERT INTO t VALUES (1, ?)"_s
            << u"Error executing SQL statement \"INSERT INTO t VALUES (1, ?)\" : UNIQUE constraint failed: t.id"_s;
        // The blank rest after the semicolon holds no statement and raises. The trailing-space
        // test below shows the first statement has already run by then.
        QTest::newRow("params, trailing space")
            << u"params"_s << u"INSERT INTO t (a) VALUES (?); "_s << u"Could not prepare SQL statement"_s;
        QTest::newRow("params, trailing line end")
            << u"params"_s << u"INSERT INTO t (a) VALUES (?);\n"_s << u"Could not prepare SQL statement"_s;
        QTest::newRow("blob, no parameter")
            << u"blob"_s << u"INSERT INTO t (a) VALUES (1)"_s << u"SQL must include a ? parameter"_s;
        QTest::newRow("blob, prepare error")
            << u"blob"_s << u"INSERT INTO nosuch VALUES (?)"_s
            << u"Could not prepare SQL statement \"INSERT INTO nosuch VALUES (?)\" : no such table: nosuch"_s;
        QTest::newRow("blob, step error")
            << u"blob"_s << u"INSERT INTO t VALUES (1, ?)"_s
            << u"Error executing SQL statement \"INSERT INTO t VALUES (1, ?)\" : UNIQUE constraint failed: t.id"_s;
    }

    void errorMessages()
    {
        QFETCH(QString, operation);
        QFETCH(QString, sql);
        QFETCH(QString, message);

        auto db = NewDb();
        // Row id 1 exists, so each step-error row that inserts id 1 hits the UNIQUE constraint.
        db->RunStatement(u"INSERT INTO t VALUES (1, 'first')"_s);
        // The operation column picks the call. Any other value, here "blob", goes to RunWithBlob.
        const QString error = ErrorOf<ESQLiteException>([&] {
            if (operation == u"run"_s)
                db->RunStatement(sql);
            else if (operation == u"select"_s)
                db->Select(sql);
            else if (operation == u"params"_s)
                db->RunWithParams(sql, {u"v"_s});
            else
                db->RunWithBlob(sql, QByteArray("blob"));
        });
        QCOMPARE(error, message);
        // The connection stays usable.
        db->RunStatement(u"INSERT INTO t VALUES (100, 'after')"_s);
        // A statement after the failure succeeds and reads back, so the failed call left nothing
        // open.
        QCOMPARE(db->Select(u"SELECT a FROM t WHERE id = 100"_s)->CellText(0), u"after"_s);
    }

    // ------------------------------------------------------------ RunWithParams, RunWithBlob

    void runWithParamsNoParameterRunsNothing()
    {
        auto db = NewDb();
        // The missing parameter is caught before anything runs: t stays empty.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { db->RunWithParams(u"INSERT INTO t (a) VALUES ('x')"_s, {u"v"_s}); }),
                 u"SQL must include a ? parameter"_s);
        QCOMPARE(CountRows(*db, u"t"_s), 0);
    }

    void runWithParamsTrailingSpaceRunsStatementFirst()
    {
        // SQLite's tail pointer stops right after a statement's semicolon, so
        // the space after it is a rest of its own that holds no statement.
        auto db = NewDb();
        // The INSERT has already run, giving 1 row, when the blank rest raises.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { db->RunWithParams(u"INSERT INTO t (a) VALUES (?); "_s, {u"v"_s}); }),
                 u"Could not prepare SQL statement"_s);
        QCOMPARE(CountRows(*db, u"t"_s), 1);
        // Without the semicolon SQLite's parser takes the trailing white space
        // into the statement: nothing remains.
        db->RunWithParams(u"INSERT INTO t (a) VALUES (?) \n"_s, {u"w"_s});
        // Without the semicolon the trailing blank is part of the statement, so the second row is
        // added without an error.
        QCOMPARE(CountRows(*db, u"t"_s), 2);
    }

    void runWithParamsEveryStatementGetsAllValues()
    {
        auto db = NewDb();
        db->RunStatement(u"CREATE TABLE q (a TEXT, b TEXT)"_s);
        // Each statement binds the list from its first value: the first ? of both gets "one", and
        // the second ? of q gets "two".
        db->RunWithParams(u"INSERT INTO t (a) VALUES (?);INSERT INTO q (a, b) VALUES (?, ?)"_s, {u"one"_s, u"two"_s});
        QCOMPARE(db->Select(u"SELECT a FROM t"_s)->CellText(0), u"one"_s);
        auto q = db->Select(u"SELECT a, b FROM q"_s);
        QCOMPARE(q->CellText(0), u"one"_s);
        QCOMPARE(q->CellText(1), u"two"_s);
        // Values beyond a statement's parameters are ignored; rows of a
        // SELECT are stepped over.
        db->RunWithParams(u"SELECT a FROM t WHERE a = ?"_s, {u"one"_s, u"extra"_s});
        // Fewer values leave the remaining parameters NULL.
        db->RunWithParams(u"INSERT INTO q (a, b) VALUES (?, ?)"_s, {u"only"_s});
        // The missing second value leaves b NULL, and no error is raised.
        QVERIFY(db->Select(u"SELECT b FROM q WHERE a = 'only'"_s)->CellIsNull(0));
    }

    void totalChangesRunningCount()
    {
        auto db = NewDb();
        // The freshly created table counts as no changed rows.
        QCOMPARE(db->TotalChanges(), 0);
        db->RunWithParams(u"INSERT INTO t (a) VALUES (?)"_s, {u"x"_s});
        QCOMPARE(db->TotalChanges(), 1);
        db->RunStatement(u"INSERT INTO t (a) VALUES ('y')"_s);
        db->RunWithParams(u"UPDATE t SET a = ?"_s, {u"z"_s});
        // 1 insert, 1 insert, then an UPDATE touching both rows: 1 + 1 + 2 = 4, a running total
        // for the connection.
        QCOMPARE(db->TotalChanges(), 4);
    }

    // ------------------------------------------------------------ transactions

    void transactions()
    {
        const QString path = NewPath();
        TSQLiteDatabase db(path, m_key);
        db.RunStatement(u"CREATE TABLE t (a TEXT)"_s);

        db.BeginTrans();
        QVERIFY(db.InTransaction());
        // A second BeginTrans throws and leaves the first transaction open.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { db.BeginTrans(); }), u"Transaction already open"_s);
        QVERIFY(db.InTransaction());
        db.RunStatement(u"INSERT INTO t VALUES ('kept')"_s);
        db.CommitTrans();
        QVERIFY(!db.InTransaction());

        db.BeginTrans();
        db.RunStatement(u"INSERT INTO t VALUES ('dropped')"_s);
        db.RollbackTrans();
        QVERIFY(!db.InTransaction());

        // A second connection, opened while db is still open, sees only the committed row. The
        // rolled-back row is gone.
        TSQLiteDatabase other(path, m_key);
        auto rows = other.Select(u"SELECT a FROM t"_s);
        QCOMPARE(rows->RowCount(), 1);
        QCOMPARE(rows->CellText(0), u"kept"_s);

        // Committing with no open transaction passes SQLite's own error through, and InTransaction
        // stays false.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { db.CommitTrans(); }),
                 u"Error executing SQL statement \"COMMIT;\" : cannot commit - no transaction is active"_s);
        QVERIFY(!db.InTransaction());
    }

    void destructorRollsBack()
    {
        const QString path = NewPath();
        {
            TSQLiteDatabase db(path, m_key);
            db.RunStatement(u"CREATE TABLE t (a TEXT)"_s);
            db.RunStatement(u"INSERT INTO t VALUES ('before')"_s);
            // Destroying the connection inside the transaction must undo both the insert and the
            // delete.
            db.BeginTrans();
            db.RunStatement(u"INSERT INTO t VALUES ('lost')"_s);
            db.RunStatement(u"DELETE FROM t WHERE a = 'before'"_s);
        }
        TSQLiteDatabase db(path, m_key);
        auto rows = db.Select(u"SELECT a FROM t"_s);
        QCOMPARE(rows->RowCount(), 1);
        QCOMPARE(rows->CellText(0), u"before"_s);
    }

    // ------------------------------------------------------------ round trips

    void textRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << u"plain text"_s;
        // An empty string must come back as empty and not as null, as the CellIsNull check
        // confirms.
        QTest::newRow("empty") << QString(u""_s);
        QTest::newRow("quotes") << u"He said \"yes\" and it's 'fine' ''"_s;
        QTest::newRow("line breaks") << u"line1\nline2\r\nline3\r\n\ttabbed"_s;
        QTest::newRow("percent signs") << u"100% done %1 %s %d %% %"_s;
        // SQLite's length counts code points: the skin-toned thumb is 2 of them and the family
        // emoji is 5.
        QTest::newRow("emoji") << u"😀 🎉 👍🏽 👨‍👩‍👧"_s;
        QTest::newRow("chinese") << u"下列哪项是正确的？（　）A．甲　B．乙"_s;
        QTest::newRow("html and picture") << u"<b>题</b>[pic1.gif]&nbsp;<br>"_s;
        // Question marks inside a bound value are not parameters.
        QTest::newRow("question marks") << u"why? ?1 ?"_s;
        // 20000 repeats of five code points: length(a) must read 100000.
        QTest::newRow("long") << QString(u"长文本ab"_s).repeated(20000);
    }

    void textRoundTrip()
    {
        QFETCH(QString, text);
        auto db = NewDb();

        // The same text is stored three ways: through RunWithParams, through a prepared statement,
        // and as an SQL literal.
        db->RunWithParams(u"INSERT INTO t (id, a) VALUES (1, ?)"_s, {text});
        TSQLiteStatement insert(db->Handle(), u"INSERT INTO t (id, a) VALUES (?, ?)"_s);
        insert.BindAll({2, text});
        insert.Execute();
        // SQL text itself goes to SQLite as UTF-8.
        QString literal = text;
        // Doubling each single quote is SQL's escape inside a string literal.
        literal.replace(u"'"_s, u"''"_s);
        db->RunStatement(u"INSERT INTO t (id, a) VALUES (3, '"_s + literal + u"')"_s);

        auto table = db->Select(u"SELECT a, length(a) FROM t ORDER BY id"_s);
        QCOMPARE(table->RowCount(), 3);
        // do-while because Select leaves the table on its first row.
        do {
            QCOMPARE(table->CellText(0), text);
            QVERIFY(!table->CellIsNull(0));
            // SQLite counts the characters of the UTF-8 text: code points.
            QCOMPARE(table->CellInt(1), qint64(text.toUcs4().size()));
        } while (table->NextRow() && !table->AtEnd());

        // The equality lookup with the bound text finds all three rows, so all three stored the
        // same characters.
        TSQLiteStatement read(db->Handle(), u"SELECT a FROM t WHERE a = ? ORDER BY id"_s);
        read.Bind(0, text);
        int rows = 0;
        while (read.Step()) {
            QCOMPARE(read.ColumnText(0), text);
            // Column returns a QVariant that holds the same string.
            QCOMPARE(read.Column(0).toString(), text);
            ++rows;
        }
        QCOMPARE(rows, 3);
    }

    void blobRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Bytes 1 to 255 repeating, never 0, separate plain binary data from the NUL case of the
        // next row.
        QByteArray nulFree;
        for (int i = 0; i < 1000; ++i)
            nulFree.append(char(1 + i % 255));
        QByteArray allBytes;
        for (int i = 0; i < 256; ++i)
            allBytes.append(char(i));
        QTest::newRow("NUL-free") << nulFree;
        QTest::newRow("all byte values") << allBytes;
        QTest::newRow("one byte") << QByteArray("\xff", 1);
        QTest::newRow("UTF-8 text bytes") << QString(u"中文😀"_s).toUtf8();
        // 1 << 20 = 1048576 bytes of one value.
        QTest::newRow("one megabyte") << QByteArray(1 << 20, '\x5a');
    }

    void blobRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        auto db = NewDb();
        db->RunStatement(u"CREATE TABLE p (id INTEGER, data BLOB)"_s);
        // One row through RunWithBlob, one through a bound statement: both must read back
        // identically.
        db->RunWithBlob(u"INSERT INTO p VALUES (1, ?)"_s, bytes);
        TSQLiteStatement insert(db->Handle(), u"INSERT INTO p VALUES (?, ?)"_s);
        insert.BindAll({2, bytes});
        insert.Execute();

        auto table = db->Select(u"SELECT data, length(data) FROM p ORDER BY id"_s);
        QCOMPARE(table->RowCount(), 2);
        do {
            QCOMPARE(table->ColumnKind(0), TSQLiteKind::Blob);
            QCOMPARE(table->CellBlob(0), bytes);
            QCOMPARE(table->CellBlobText(0), bytes);
            // CellText of a blob maps each byte to one Latin-1 character.
            QCOMPARE(table->CellText(0), QString::fromLatin1(bytes));
            QCOMPARE(table->CellInt(1), qint64(bytes.size()));
        } while (table->NextRow() && !table->AtEnd());

        TSQLiteStatement read(db->Handle(), u"SELECT data FROM p"_s);
        while (read.Step())
            QCOMPARE(read.Column(0).toByteArray(), bytes);
    }

    void emptyBlob()
    {
        auto db = NewDb();
        db->RunStatement(u"CREATE TABLE p (data BLOB)"_s);
        // An empty QByteArray is stored as a zero-length blob, and the table reads it as a null
        // cell.
        db->RunWithBlob(u"INSERT INTO p VALUES (?)"_s, QByteArray());
        auto table = db->Select(u"SELECT data, typeof(data) FROM p"_s);
        QCOMPARE(table->CellText(1), u"blob"_s);  // stored as a zero-length blob
        QVERIFY(table->CellIsNull(0));            // and read as a null cell
        QCOMPARE(table->CellBlob(0), QByteArray());
    }

    // ------------------------------------------------------------ TSQLiteStatement

    void statementBulkInsertInOneTransaction()
    {
        auto db = NewDb();
        db->RunStatement(u"CREATE TABLE bulk (id INTEGER PRIMARY KEY, n INTEGER, f FLOAT, s TEXT)"_s);
        // 50000 rows inside one transaction, written with a single prepared statement.
        const int rows = 50000;
        db->BeginTrans();
        {
            TSQLiteStatement insert(db->Handle(), u"INSERT INTO bulk VALUES (?, ?, ?, ?)"_s);
            for (int i = 1; i <= rows; ++i) {
                insert.Bind(0, i);
                // 50000 × 1000000007 = 50000000350000, far above 2^31, so the value needs the
                // 64-bit bind.
                insert.Bind(1, qint64(i) * 1000000007LL);
                // Quarters are exact in binary, so the exact comparison below holds.
                insert.Bind(2, i / 4.0);
                insert.Bind(3, u"第%1题"_s.arg(i));
                insert.Execute();
            }
        }
        db->CommitTrans();
        QCOMPARE(CountRows(*db, u"bulk"_s), rows);

        TSQLiteStatement read(db->Handle(), u"SELECT n, f, s FROM bulk WHERE id = ?"_s);
        read.Bind(0, rows);
        QVERIFY(read.Step());
        QCOMPARE(read.ColumnCount(), 3);
        QCOMPARE(read.ColumnInt(0), qint64(rows) * 1000000007LL);
        QCOMPARE(read.Column(1).toDouble(), rows / 4.0);
        QCOMPARE(read.ColumnText(2), u"第%1题"_s.arg(rows));
        // The id is unique, so a second Step finds no row.
        QVERIFY(!read.Step());
    }

    void statementColumnsAndBinds()
    {
        auto db = NewDb();
        db->RunStatement(u"CREATE TABLE v (n INTEGER, b BOOLEAN)"_s);
        TSQLiteStatement insert(db->Handle(), u"INSERT INTO v VALUES (?, ?)"_s);
        // An invalid QVariant binds NULL, and bool true is stored as the text TRUE, as the checks
        // below read.
        insert.BindAll({QVariant(), true});
        insert.Execute();
        insert.BindAll({7, false});
        insert.Execute();
        // Reset clears the bindings: unbound parameters are NULL.
        insert.Bind(0, 8);
        // Reset also drops the 8 bound just before, so the third row is all NULL.
        insert.Reset();
        insert.Execute();

        auto table = db->Select(u"SELECT n, b FROM v ORDER BY rowid"_s);
        QVERIFY(table->CellIsNull(0));
        QCOMPARE(table->CellText(1), u"TRUE"_s);
        QVERIFY(table->CellBool(1));
        table->NextRow();
        QCOMPARE(table->CellText(0), u"7"_s);
        QVERIFY(!table->CellBool(1));
        table->NextRow();
        QVERIFY(table->CellIsNull(0));
        QVERIFY(table->CellIsNull(1));

        TSQLiteStatement select(db->Handle(), u"SELECT NULL, 1, 2.5, 'x', x'01'"_s);
        QVERIFY(select.Step());
        QCOMPARE(select.ColumnCount(), 5);
        // NULL gives an invalid QVariant. The other columns map to LongLong, Double, QString and
        // QByteArray by storage class.
        QVERIFY(!select.Column(0).isValid());
        QCOMPARE(select.Column(1).typeId(), QMetaType::LongLong);
        QCOMPARE(select.Column(1).toLongLong(), 1);
        QCOMPARE(select.Column(2).typeId(), QMetaType::Double);
        QCOMPARE(select.Column(2).toDouble(), 2.5);
        QCOMPARE(select.Column(3).typeId(), QMetaType::QString);
        QCOMPARE(select.Column(3).toString(), u"x"_s);
        QCOMPARE(select.Column(4).typeId(), QMetaType::QByteArray);
        QCOMPARE(select.Column(4).toByteArray(), QByteArray("\x01"));
        QVERIFY(!select.Step());
    }

    void statementErrors()
    {
        auto db = NewDb();
        // The constructor prepares at once and throws with the SQL and SQLite's text.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { TSQLiteStatement s(db->Handle(), u"SELECT * FROM nosuch"_s); }),
                 u"Could not prepare SQL statement \"SELECT * FROM nosuch\" : no such table: nosuch"_s);
        QCOMPARE(ErrorOf<ESQLiteException>([&] { TSQLiteStatement s(db->Handle(), u"  "_s); }),
                 u"Could not prepare SQL statement"_s);

        TSQLiteStatement insert(db->Handle(), u"INSERT INTO t VALUES (?, ?)"_s);
        QVERIFY(ErrorOf<ESQLiteException>([&] {
                    // Indices are zero-based (Bind(0, …) elsewhere), so index 5 is out of range
                    // for two parameters. Only the message's start is fixed.
                    insert.Bind(5, 1);
                }).startsWith(u"Error binding parameter 5 \"INSERT INTO t VALUES (?, ?)\""_s));
        insert.BindAll({1, u"a"_s});
        insert.Execute();
        insert.BindAll({1, u"b"_s});
        // A failed Execute leaves the statement usable: the next bind and execute succeed, giving
        // 2 rows.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { insert.Execute(); }),
                 u"Error executing SQL statement \"INSERT INTO t VALUES (?, ?)\" : UNIQUE constraint failed: t.id"_s);
        // Reusable after the failure.
        insert.BindAll({2, u"c"_s});
        insert.Execute();
        QCOMPARE(CountRows(*db, u"t"_s), 2);
    }

    // ------------------------------------------------------------ keys

    void applyKeyRefusesEmptyKey()
    {
        TSQLiteDatabase db(NewPath());
        // An empty key is refused with false, and the connection stays unkeyed.
        QVERIFY(!db.ApplyKey(QString()));
        QVERIFY(!db.Keyed());
    }

    void changeKeyOfKeyedFile()
    {
        const QString path = NewPath();
        const QString newKey = NewRawKey();
        {
            TSQLiteDatabase db(path, m_key);
            db.RunStatement(u"CREATE TABLE t (a TEXT)"_s);
            db.RunStatement(u"INSERT INTO t VALUES ('中文')"_s);
            // ChangeKey takes the old and the new key on the open connection, and the data stays
            // readable at once.
            QVERIFY(db.ChangeKey(m_key, newKey));
            QVERIFY(db.Keyed());
            QCOMPARE(db.Select(u"SELECT a FROM t"_s)->CellText(0), u"中文"_s);
        }
        // After the change the old key fails like any wrong key.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { TSQLiteDatabase db(path, m_key); }),
                 u"Failed to open database wrong password"_s);
        TSQLiteDatabase db(path, newKey);
        QCOMPARE(db.Select(u"SELECT a FROM t"_s)->CellText(0), u"中文"_s);
        QVERIFY(!RawReadable(path, newKey, 1024));
        QVERIFY(RawReadable(path, newKey, TSQLiteDatabase::CipherPageSize));
    }

    void changeKeyEncryptsPlainFileInPlace()
    {
        const QString path = NewPath(u"plain"_s);
        {
            TSQLiteDatabase db(path);
            for (const QString &statement : BankSchema::UserTables())
                db.RunStatement(statement);
            db.RunWithParams(u"INSERT INTO UserNote VALUES (1, ?)"_s, {u"笔记 'note' 😀"_s});
            QCOMPARE(FileHead(path, 16), kPlainHeader);

            // An empty old key turns the open plain file into a keyed one, which the same object
            // goes on using.
            QVERIFY(db.ChangeKey(QString(), m_key));
            QVERIFY(db.Keyed());
            // The same object goes on working, now on the keyed file.
            QCOMPARE(db.Select(u"SELECT UserNote FROM UserNote"_s)->CellText(0), u"笔记 'note' 😀"_s);
            db.RunStatement(u"INSERT INTO UserNote VALUES (2, 'second')"_s);
        }
        // No file with the ".rekey" suffix remains next to the bank once the connection has
        // closed.
        QVERIFY(!QFile::exists(path + u".rekey"_s));
        QVERIFY(FileHead(path, 16) != kPlainHeader);
        QVERIFY(!RawReadable(path, m_key, 1024));
        QVERIFY(RawReadable(path, m_key, TSQLiteDatabase::CipherPageSize));
        // ErrorOf returns "<no exception>" when nothing is thrown, so this asserts that an unkeyed
        // open now fails in some way.
        QVERIFY(ErrorOf<ESQLiteException>([&] { TSQLiteDatabase db(path); }) != u"<no exception>"_s);

        TSQLiteDatabase db(path, m_key);
        auto notes = db.Select(u"SELECT UserNote FROM UserNote ORDER BY UserNoteID"_s);
        QCOMPARE(notes->RowCount(), 2);
        QCOMPARE(notes->CellText(0), u"笔记 'note' 😀"_s);
        // The keyed file holds as many schema entries as UserTables has statements, so the
        // re-encryption added no object.
        QCOMPARE(db.Select(u"SELECT count(*) FROM sqlite_master"_s)->CellInt(0),
                 qint64(BankSchema::UserTables().size()));
    }

    // The failures as the engine reports them, and what the user is told.
    void failuresAreExplainedInWords()
    {
        const QString damaged = NewPath();
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 8192 bytes of one character, which no open can read as a database.
        file.write(QByteArray(8192, 'x'));
        file.close();
        // ErrorOf with its default type argument collects the message. Only ExplainError's wording
        // is checked, by its start.
        const QString openError = ErrorOf<>([&] { TSQLiteDatabase db(damaged, m_key); });
        QVERIFY2(ExplainError(openError).startsWith(u"题库文件已经损坏"_s), qPrintable(openError));

        TSQLiteDatabase db(NewPath(), m_key);
        db.RunStatement(u"CREATE TABLE t (a BLOB)"_s);
        // A file that may not grow stands for a full disk.
        const qint64 pages = db.Select(u"PRAGMA page_count"_s)->CellInt(0);
        db.Select(u"PRAGMA max_page_count = "_s + QString::number(pages));
        const QString fullError = ErrorOf<>([&] { db.RunStatement(u"INSERT INTO t VALUES (zeroblob(100000))"_s); });
        QVERIFY2(ExplainError(fullError).startsWith(u"磁盘空间已满"_s), qPrintable(fullError));

        // query_only makes each later write fail, which ExplainError words like a read-only data
        // folder.
        db.RunStatement(u"PRAGMA query_only = ON"_s);
        const QString readOnlyError = ErrorOf<>([&] { db.RunStatement(u"INSERT INTO t VALUES (1)"_s); });
        QVERIFY2(ExplainError(readOnlyError).startsWith(u"数据文件夹是只读的"_s), qPrintable(readOnlyError));

        // The program's own messages already say what to do.
        QCOMPARE(ExplainError(u"文件x不存在，请填写正确的数据备份文件。"_s), QString());
    }
};

// Builds main with a QCoreApplication and no GUI, then runs every private slot in turn.
QTEST_GUILESS_MAIN(TestSqlite)
#include "test_sqlite.moc"
