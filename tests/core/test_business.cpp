// The business-object base and its in-memory result set, on real
// keyed banks made with the bank schema.
#include <QtTest>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

#include "TestSupport.h"
#include "core/cipher/KeySettings.h"
#include "core/db/BankSchema.h"
#include "core/db/ESQLiteException.h"
#include "core/db/TLanBs_Main.h"
#include "core/db/TResultSet.h"
#include "core/db/TSQLiteDatabase.h"

using namespace Qt::StringLiterals;

using TestSupport::ErrorOf;
using TestSupport::NewRawKey;

namespace {

// A business object on a file with an explicit key (empty: no key), as the
// backup object opens its file.
class KeyedObject : public TLanBs_Base
{
public:
    // The key is handed straight to the base, which opens the file during construction, so a wrong
    // key raises before the object exists and an empty key opens the file with no key, as the
    // tests below show.
    KeyedObject(const QString &file, const QString &key) : TLanBs_Base(file, key) {}
};

// The GetNewID shape of the history object.
class HistoryObject : public KeyedObject
{
public:
    using KeyedObject::KeyedObject;
    // Returns the current maximum id rather than the next free one: on an empty History table MAX
    // is null and the test reads 0, and after a row with id 7 is inserted it reads 7.
    qint64 GetNewID() override { return MaxIdFrom(u"SELECT MAX([HistoryID]) FROM [History]"_s); }
};

// A bank with the full schema and a few catalogue rows.
void MakeBank(const QString &path, const QString &key)
{
    // Opens the file with the given key and writes the whole schema and the catalogue rows in one
    // transaction, so they are committed together by the CommitTrans at the end.
    TSQLiteDatabase db(path, key);
    db.BeginTrans();
    for (const QString &statement : BankSchema::AllStatements())
        db.RunStatement(statement);
    // Row 1 leaves Explain NULL for the null-text checks; the scores 1.5 and 2 check that a float
    // reads back as "1.5" and "2" with no trailing ".0".
    db.RunStatement(u"INSERT INTO Style (StyleID,Style,Score,Explain,Type,Sortid) VALUES "
                    "(1,'单选题',1.5,NULL,'ATEST',2),(2,'多选题',2,'每题2分','XTEST',1)"_s);
    // Only row 1 has IsFav 'TRUE', so a lookup on IsFav=false yields ids 3 and 2; IsRight and Star
    // are left to their column defaults.
    db.RunStatement(u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID,IsFav) VALUES "
                    "(1,'ATEST',1,1,1,1,1,'TRUE'),(2,'ATEST',2,1,1,1,1,'FALSE'),(3,'XTEST',1,2,1,1,1,'FALSE')"_s);
    // Two notes exist, so a test that adds id 3 expects a count of 3, and deleting note 1 leaves
    // only note 2.
    db.RunStatement(u"INSERT INTO UserNote VALUES (1,'note one'),(2,'note two')"_s);
    // Picture gives the blob test a table with a BLOB column.
    db.RunStatement(u"CREATE TABLE Picture (PicID INTEGER NOT NULL PRIMARY KEY, Data BLOB)"_s);
    db.CommitTrans();
}

}  // namespace

// Each test builds its own fresh bank through NewBank, so no test sees another test's writes.
class TestBusiness : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // All banks from NewBank share this key; the wrong-key tests use a fresh NewRawKey instead.
    QString m_key = NewRawKey();
    int m_fileNumber = 0;

    QString NewBank()
    {
        // The counter is incremented first, so the files are bank_1.db, bank_2.db, and so on, each
        // new within the temporary directory.
        const QString path = m_dir.filePath(u"bank_%1.db"_s.arg(++m_fileNumber));
        MakeBank(path, m_key);
        return path;
    }

