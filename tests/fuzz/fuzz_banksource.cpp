// The bank tool's source reader and validator: one file of a source folder
// (bank.json, a chapter or syllabus.json) replaced by the input. A source
// that reads cleanly must also survive the tool's round trip: built into a
// bank, read back, dumped as a source and built again, every table the same;
// and no path named in it (a content file, a picture) leads the reader or the
// dump out of their folders.
#include <QDir>
#include <QFile>
#include <QVariantList>

#include "BankDumper.h"
#include "BankError.h"
#include "BankReader.h"
#include "BankSource.h"
#include "BankWriter.h"
#include "FuzzSupport.h"
#include "TestSupport.h"
#include "core/cipher/KeySettings.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteStatement.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The files the first input byte chooses among, relative to the source folder.
const QString Slots[] = {QStringLiteral("bank.json"), QStringLiteral("chapters/01-project-basics.json"),
                         QStringLiteral("syllabus.json")};

QString g_source;
QString g_scratch;
QString g_images;
QByteArray g_originals[3];

using TableRows = QList<QPair<QString, QList<QVariantList>>>;

QList<QVariantList> Rows(TSQLiteDatabase &db, const QString &sql)
{
    QList<QVariantList> rows;
    TSQLiteStatement statement(db.Handle(), sql);
    while (statement.Step()) {
        QVariantList row;
        for (int i = 0; i < statement.ColumnCount(); ++i)
            row.append(statement.Column(i));
        rows.append(row);
    }
    return rows;
}

// Every table but the search index (its segments depend on the order of
// writing), all columns, in key order.
TableRows AllTables(const QString &bankFile)
{
    TSQLiteDatabase db(bankFile, KeySettings::DatabaseKey());
    TableRows tables;
    for (const QVariantList &name :
         Rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'SearchText%' "
                                 "ORDER BY name"))) {
        const QString table = name.value(0).toString();
        tables.append({table, Rows(db, QStringLiteral("SELECT * FROM [%1] ORDER BY 1,2").arg(table))});
    }
    return tables;
}

QString FirstDifference(const TableRows &a, const TableRows &b)
{
    for (qsizetype t = 0; t < qMin(a.size(), b.size()); ++t) {
        if (a.at(t).first != b.at(t).first)
            return QStringLiteral("table %1 / %2").arg(a.at(t).first, b.at(t).first);
        const QList<QVariantList> &rowsA = a.at(t).second;
        const QList<QVariantList> &rowsB = b.at(t).second;
        for (qsizetype r = 0; r < qMin(rowsA.size(), rowsB.size()); ++r) {
            if (rowsA.at(r) != rowsB.at(r)) {
                QStringList cells;
                for (qsizetype c = 0; c < qMax(rowsA.at(r).size(), rowsB.at(r).size()); ++c)
                    cells.append(rowsA.at(r).value(c).toString() + u" | "_s + rowsB.at(r).value(c).toString());
                return QStringLiteral("table %1, row %2:\n").arg(a.at(t).first).arg(r) + cells.join(u'\n');
            }
        }
        if (rowsA.size() != rowsB.size())
            return QStringLiteral("row count of %1").arg(a.at(t).first);
    }
    return QStringLiteral("table count");
}

void CheckRoundTrip(const BankContent &content)
{
    const QString first = g_scratch + QStringLiteral("first.db");
    const QString second = g_scratch + QStringLiteral("second.db");
    const QString dump = g_scratch + QStringLiteral("dump");
    QFile::remove(first);
    QFile::remove(second);
    QDir(dump).removeRecursively();

    BankWriter::WriteBank(first, content);
    BankDumper dumper(BankReader::Read(first), dump);
    dumper.Write(g_images);
    BankWriter::WriteBank(second, BankSource::Read(dump));
    const TableRows before = AllTables(first);
    const TableRows after = AllTables(second);
    FuzzSupport::Check(before == after, "build, dump and build again gives the same bank",
                       FirstDifference(before, after));
    const QStringList written = QDir(g_scratch).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    FuzzSupport::Check(written == QStringList{u"dump"_s, u"first.db"_s, u"second.db"_s, u"source"_s},
                       "the dump writes inside its folder", written.join(u", "_s));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::Start(argc, argv);
    g_scratch = FuzzSupport::ScratchDir();
    g_source = g_scratch + QStringLiteral("source/");
    const QString sample = FuzzSupport::SourceDir() + QStringLiteral("/bank/sample/");
    g_images = sample + QStringLiteral("images");
    // One chapter of the sample keeps a run short; the rest of the folder is whole.
    QDir().mkpath(g_source + QStringLiteral("chapters"));
    TestSupport::CopyFolder(sample + QStringLiteral("images"), g_source + QStringLiteral("images"));
    TestSupport::CopyFolder(sample + QStringLiteral("syllabus"), g_source + QStringLiteral("syllabus"));
    for (int i = 0; i < 3; ++i) {
        g_originals[i] = FuzzSupport::ReadFile(sample + Slots[i]);
        FuzzSupport::Check(!g_originals[i].isEmpty(), "sample source file", sample + Slots[i]);
        FuzzSupport::WriteFile(g_source + Slots[i], g_originals[i]);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int slot = data[0] % 3;
    const QString file = g_source + Slots[slot];
    FuzzSupport::WriteFile(file, FuzzSupport::Bytes(data + 1, size - 1));
    BankContent content;
    try {
        content = BankSource::Read(g_source);
    } catch (const BankError &) {
        // A faulty source is refused with every fault named: the expected outcome.
        FuzzSupport::WriteFile(file, g_originals[slot]);
        return 0;
    }
    FuzzSupport::WriteFile(file, g_originals[slot]);
    // What the reader accepted, the writer, reader and dumper must carry.
    try {
        CheckRoundTrip(content);
    } catch (const QuizoraError &error) {
        FuzzSupport::Check(false, "a clean source goes round without an error", error.message());
    }
    return 0;
}
