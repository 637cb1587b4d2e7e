/*
 * A Qt Test suite that checks how TGlobe builds the program's global context from a runtime
 * folder. Each test copies the shipped runtime folder into a temporary directory and may edit its
 * bank (Data/Maindb.db) or its style sheet. It then calls TGlobe::Build and checks either Globe()
 * or the QuizoraError message that comes back. QtTest calls cleanup after every test function, and
 * cleanup destroys the context, so each test starts with nothing built. Environment variables such
 * as QUIZORA_DB_KEY and XDG_DATA_HOME are set inside a test and unset again before it ends, so
 * later tests see the default key and folders.
 */
#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSharedMemory>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "core/cipher/KeySettings.h"
#include "core/cipher/StringCipher.h"
#include "core/context/TGlobe.h"
#include "core/context/TRuntimeFolders.h"
#include "core/db/ESQLiteException.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/paper/PageFormat.h"
#include "core/util/ErrorExplanation.h"
#include "core/util/Errors.h"
#include "core/util/FileUtils.h"

// The context is built on a copy of the runtime folder, as the program builds
// it beside its executable.
class TestGlobe : public QObject
{
    Q_OBJECT

private:
    // Callers append relative names such as "Data/Maindb.db" directly to the returned path. With
    // an empty subfolder the root is the temporary directory plus a trailing slash.
    QString CopyRuntime(const QTemporaryDir &dir, const QString &subfolder = QString())
    {
        const QString root = dir.path() + QLatin1Char('/') + subfolder;
        // mkpath creates every level of a nested subfolder such as "考试 练习/程序" before the runtime
        // files are copied in.
        QDir().mkpath(root);
        return TestSupport::CopyRuntimeFolder(root);
    }

    void ExecOnBank(const QString &appPath, const QString &sql)
    {
        // The database object lives only for this call, so it is destroyed before the test goes on
        // to call Build on the same file.
        TSQLiteDatabase db(appPath + QStringLiteral("Data/Maindb.db"), KeySettings::DatabaseKey());
        db.RunStatement(sql);
    }

    static QByteArray FileBytes(const QString &file)
    {
        QFile f(file);
        // A file that cannot be opened yields an empty array, so two missing files compare equal.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // This is a template so the same helper accepts either a program path or a TRuntimeFolders
    // value. It returns an empty string when Build succeeds. Exceptions other than QuizoraError,
    // such as EAbort, pass through uncaught.
    template <typename Folders>
    QString BuildError(const Folders &folders)
    {
        try {
            TGlobe::Build(folders);
        } catch (const QuizoraError &error) {
            return error.message();
        }
        return QString();
    }

private slots:
    void cleanup() { TGlobe::Destroy(); }

    void buildsFromTheRuntimeFolder_data()
    {
        QTest::addColumn<QString>("subfolder");
        // The second row nests two folder levels with non-ASCII names and a space, so path joining
        // and encoding are tested.
        QTest::newRow("plain path") << QString();
        QTest::newRow("chinese path with a space") << QStringLiteral("考试 练习/程序");
    }

    void buildsFromTheRuntimeFolder()
    {
        QFETCH(QString, subfolder);
        QTemporaryDir dir;
        const QString appPath = CopyRuntime(dir, subfolder);

        TGlobe::Build(appPath);
        const TGlobe &globe = Globe();
        QCOMPARE(globe.AppPath, appPath);
        // For the plain row the subfolder is empty, and contains on an empty string is always
        // true, so this check only matters for the second row.
        QVERIFY(globe.AppPath.contains(subfolder));
        QCOMPARE(globe.DbFile, appPath + QStringLiteral("Data/Maindb.db"));
        QCOMPARE(globe.MenuPath, appPath + QStringLiteral("Menu/"));
        QCOMPARE(globe.TestImagesPath, appPath + QStringLiteral("Menu/TestImages/"));
        QCOMPARE(globe.AppInfo.AppEName, QStringLiteral("Quizora"));
        QVERIFY(!globe.AppInfo.AppName.isEmpty());
        QVERIFY(!globe.AppInfo.AppVersion.isEmpty());
        // The instance name is the English name followed directly by the version, with no
        // separator.
        QCOMPARE(globe.InstanceName(), globe.AppInfo.AppEName + globe.AppInfo.AppVersion);
        // The shipped style sheet carries the start values in its .TestBody rule.
        QCOMPARE(globe.DisplaySettings, THTMLSettingRec());
    }

    // The title and the reports show the version the program was built as,
    // whatever the bank says.
    void versionIsTheProgramsNotTheBanks()
    {
        QTemporaryDir dir;
        const QString appPath = CopyRuntime(dir);
        // The bank is given a version unlike the program's, so the equality below shows the value
        // does not come from the bank.
        ExecOnBank(appPath, QStringLiteral("UPDATE AppInfo SET AppVersion='0.0.1'"));

        TGlobe::Build(appPath);
        QVERIFY(!TGlobe::ProgramVersion().isEmpty());
        QCOMPARE(Globe().AppInfo.AppVersion, TGlobe::ProgramVersion());
    }

    void appInfoRowCountMustBeOne_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::newRow("no row") << QStringLiteral("DELETE FROM AppInfo")
                                << QStringLiteral("软件发生错误：软件信息的记录为0");
        // Copying the table into itself duplicates its single row, giving two rows and the second
        // message.
        QTest::newRow("two rows") << QStringLiteral("INSERT INTO AppInfo SELECT * FROM AppInfo")
                                  << QStringLiteral("软件发生错误：软件信息的记录为2，正确情况下应该为1条记录");
    }

