/*
 * Support for the tests: a message sink that records what the program shows and answers its yes/no
 * questions from a queue, and the source and runtime folders read from the environment. It also
 * copies folders recursively, dumps the rows of a database opened with the program's key, and
 * builds special database files. RecordingMessageSink installs itself on construction and puts
 * back the sink it replaced on destruction. Nested sinks must therefore be destroyed in reverse
 * order of creation. UserDataQueries and Rows together give a table-by-table dump that two states
 * of a bank can be compared by.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <memory>

#include "core/cipher/KeySettings.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteTable.h"

// m_previous must be read before SetMessageSink replaces the current sink, or the destructor would
// restore this object itself.
RecordingMessageSink::RecordingMessageSink() : m_previous(CurrentMessageSink())
{
    SetMessageSink(this);
}

RecordingMessageSink::~RecordingMessageSink()
{
    SetMessageSink(m_previous);
}

void RecordingMessageSink::info(const QString &text)
{
    messages.append(text);
}

bool RecordingMessageSink::yesNo(const QString &text)
{
    messages.append(text);
    // Each queued answer is used once, in order; with nextAnswers {true, false} the first question
    // gets Yes, the second No, and every later one No.
    return nextAnswers.isEmpty() ? false : nextAnswers.takeFirst();
}

namespace TestSupport {

QString SourceDir()
{
    return qEnvironmentVariable("QUIZORA_SOURCE_DIR");
}

QString DistDir()
{
    return qEnvironmentVariable("QUIZORA_DIST_DIR");
}

bool CopyFolder(const QString &from, const QString &to)
{
    QDir source(from);
    // mkpath also succeeds when the folder already exists, so copying into an existing folder is
    // allowed.
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        // QFile::copy does not overwrite, so a file already at the target makes the whole copy
        // fail.
        const bool ok = entry.isDir() ? CopyFolder(entry.filePath(), target) : QFile::copy(entry.filePath(), target);
        if (!ok)
            return false;
    }
    return true;
}

QString CopyRuntimeFolder(const QString &targetDir)
{
    // The returned root ends with '/', so callers append file names directly.
    const QString root = QDir(targetDir).absolutePath() + QLatin1Char('/');
    CopyFolder(DistDir() + QStringLiteral("/Data"), root + QStringLiteral("Data"));
    CopyFolder(DistDir() + QStringLiteral("/Menu"), root + QStringLiteral("Menu"));
    return root;
}

QStringList Rows(const QString &dbFile, const QString &sql)
{
    // Each call opens its own connection with the program's database key.
    TSQLiteDatabase db(dbFile, KeySettings::DatabaseKey());
    const auto table = db.Select(sql);
    QStringList rows;
    for (; !table->AtEnd(); table->NextRow()) {
        QStringList cells;
        for (int i = 0; i < table->ColumnCount(); ++i)
            cells.append(table->CellTextOrEmpty(i));
        // Cells are joined in column order, e.g. three columns 1, x and y give "1|x|y"; an empty
        // cell leaves two bars side by side.
        rows.append(cells.join(u'|'));
    }
    return rows;
}

QString NewRawKey()
{
    QByteArray bytes(32, Qt::Uninitialized);
    // The 32 bytes are filled as 8 random 32-bit words, then hex-encoded to 64 digits inside
    // x'...'.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QStringLiteral("x'") + QString::fromLatin1(bytes.toHex()) + QStringLiteral("'");
}

void WriteCraftedSchemaFile(const QString &file, const QString &key)
{
    // An empty key selects the one-argument constructor instead of passing the key.
    auto db = key.isEmpty() ? std::make_unique<TSQLiteDatabase>(file) : std::make_unique<TSQLiteDatabase>(file, key);
    db->RunStatement(QStringLiteral("CREATE TABLE zz(a)"));
    // writable_schema lets the UPDATE rewrite the stored CREATE statement of zz, so the schema
    // text no longer matches the table actually created.
    db->RunStatement(QStringLiteral("PRAGMA writable_schema=ON"));
    db->RunStatement(QStringLiteral("UPDATE sqlite_master SET sql='CREATE TABLE zz AS SELECT 1 AS a'"));
}

const QStringList &UserDataQueries()
{
    // Every query orders by its key column, so two dumps compare row for row; some tables are read
    // only for the columns named.
    static const QStringList queries = {
        QStringLiteral("SELECT * FROM History ORDER BY HistoryID"),
        QStringLiteral("SELECT * FROM ReplyLog ORDER BY ReplyLogID"),
        QStringLiteral("SELECT * FROM UserNote ORDER BY UserNoteID"),
        QStringLiteral("SELECT * FROM ReportError ORDER BY ReportErrorID"),
        QStringLiteral("SELECT AllTestID,TestedNum,IsFav,Star,UserNoteID,IsRight FROM AllTest ORDER BY AllTestID"),
        QStringLiteral("SELECT CptID,TestedNum FROM Chapter ORDER BY CptID"),
        QStringLiteral("SELECT StyleID,Score FROM Style ORDER BY StyleID"),
        QStringLiteral("SELECT TestBgColor FROM UserSetting"),
    };
    return queries;
}

}  // namespace TestSupport