private slots:
    // Every bank path comes from m_dir, so nothing can run unless the directory was created.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void openDataSetFieldTypes()
    {
        KeyedObject object(NewBank(), m_key);
        auto styles = object.OpenDataSet(u"SELECT * FROM [Style] ORDER BY [StyleID]"_s);
        QCOMPARE(styles->RecordCount(), 2);
        QCOMPARE(styles->FieldCount(), 6);
        // FieldName reports the column name upper-cased, while FieldByName matches any case, as
        // the next three lookups show.
        QCOMPARE(styles->FieldName(0), u"STYLEID"_s);
        QVERIFY(!styles->Eof());

        QCOMPARE(styles->FieldByName(u"styleid"_s).Type(), TFieldType::Integer);
        QCOMPARE(styles->FieldByName(u"StyleID"_s).AsInteger(), 1);
        QCOMPARE(styles->FieldByName(u"STYLEID"_s).AsString(), u"1"_s);
        QCOMPARE(styles->FieldByName(u"Style"_s).Type(), TFieldType::Text);
        QCOMPARE(styles->FieldByName(u"Style"_s).AsString(), u"单选题"_s);
        QCOMPARE(styles->FieldByName(u"Score"_s).Type(), TFieldType::Float);
        QCOMPARE(styles->FieldByName(u"Score"_s).AsFloat(), 1.5);
        QCOMPARE(styles->FieldByName(u"Score"_s).AsString(), u"1.5"_s);
        // A null text cell is an empty text field.
        QVERIFY(styles->FieldByName(u"Explain"_s).IsEmpty());
        QCOMPARE(styles->FieldByName(u"Explain"_s).AsString(), QString());
        QCOMPARE(styles->FieldByName(u"Type"_s).AsString(), u"ATEST"_s);  // VARCHAR(20): text

        // Moves to the second Style row, whose score 2 reads back as "2".
        styles->Next();
        QCOMPARE(styles->FieldByName(u"Score"_s).AsString(), u"2"_s);
        // Index 3 holds the Explain cell, which is non-null on this row.
        QCOMPARE(styles->Field(3).AsString(), u"每题2分"_s);
        styles->Next();
        // Two Next calls from the first of two rows reach the end.
        QVERIFY(styles->Eof());

        auto flags = object.OpenDataSet(u"SELECT [IsFav], [IsRight], [Star] FROM [AllTest] ORDER BY [AllTestID]"_s);
        QCOMPARE(flags->Field(0).Type(), TFieldType::Boolean);
        QVERIFY(flags->Field(0).AsBoolean());
        // A Boolean field reads back as "True" or "False", not in the stored 'TRUE' spelling.
        QCOMPARE(flags->Field(0).AsString(), u"True"_s);
        QVERIFY(!flags->Field(1).AsBoolean());  // the default 'FALSE'
        QCOMPARE(flags->Field(1).AsString(), u"False"_s);
        // Star's default reads as 0 and is not empty, so the default is a real value and not a
        // null.
        QCOMPARE(flags->Field(2).AsInteger(), 0);
        QVERIFY(!flags->Field(2).IsEmpty());
    }

    void fieldByNameUnknownRaises()
    {
        KeyedObject object(NewBank(), m_key);
        auto result = object.OpenDataSet(u"SELECT [StyleID] FROM [Style]"_s);
        // The message names the missing field; an index past the last column (this result has only
        // column 0) also raises.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { result->FieldByName(u"NoSuchField"_s); }),
                 u"Field not found in result set: NoSuchField"_s);
        QVERIFY(ErrorOf<ESQLiteException>([&] { result->Field(1); }) != u"<no exception>"_s);
    }

    // MAX over an empty table still yields one row holding a null, and a null with no declared
    // column type comes out as an empty Text field.
    void maxOverEmptyTableIsOneEmptyTextRecord()
    {
        KeyedObject object(NewBank(), m_key);
        auto result = object.OpenDataSet(u"SELECT MAX([HistoryID]) FROM [History]"_s);
        QCOMPARE(result->RecordCount(), 1);
        QCOMPARE(result->FieldCount(), 1);
        QCOMPARE(result->Field(0).Type(), TFieldType::Text);
        QVERIFY(result->Field(0).IsEmpty());
        QCOMPARE(result->Field(0).AsString(), QString());
    }

    // Nulls in typed columns read as the zero of their type: integer 0 and "0", float 0.0, boolean
    // "False", and an empty text.
    void nullCellsOfTypedColumns()
    {
        KeyedObject object(NewBank(), m_key);
        object.ExecSQL(u"CREATE TABLE n (i INTEGER, f FLOAT, b BOOLEAN, t TEXT)"_s);
        object.ExecSQL(u"INSERT INTO n VALUES (NULL, NULL, NULL, NULL)"_s);
        auto result = object.OpenDataSet(u"SELECT * FROM n"_s);
        QCOMPARE(result->FieldByName(u"i"_s).AsInteger(), 0);
        QCOMPARE(result->FieldByName(u"i"_s).AsString(), u"0"_s);
        QCOMPARE(result->FieldByName(u"f"_s).AsFloat(), 0.0);
        QCOMPARE(result->FieldByName(u"b"_s).AsString(), u"False"_s);
        QVERIFY(result->FieldByName(u"t"_s).IsEmpty());
    }

    // An empty result still knows its columns and is at Eof from the start; reading a field there
    // gives empty or zero instead of raising.
    void emptyResultAndNavigation()
    {
        KeyedObject object(NewBank(), m_key);
        auto empty = object.OpenDataSet(u"SELECT [HistoryID], [Caption] FROM [History]"_s);
        QCOMPARE(empty->RecordCount(), 0);
        QVERIFY(empty->Eof());
        QCOMPARE(empty->FieldCount(), 2);
        QVERIFY(empty->FieldByName(u"Caption"_s).IsEmpty());
        QCOMPARE(empty->FieldByName(u"HistoryID"_s).AsInteger(), 0);

        auto rows = object.OpenDataSet(u"SELECT [AllTestID] FROM [AllTest] ORDER BY [AllTestID]"_s);
        QList<qint64> ids;
        for (rows->First(); !rows->Eof(); rows->Next())
            ids << rows->Field(0).AsInteger();
        QCOMPARE(ids, QList<qint64>({1, 2, 3}));
        // Next at the end keeps Eof true, and First rewinds to the first row.
        rows->Next();  // stays at the end
        QVERIFY(rows->Eof());
        rows->First();
        QCOMPARE(rows->Field(0).AsInteger(), 1);
    }

    // Text converts to integer after trimming spaces (" 7 " gives 7), while non-numeric text
    // raises EConvertError; float to integer rounds halves away from zero, so 2.5 gives 3 and -2.5
    // gives -3.
    void fieldConversions()
    {
        KeyedObject object(NewBank(), m_key);
        auto result = object.OpenDataSet(u"SELECT '42' AS t, ' 7 ' AS s, 'abc' AS x, 2.5 AS f, -2.5 AS g"_s);
        QCOMPARE(result->FieldByName(u"t"_s).AsInteger(), 42);
        QCOMPARE(result->FieldByName(u"s"_s).AsInteger(), 7);
        QCOMPARE(result->FieldByName(u"t"_s).AsFloat(), 42.0);
        QVERIFY(ErrorOf<EConvertError>([&] { result->FieldByName(u"x"_s).AsInteger(); }) != u"<no exception>"_s);
        QCOMPARE(result->FieldByName(u"f"_s).AsInteger(), 3);  // rounded, as a float field does
        QCOMPARE(result->FieldByName(u"g"_s).AsInteger(), -3);
        QCOMPARE(result->FieldByName(u"x"_s).AsBytes(), QByteArray("abc"));
        // A field outlives its result set.
        const TField field = result->FieldByName(u"x"_s);
        // Releasing the result set leaves the TField readable, so a field holds its own value.
        result.reset();
        QCOMPARE(field.AsString(), u"abc"_s);
    }

    void blobThroughExecSQLWithBlob()
    {
        KeyedObject object(NewBank(), m_key);
        // The 512 bytes run through 0 to 255 twice, zero bytes included, so the compare shows that
        // embedded NULs survive storage.
        QByteArray bytes;
        for (int i = 0; i < 512; ++i)
            bytes.append(char(i & 0xff));
        object.ExecSQLWithBlob(u"INSERT INTO Picture (PicID, Data) VALUES (1, ?)"_s, bytes);
        // An empty QByteArray is stored as the second row, which reads back empty.
        object.ExecSQLWithBlob(u"INSERT INTO Picture (PicID, Data) VALUES (2, ?)"_s, QByteArray());
        auto result = object.OpenDataSet(u"SELECT [Data] FROM [Picture] ORDER BY [PicID]"_s);
        QCOMPARE(result->Field(0).Type(), TFieldType::Blob);
        QCOMPARE(result->Field(0).AsBytes(), bytes);
        QVERIFY(!result->Field(0).IsEmpty());
        result->Next();
        QVERIFY(result->Field(0).IsEmpty());
        QCOMPARE(result->Field(0).AsBytes(), QByteArray());
    }

    void getNewIdFromMaxIdFrom()
    {
        const QString bank = NewBank();
        HistoryObject history(bank, m_key);
        QCOMPARE(history.GetNewID(), 0);
        // The twelve values follow History's column order; id 7 becomes the new maximum.
        history.ExecSQL(u"INSERT INTO History VALUES (7,'c',1,1,'2009-03-05 10:00:00','2009-03-05 10:01:00',-1,-1,0,"
                        "1,1,'2009-03-05')"_s);
        QCOMPARE(history.GetNewID(), 7);
    }

    void baseSlotsNineAndTenRaise()
    {
        KeyedObject object(NewBank(), m_key);
        // The base object gives no GetNewID or DeleteByID of its own: both raise with the method's
        // name in the message.
        const QString getNewId = ErrorOf([&] { object.GetNewID(); });
        QVERIFY2(getNewId.contains(u"GetNewID"_s) && getNewId.contains(u"not supported"_s), qPrintable(getNewId));
        // A plain QuizoraError, not mistaken for a database failure.
        try {
            object.DeleteByID(3);
            QFAIL("DeleteByID did not raise");
        } catch (const ESQLiteException &) {
            QFAIL("DeleteByID raised a database error");
        } catch (const QuizoraError &e) {
            QVERIFY2(e.message().contains(u"DeleteByID"_s), qPrintable(e.message()));
        }
    }

    void execSQLWithParamsRunningTotal()
    {
        KeyedObject object(NewBank(), m_key);
        // The return value is a running total of changed rows on this object: the first update
        // returns 1 and the second returns 2, although each changes one row.
        QCOMPARE(object.ExecSQLWithParams(u"UPDATE [UserNote] SET [UserNote]=? WHERE [UserNoteID]=1"_s, {u"新笔记"_s}),
                 1);
        QCOMPARE(
            object.ExecSQLWithParams(u"UPDATE [UserNote] SET [UserNote]=? WHERE [UserNoteID]=2"_s, {u"100% 'sure'"_s}),
            2);
        auto notes = object.OpenDataSet(u"SELECT [UserNote] FROM [UserNote] ORDER BY [UserNoteID]"_s);
        QCOMPARE(notes->Field(0).AsString(), u"新笔记"_s);
        notes->Next();
        QCOMPARE(notes->Field(0).AsString(), u"100% 'sure'"_s);
    }

    void execSQL()
    {
        KeyedObject object(NewBank(), m_key);
        // ExecSQL returns true on success; on failure it raises, and the message quotes the
        // statement followed by the database's own error.
        QVERIFY(object.ExecSQL(u"UPDATE [Style] SET [Score]=3 WHERE [StyleID]=1"_s));
        QCOMPARE(object.OpenDataSet(u"SELECT [Score] FROM [Style] WHERE [StyleID]=1"_s)->Field(0).AsFloat(), 3.0);
        QVERIFY(ErrorOf<ESQLiteException>([&] {
                    object.ExecSQL(u"UPDATE [NoSuch] SET x=1"_s);
                }).startsWith(u"Error executing SQL \"UPDATE [NoSuch] SET x=1\" : no such table"_s));
    }

    void inTransactionCommitsOrRollsBack()
    {
        const QString bank = NewBank();
        KeyedObject object(bank, m_key);
        // InTransaction commits when the work returns and rolls back when it throws, rethrowing
        // the exception; in either case no transaction is left open.
        object.InTransaction([&] { object.ExecSQL(u"DELETE FROM [UserNote] WHERE [UserNoteID]=1"_s); });
        QVERIFY(!object.Database().InTransaction());

        bool threw = false;
        try {
            object.InTransaction([&] {
                object.ExecSQL(u"DELETE FROM [UserNote]"_s);
                throw std::runtime_error("work failed");
            });
        } catch (const std::runtime_error &) {
            threw = true;
        }
        QVERIFY(threw);
        QVERIFY(!object.Database().InTransaction());

        // A database failure inside the work also rolls back and reaches the caller.
        QVERIFY(ErrorOf<ESQLiteException>([&] {
                    object.InTransaction([&] {
                        object.ExecSQL(u"DELETE FROM [UserNote]"_s);
                        object.ExecSQL(u"INSERT INTO [NoSuch] VALUES (1)"_s);
                    });
                }).contains(u"no such table"_s));

        // Tracing the three calls: note 1 was deleted and committed, while both deletions of all
        // notes were rolled back, so a new object on the file sees only note 2.
        KeyedObject reader(bank, m_key);
        auto notes = reader.OpenDataSet(u"SELECT [UserNoteID] FROM [UserNote]"_s);
        QCOMPARE(notes->RecordCount(), 1);
        QCOMPARE(notes->Field(0).AsInteger(), 2);
    }

    void freedInsideTransactionLosesChanges()
    {
        const QString bank = NewBank();
        {
            // The object is destroyed with its transaction still open, and the deletion of all
            // three rows is lost, so a new object still counts 3.
            KeyedObject object(bank, m_key);
            object.BeginTransaction();
            object.ExecSQL(u"DELETE FROM [AllTest]"_s);
        }
        KeyedObject object(bank, m_key);
        QCOMPARE(object.OpenDataSet(u"SELECT count(*) FROM [AllTest]"_s)->Field(0).AsInteger(), 3);
        // Rolling back keeps row 3 and committing removes row 2, so the count goes from 3 to 2.
        object.BeginTransaction();
        object.ExecSQL(u"DELETE FROM [AllTest] WHERE [AllTestID]=3"_s);
        object.RollbackTransaction();
        object.BeginTransaction();
        object.ExecSQL(u"DELETE FROM [AllTest] WHERE [AllTestID]=2"_s);
        object.CommitTransaction();
        QCOMPARE(object.OpenDataSet(u"SELECT count(*) FROM [AllTest]"_s)->Field(0).AsInteger(), 2);
    }

    void wrongKeyRaisesFromConstructor()
    {
        const QString bank = NewBank();
        // Opening with a key other than the bank's own raises from the constructor with this exact
        // message.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { KeyedObject object(bank, NewRawKey()); }),
                 u"Failed to open database wrong password"_s);
    }

    void emptyKeyOpensWithoutKey()
    {
        const QString plain = m_dir.filePath(u"plain.bib"_s);
        {
            // An empty key opens the file without a key, and Keyed reports false.
            KeyedObject object(plain, QString());
            QVERIFY(!object.Database().Keyed());
            // Creating the user tables writes content to the file, so there is a header to read
            // back.
            for (const QString &statement : BankSchema::UserTables())
                object.ExecSQL(statement);
        }
        QFile file(plain);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The first 16 bytes are SQLite's plain file header, including its NUL, so the file is
        // stored without encipherment.
        QCOMPARE(file.read(16), QByteArray("SQLite format 3\0", 16));
    }

    void vacuumKeepsData()
    {
        KeyedObject object(NewBank(), m_key);
        object.ExecSQL(u"DELETE FROM [AllTest] WHERE [AllTestID]=1"_s);
        // Vacuum keeps the data: 3 rows, less the 1 deleted, leaves 2.
        object.Vacuum();
        QCOMPARE(object.OpenDataSet(u"SELECT count(*) FROM [AllTest]"_s)->Field(0).AsInteger(), 2);
    }

    void severalObjectsOnOneFile()
    {
        const QString bank = NewBank();
        KeyedObject reader(bank, m_key);
        KeyedObject writer(bank, m_key);
        auto before = reader.OpenDataSet(u"SELECT [Style] FROM [Style] ORDER BY [StyleID]"_s);
        writer.ExecSQL(u"UPDATE [Style] SET [Style]='改' WHERE [StyleID]=1"_s);
        // The reader's result set was filled before the writer's update and does not change, while
        // a fresh query through the reader sees the new value.
        QCOMPARE(before->Field(0).AsString(), u"单选题"_s);  // a result set is a copy
        QCOMPARE(reader.OpenDataSet(u"SELECT [Style] FROM [Style] WHERE [StyleID]=1"_s)->Field(0).AsString(), u"改"_s);
    }

    // ------------------------------------------------------------ bound values

    void boundValuesKeepTheirTypes()
    {
        KeyedObject object(NewBank(), m_key);
        // Columns without a declared type store each value in its own class.
        object.ExecSQL(u"CREATE TABLE v (i, f, t, b, n, flag)"_s);
        const QByteArray bytes("\x00\x01\xff", 3);
        QVERIFY(object.ExecSQL(u"INSERT INTO v VALUES (?, ?, ?, ?, ?, ?)"_s,
                               {qint64(1) << 40, 2.5, u"文字"_s, bytes, QVariant(), true}));
        auto kinds = object.OpenDataSet(
            u"SELECT typeof(i)||','||typeof(f)||','||typeof(t)||','||typeof(b)||','||typeof(n)||','||flag FROM v"_s);
        QCOMPARE(kinds->Field(0).AsString(), u"integer,real,text,blob,null,TRUE"_s);

        const QVariant i = object.Scalar(u"SELECT i FROM v"_s);
        // Scalar returns the integer as a LongLong variant.
        QCOMPARE(i.typeId(), int(QMetaType::LongLong));
        QCOMPARE(i.toLongLong(), qint64(1) << 40);
        QCOMPARE(object.Scalar(u"SELECT f FROM v"_s), QVariant(2.5));
        QCOMPARE(object.Scalar(u"SELECT t FROM v"_s), QVariant(u"文字"_s));
        QCOMPARE(object.Scalar(u"SELECT b FROM v"_s), QVariant(bytes));
        QVERIFY(object.Scalar(u"SELECT n FROM v"_s).isNull());
        // Read back through a BOOLEAN column, as the bank's flags are.
        QCOMPARE(object.Scalar(u"SELECT [IsFav] FROM [AllTest] WHERE [AllTestID]=?"_s, {1}), QVariant(true));
        // Scalar gives a null variant both for a null cell (MAX over no rows) and for a query that
        // returns no rows.
        QVERIFY(object.Scalar(u"SELECT MAX([HistoryID]) FROM [History]"_s).isNull());
        QVERIFY(object.Scalar(u"SELECT [HistoryID] FROM [History]"_s).isNull());
    }

    void boundTextsAreData_data()
    {
        // The rows hold quotes, SQL statement text, brackets, LIKE wildcards and question marks, a
        // line break and a NUL character, and a character outside the basic plane.
        QTest::addColumn<QString>("text");
        QTest::newRow("quote") << u"O'Brien's"_s;
        QTest::newRow("statement") << u"x'); DROP TABLE [UserNote]; --"_s;
        QTest::newRow("double quotes and brackets") << u"\"a\" [b] `c`"_s;
        QTest::newRow("wildcards and question mark") << u"100% _?_ ?1"_s;
        QTest::newRow("line break and NUL") << u"a\r\nb"_s + QChar(u'\0') + u"c"_s;
        QTest::newRow("emoji") << u"笔记😀"_s;
    }

    void boundTextsAreData()
    {
        QFETCH(QString, text);
        KeyedObject object(NewBank(), m_key);
        // The text is bound as a value, so it is stored as data; if any part ran as SQL, the
        // lookup, the read-back or the count of 3 would fail.
        object.ExecSQL(u"INSERT INTO [UserNote] ([UserNoteID],[UserNote]) VALUES (?,?)"_s, {3, text});
        // An exact-match lookup on the bound text must find only the new note, id 3.
        QCOMPARE(object.IdList(u"SELECT [UserNoteID] FROM [UserNote] WHERE [UserNote]=?"_s, {text}), QList<int>{3});
        QCOMPARE(object.Scalar(u"SELECT [UserNote] FROM [UserNote] WHERE [UserNoteID]=?"_s, {3}), QVariant(text));
        QCOMPARE(object.Scalar(u"SELECT COUNT(*) FROM [UserNote]"_s).toInt(), 3);
    }

    void parametersMustMatchValues()
    {
        KeyedObject object(NewBank(), m_key);
        const QString twoValues = u"UPDATE [UserNote] SET [UserNote]=? WHERE [UserNoteID]=?"_s;
        QVERIFY(ErrorOf<ESQLiteException>([&] {
                    // The number of values must equal the number of parameters, and the message
                    // gives both counts; too few and too many both raise.
                    object.ExecSQL(twoValues, {u"x"_s});
                }).startsWith(u"SQL has 2 parameters but 1 values were given"_s));
        QVERIFY(ErrorOf<ESQLiteException>([&] {
                    object.ExecSQL(twoValues, {u"x"_s, 1, 2});
                }).startsWith(u"SQL has 2 parameters but 3 values were given"_s));
        // A query with one parameter and no values raises as well, and the object still runs plain
        // queries afterwards.
        QVERIFY(ErrorOf<ESQLiteException>([&] { object.OpenDataSet(u"SELECT ?"_s, {}); }) != u"<no exception>"_s);
        QCOMPARE(object.Scalar(u"SELECT [UserNote] FROM [UserNote] WHERE [UserNoteID]=1"_s), QVariant(u"note one"_s));
        // "?1" may stand several times and takes one value.
        QCOMPARE(object.Scalar(u"SELECT ?1 || '-' || ?1"_s, {u"ab"_s}), QVariant(u"ab-ab"_s));
    }

    void idListsAndJoinedIds()
    {
        KeyedObject object(NewBank(), m_key);
        // A bound false matches the rows stored as 'FALSE', and the list keeps the query's
        // descending order, giving {3, 2}; a query with no matches gives an empty list.
        QCOMPARE(
            object.IdList(u"SELECT [AllTestID] FROM [AllTest] WHERE [IsFav]=? ORDER BY [AllTestID] DESC"_s, {false}),
            (QList<int>{3, 2}));
        QVERIFY(object.IdList(u"SELECT [AllTestID] FROM [AllTest] WHERE [AllTestID]>?"_s, {3}).isEmpty());
        // JoinIds joins with bare commas and no spaces, and an empty list gives an empty string.
        QCOMPARE(TLanBs_Base::JoinIds({}), QString());
        QCOMPARE(TLanBs_Base::JoinIds({7}), u"7"_s);
        QCOMPARE(TLanBs_Base::JoinIds({3, -1, 20}), u"3,-1,20"_s);
        const QString ids = TLanBs_Base::JoinIds(object.IdList(u"SELECT [AllTestID] FROM [AllTest]"_s));
        // The joined ids go straight into an IN list, and all 3 rows are counted.
        QCOMPARE(object.Scalar(u"SELECT COUNT(*) FROM [AllTest] WHERE [AllTestID] IN ("_s + ids + u')').toInt(), 3);
    }

    // The configured key: TLanDb_SQLite(fileName) and TLanBs_Main(dbFile).
    void mainObjectOnBankWithConfiguredKey()
    {
        const QString bank = m_dir.filePath(u"configured.db"_s);
        // The bank is keyed with the configured key; TLanBs_Main takes only the file and opens it
        // with that key.
        MakeBank(bank, KeySettings::DatabaseKey());
        TLanBs_Main main(bank);
        QVERIFY(main.Database().Keyed());
        QCOMPARE(main.OpenDataSet(u"SELECT count(*) FROM [AllTest]"_s)->Field(0).AsInteger(), 3);
        // TLanBs_Main raises on GetNewID, just as the base object does.
        QCOMPARE(ErrorOf([&] { main.GetNewID(); }).contains(u"GetNewID"_s), true);

        const QString otherBank = NewBank();  // keyed with the test's own key
        // A bank keyed with the test's own key cannot be opened by TLanBs_Main and raises the
        // wrong-password error.
        QCOMPARE(ErrorOf<ESQLiteException>([&] { TLanBs_Main other(otherBank); }),
                 u"Failed to open database wrong password"_s);
    }
};

QTEST_GUILESS_MAIN(TestBusiness)
#include "test_business.moc"