    void appInfoRowCountMustBeOne()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString appPath = CopyRuntime(dir);
        ExecOnBank(appPath, sql);

        QCOMPARE(BuildError(appPath), message);
        // A failed build must leave no half-built context behind.
        QVERIFY(!TGlobe::IsBuilt());
    }

    void unusableBankIsReported()
    {
        QTemporaryDir dir;
        const QString appPath = CopyRuntime(dir);
        const QString bank = appPath + QStringLiteral("Data/Maindb.db");

        // A key that does not open the bank.
        qputenv("QUIZORA_DB_KEY", StringCipher::Encipher(QStringLiteral("x'%1'").arg(QString(64, QLatin1Char('7'))),
                                                         KeySettings::CipherKey())
                                      .toUtf8());
        // The variable holds an enciphered raw-key literal of 64 hex digits that does not match
        // the bank's key, so opening fails on the password.
        const QString wrongKey = BuildError(appPath);
        // The variable is unset at once so the remaining steps open the bank with the default key.
        qunsetenv("QUIZORA_DB_KEY");
        QCOMPARE(wrongKey, QStringLiteral("Failed to open database wrong password"));

        // A file that is not a database.
        QFile::remove(bank);
        // Plain text in place of the bank gives the same message as a wrong key.
        SaveTextFile(QStringLiteral("not a database"), bank);
        QCOMPARE(BuildError(appPath), QStringLiteral("Failed to open database wrong password"));

        // A keyed bank whose schema once crashed the database engine.
        QFile::remove(bank);
        TestSupport::WriteCraftedSchemaFile(bank, KeySettings::DatabaseKey());
        // Unlike the password case, this message includes the bank's path in quotes and the
        // engine's reason.
        QCOMPARE(BuildError(appPath),
                 QStringLiteral("Failed to open database \"%1\" : malformed database schema (zz)").arg(bank));

        // A missing bank is said to be missing, with the full path where it
        // was looked for, and is not created empty.
        QFile::remove(bank);
        const QString missing = BuildError(appPath);
        // The message must start with the full native-separator path followed by a newline.
        // QVERIFY2 prints the actual text when the check fails.
        QVERIFY2(missing.startsWith(QStringLiteral("找不到题库文件：%1\n").arg(QDir::toNativeSeparators(bank))),
                 qPrintable(missing));
        QVERIFY(QDir::isAbsolutePath(bank));
        // No further explanation is attached to this message.
        QCOMPARE(ExplainError(missing), QString());
        // Build must not create an empty bank where the missing one was looked for.
        QVERIFY(!QFile::exists(bank));
        QVERIFY(!TGlobe::IsBuilt());
    }

    void missingStyleSheetIsReportedOnce()
    {
        QTemporaryDir dir;
        const QString appPath = CopyRuntime(dir);
        const QString css = appPath + QStringLiteral("Menu/css/main.css");
        QFile::remove(css);

        RecordingMessageSink sink;
        // A missing style sheet aborts with EAbort rather than QuizoraError, so BuildError cannot
        // be used here.
        QVERIFY_THROWS_EXCEPTION(EAbort, TGlobe::Build(appPath));
        // Exactly one message must be recorded, so the error is shown once and not repeated.
        QCOMPARE(sink.messages, QStringList{QStringLiteral("错误：文件：%1不存在！").arg(css)});
        QVERIFY(!TGlobe::IsBuilt());
    }

    void displaySettingsComeFromTheTestBodyRule_data()
    {
        QTest::addColumn<QString>("styleSheet");
        QTest::addColumn<QString>("textColor");
        QTest::addColumn<QString>("fontSize");
        // A sheet with CRLF line ends and no .TestBody rule leaves the default colour #000000 and
        // size 16px.
        QTest::newRow("no .TestBody rule") << QStringLiteral(".Other\r\n{\r\n  color:red;\r\n}")
                                           << QStringLiteral("#000000") << QStringLiteral("16px");
        // A rule that sets only the colour keeps the default font size of 16px.
        QTest::newRow("only color") << QStringLiteral(".TestBody { color: #112233 }") << QStringLiteral("#112233")
                                    << QStringLiteral("16px");
    }

    void displaySettingsComeFromTheTestBodyRule()
    {
        QFETCH(QString, styleSheet);
        QFETCH(QString, textColor);
        QFETCH(QString, fontSize);
        QTemporaryDir dir;
        const QString appPath = CopyRuntime(dir);
        const QString css = appPath + QStringLiteral("Menu/css/main.css");
        QFile::remove(css);
        SaveTextFile(styleSheet, css);

        TGlobe::Build(appPath);
        // The expected record starts from the defaults, so any field not set here must keep its
        // default value.
        THTMLSettingRec expected;
        expected.TextColor = textColor;
        expected.FontSize = fontSize;
        QCOMPARE(Globe().DisplaySettings, expected);
    }

    // A bank written by SQLCipher 3 moves to the current format at start,
    // after a copy of the old file is kept; the next start changes nothing.
    void bankOfAnEarlierEngineIsUpgradedOnce()
    {
        QTemporaryDir dir;
        const QString root = CopyRuntime(dir);
        const QString bank = root + QStringLiteral("Data/Maindb.db");
        const QString kept = bank + QStringLiteral(".sqlcipher3");
        const QString fixture = TestSupport::SourceDir() + QStringLiteral("/tests/fixtures/engine3/Maindb.db");
        // The fixture replaces the bank with one written in the SQLCipher 3 format.
        QVERIFY(QFile::remove(bank) && QFile::copy(fixture, bank));
        const QString contents = QStringLiteral("SELECT AllTestID,StyleID,CptID FROM AllTest ORDER BY AllTestID");
        QStringList before;
        {
            TSQLiteDatabase old(bank, KeySettings::DatabaseKey());
            QCOMPARE(old.Format(), TSQLiteDatabase::CipherFormat::SQLCipher3);
            before = TestSupport::Rows(bank, contents);
        }
        QVERIFY(!before.isEmpty());

        // Building, destroying and building again simulates two starts. The second start must
        // neither upgrade again nor make another backup.
        TGlobe::Build(root);
        TGlobe::Destroy();
        TGlobe::Build(root);

        // The kept copy must be byte for byte the original fixture.
        QCOMPARE(FileBytes(kept), FileBytes(fixture));
        QCOMPARE(TSQLiteDatabase(bank, KeySettings::DatabaseKey()).Format(), TSQLiteDatabase::CipherFormat::Current);
        // The rows read through the upgraded bank must equal those read from the old one, so no
        // data is lost.
        QCOMPARE(TestSupport::Rows(bank, contents), before);
        // Only the bank and its one backup may remain in Data, with no temporary or extra copies.
        QCOMPARE(QDir(root + QStringLiteral("Data")).entryList(QDir::Files),
                 (QStringList{QStringLiteral("Maindb.db"), QStringLiteral("Maindb.db.sqlcipher3")}));
    }

    // A bank written before an index existed gets it at the next start.
    void missingIndexIsAddedAtStart()
    {
        QTemporaryDir dir;
        const QString root = CopyRuntime(dir);
        const QString indexes = QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' ORDER BY name");
        // The full index list is recorded before one index is dropped, and after Build it must
        // match exactly.
        const QStringList all = TestSupport::Rows(root + QStringLiteral("Data/Maindb.db"), indexes);
        QVERIFY(all.contains(QStringLiteral("IX_ReplyLog_Test")));
        ExecOnBank(root, QStringLiteral("DROP INDEX IX_ReplyLog_Test"));

        TGlobe::Build(root);
        QCOMPARE(TestSupport::Rows(root + QStringLiteral("Data/Maindb.db"), indexes), all);
    }

    void aSecondCopyStartsNormally()
    {
        QTemporaryDir dir;
        const QString appPath = CopyRuntime(dir);
        TGlobe::Build(appPath);
        const QString name = Globe().InstanceName();
        TGlobe::Destroy();

        // Another run may hold the object already; either way it exists now.
        QSharedMemory firstCopy(name);
        QVERIFY(firstCopy.create(1) || firstCopy.attach());
        // Build must still succeed while that segment is held.
        TGlobe::Build(appPath);
        QVERIFY(TGlobe::IsBuilt());
    }

    // Installed under a prefix, the program keeps its folder as it is and
    // starts the user from copies in the user's data folder.
    void installedProgramStartsFromTheUsersCopies()
    {
        QTemporaryDir dir;
        // This lays out an installed tree with prefix/bin for the program and prefix/share/quizora
        // for the shipped files.
        const QString prefix = dir.path() + QStringLiteral("/usr/");
        QVERIFY(QDir().mkpath(prefix + QStringLiteral("bin")));
        QVERIFY(QDir().mkpath(prefix + QStringLiteral("share/quizora")));
        const QString shared = TestSupport::CopyRuntimeFolder(prefix + QStringLiteral("share/quizora"));
        // Each entry joins a file path with its size. The sorted list serves as a fingerprint, so
        // any added, removed or resized shared file changes it.
        const auto sharedFiles = [&] {
            QStringList files;
            QDirIterator it(shared, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next() + QString::number(QFileInfo(it.filePath()).size());
            files.sort();
            return files;
        };
        const QStringList shipped = sharedFiles();
        const QString home = dir.path() + QStringLiteral("/home/");
        // Both XDG variables point into the temporary home, so the user's data and cache folders
        // are created there.
        qputenv("XDG_DATA_HOME", (home + QStringLiteral(".local/share")).toUtf8());
        qputenv("XDG_CACHE_HOME", (home + QStringLiteral(".cache")).toUtf8());

        // Given the bin folder, ForProgram finds the shipped files under share/quizora and places
        // the bank and pages under the user's folders.
        const TRuntimeFolders folders = TRuntimeFolders::ForProgram(prefix + QStringLiteral("bin"));
        QVERIFY(folders.Installed);
        QCOMPARE(folders.AppPath, shared);
        QCOMPARE(folders.DbFile, home + QStringLiteral(".local/share/quizora/Data/Maindb.db"));
        QCOMPARE(folders.PagePath, home + QStringLiteral(".cache/quizora/"));

        TGlobe::Build(folders);
        QCOMPARE(Globe().MenuPath, shared + QStringLiteral("Menu/"));
        // The first start copies the shipped bank into the user's data folder unchanged.
        QCOMPARE(FileBytes(folders.DbFile), FileBytes(shared + QStringLiteral("Data/Maindb.db")));
        QCOMPARE(FileBytes(Globe().StyleSheetFile()), FileBytes(shared + QStringLiteral("Menu/css/main.css")));
        QVERIFY(QFileInfo(folders.StylePath + QStringLiteral("Test_UserSetting.html")).isFile());
        QVERIFY(QFileInfo(folders.PagePath).isDir());
        // Pages take the user's style sheet.
        QVERIFY(FillPageTemplate(QString(), QString()).contains(Globe().StyleSheetFile()));
        // A marker table is added to the user's bank. The next start must keep it, which shows the
        // copy is not overwritten.
        ExecOnBank(home + QStringLiteral(".local/share/quizora/"), QStringLiteral("CREATE TABLE [Marker]([X])"));
        TGlobe::Destroy();

        // A later start keeps what the user has.
        TGlobe::Build(folders);
        // A count of 0 proves the marker table still exists; a missing table would give an error
        // instead.
        QCOMPARE(TestSupport::Rows(folders.DbFile, QStringLiteral("SELECT count(*) FROM [Marker]")),
                 QStringList{QStringLiteral("0")});
        // Neither start may change any file under the shared folder.
        QCOMPARE(sharedFiles(), shipped);
        TGlobe::Destroy();

        // A data folder that cannot be made is said, and nothing is current.
        QFile blocker(dir.path() + QStringLiteral("/file"));
        // A plain file is used as XDG_DATA_HOME, so a data folder cannot be created beneath it.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8());
        // The error must name the blocking path, and no context may be left built.
        QVERIFY(BuildError(TRuntimeFolders::ForProgram(prefix + QStringLiteral("bin"))).contains(blocker.fileName()));
        QVERIFY(!TGlobe::IsBuilt());
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CACHE_HOME");

        // A Menu folder beside the program makes it portable.
        const QString portable = CopyRuntime(dir, QStringLiteral("portable"));
        // A copy with a Menu folder beside the program is treated as portable, so the bank and
        // pages stay inside that folder.
        const TRuntimeFolders beside = TRuntimeFolders::ForProgram(portable);
        QVERIFY(!beside.Installed);
        QCOMPARE(beside.DbFile, portable + QStringLiteral("Data/Maindb.db"));
        QCOMPARE(beside.PagePath, portable + QStringLiteral("Menu/"));
    }
};

// QTEST_GUILESS_MAIN runs the suite under QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestGlobe)
#include "test_globe.moc"
