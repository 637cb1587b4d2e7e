/*
 * Reads a bank database into BankContent. Read checks that the file exists, opens it with the
 * database key and runs ReadAll. ReadAll loads the app info and catalogues, then caches
 * explanations, question-table rows and group items in maps. Only after that does it walk Chapter
 * and AllTest, building each question from those caches, so the order of the steps matters. The
 * result is then put in writing order by BankRules::SortForWriting.
 */
#include "BankReader.h"

#include <QFileInfo>

#include "BankError.h"
#include "BankRules.h"
#include "core/cipher/KeySettings.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteTable.h"

namespace {

QString RowKey(const QString &table, qint64 id)
{
    // The key of a question-table row, such as "ATEST/12". ReadQuestion builds the same key from
    // AllTest's TableName and TableID.
    return table + u'/' + QString::number(id);
}

// Option columns from the given index on: texts up to the last column that is
// not NULL, a NULL before it read as an empty option.
QStringList ReadOptions(const TSQLiteTable &row, int firstColumn, int count)
{
    // Trailing NULL columns are dropped and inner ones are kept as empty texts. With A="x",
    // B=NULL, C="z" and the rest NULL, the result is {"x", "", "z"}; when all columns are NULL the
    // result is empty.
    QStringList options;
    int used = 0;
    for (int i = 0; i < count; ++i) {
        options.append(row.CellTextOrEmpty(firstColumn + i));
        if (!row.CellIsNull(firstColumn + i))
            used = i + 1;
    }
    return options.mid(0, used);
}

QString OptionColumnList(int count)
{
    QStringList columns;
    // Column names are the letters BankRules::OptionLetter gives for 0 to count-1, joined by
    // commas for a SELECT list.
    for (int i = 0; i < count; ++i)
        columns.append(QString(BankRules::OptionLetter(i)));
    return columns.join(u',');
}

}  // namespace

BankContent BankReader::Read(const QString &fileName)
{
    // Opening a missing file would create an empty bank.
    if (!QFileInfo(fileName).isFile())
        throw BankError(QStringLiteral("%1: no such bank file").arg(fileName));
    TSQLiteDatabase db(fileName, KeySettings::DatabaseKey());
    BankContent content = BankReader(db).ReadAll();
    // Sorting after reading makes the output order independent of the row order in the database.
    BankRules::SortForWriting(content);
    return content;
}

BankReader::BankReader(TSQLiteDatabase &db) : m_db(db)
{
}

BankContent BankReader::ReadAll()
{
    BankContent content;
    content.appInfo = ReadAppInfo();
    content.testBgColor = ReadTestBgColor();
    content.sources = ReadCatalogue(QStringLiteral("SELECT SrcID,Source,Sortid FROM Source"));
    content.subjects = ReadCatalogue(QStringLiteral("SELECT SbjID,Subject,SortID FROM Subject"));
    content.styles = ReadStyles();
    content.materials = ReadMaterials();
    // Explanations must be loaded before group items and chapters, and question rows and items
    // before chapters, because those later steps look them up.
    ReadExplanations();
    ReadQuestionTables();
    ReadGroupItems();
    content.chapters = ReadChapters();
    return content;
}

BankAppInfo BankReader::ReadAppInfo()
{
    // Banks written before ExamName existed have no such column.
    bool hasExamName = false;
    for (auto column = m_db.Select(QStringLiteral("PRAGMA table_info(AppInfo)")); !column->AtEnd(); column->NextRow())
        hasExamName =
            hasExamName
            || column->CellTextByName(QStringLiteral("name")).compare(QLatin1String("ExamName"), Qt::CaseInsensitive)
                   == 0;
    // Without the column, a literal '' keeps the result at nine columns, so index 8 reads an empty
    // exam name.
    auto row = m_db.Select(
        hasExamName
            ? QStringLiteral(
                "SELECT AppName,AppEName,AppVersion,DbVersion,ErrInfoUrl,Email,HomePage,ShowMcTest,ExamName "
                "FROM AppInfo")
            : QStringLiteral("SELECT AppName,AppEName,AppVersion,DbVersion,ErrInfoUrl,Email,HomePage,ShowMcTest,'' "
                             "FROM AppInfo"));
    // An AppInfo table with no rows or with several rows is refused.
    if (row->RowCount() != 1)
        throw BankError(QStringLiteral("table AppInfo has %1 rows; a bank has exactly one").arg(row->RowCount()));
    BankAppInfo info;
    // Pointers to the seven text fields in column order let one loop decipher columns 0 to 6.
    // ShowMcTest at column 7 and ExamName at column 8 are read separately.
    QString *texts[] = {&info.appName,    &info.appEName, &info.appVersion, &info.dbVersion,
                        &info.errInfoUrl, &info.email,    &info.homePage};
    for (int i = 0; i < 7; ++i)
        *texts[i] = KeySettings::DecipherAppText(row->CellTextOrEmpty(i));
    info.showMcTest = row->CellBool(7);
    info.examName = KeySettings::DecipherAppText(row->CellTextOrEmpty(8));
    return info;
}

QString BankReader::ReadTestBgColor()
{
    auto row = m_db.Select(QStringLiteral("SELECT TestBgColor FROM UserSetting ORDER BY UserSettingID LIMIT 1"));
    // With no UserSetting row the default color is used; otherwise the row with the lowest
    // UserSettingID wins.
    return row->AtEnd() ? BankRules::DefaultTestBgColor() : row->CellTextOrEmpty(0);
}

std::vector<BankCatalogueEntry> BankReader::ReadCatalogue(const QString &sql)
{
    std::vector<BankCatalogueEntry> entries;
    for (auto row = m_db.Select(sql); !row->AtEnd(); row->NextRow())
        entries.push_back({int(row->CellInt(0)), row->CellTextOrEmpty(1), int(row->CellInt(2)), {}});
    return entries;
}

std::vector<BankStyle> BankReader::ReadStyles()
{
    std::vector<BankStyle> styles;
    for (auto row = m_db.Select(QStringLiteral("SELECT StyleID,Style,Score,Explain,Type,Sortid FROM Style"));
         !row->AtEnd(); row->NextRow())
        styles.push_back({int(row->CellInt(0)),
                          row->CellTextOrEmpty(1),
                          row->CellFloat(2),
                          row->CellTextOrEmpty(3),
                          row->CellTextOrEmpty(4),
                          int(row->CellInt(5)),
                          {}});
    return styles;
}

std::vector<BankMaterial> BankReader::ReadMaterials()
{
    std::vector<BankMaterial> materials;
    for (auto row = m_db.Select(QStringLiteral("SELECT InfoID,Title,Content FROM TestInfo")); !row->AtEnd();
         row->NextRow())
        materials.push_back({row->CellTextOrEmpty(0), row->CellTextOrEmpty(1), row->CellTextOrEmpty(2), {}});
    return materials;
}

void BankReader::ReadExplanations()
{
    for (auto row = m_db.Select(QStringLiteral("SELECT EplID,Explain FROM Explain")); !row->AtEnd(); row->NextRow())
        m_explanations.insert(row->CellInt(0), row->CellTextOrEmpty(1));
}

QString BankReader::Explanation(qint64 explainId) const
{
    // The program joins explanations with LEFT JOIN: -1 (or any missing id) is none.
    return m_explanations.value(explainId);
}

void BankReader::ReadQuestionTables()
{
    // ATEST and XTEST share one layout: id, title, options A to F in columns 2 to 7, Answer at 8
    // and ItemNum at 9.
    for (const QString &table : {QStringLiteral("ATEST"), QStringLiteral("XTEST")}) {
        for (auto row = m_db.Select(
                 QStringLiteral("SELECT %1ID,Maintitle,%2,Answer,ItemNum FROM %1").arg(table, OptionColumnList(6)));
             !row->AtEnd(); row->NextRow()) {
            BankQuestion question;
            question.title = row->CellTextOrEmpty(1);
            question.options = ReadOptions(*row, 2, 6);
            question.answer = row->CellTextOrEmpty(8);
            question.itemNum = int(row->CellInt(9));
            m_questionRows.insert(RowKey(table, row->CellInt(0)), question);
        }
    }
    // A3TEST rows carry only the shared stem; their items come from A3TestItem in ReadGroupItems.
    for (auto row = m_db.Select(QStringLiteral("SELECT A3TestID,FrontTitle FROM A3TEST")); !row->AtEnd();
         row->NextRow()) {
        BankQuestion question;
        question.title = row->CellTextOrEmpty(1);
        m_questionRows.insert(RowKey(QStringLiteral("A3TEST"), row->CellInt(0)), question);
    }
    // BTEST has 15 option columns (2 to 16), so ItemNum sits at column 17. No answer is read here;
    // the answers come from its items.
    for (auto row =
             m_db.Select(QStringLiteral("SELECT BTESTID,MainTitle,%1,ItemNum FROM BTEST").arg(OptionColumnList(15)));
         !row->AtEnd(); row->NextRow()) {
        BankQuestion question;
        question.title = row->CellTextOrEmpty(1);
        question.options = ReadOptions(*row, 2, 15);
        question.itemNum = int(row->CellInt(17));
        m_questionRows.insert(RowKey(QStringLiteral("BTEST"), row->CellInt(0)), question);
    }
    // PDTEST has exactly two options, A and B, with the answer at column 4.
    for (auto row = m_db.Select(QStringLiteral("SELECT PDTestID,Maintitle,A,B,Answer FROM PDTEST")); !row->AtEnd();
         row->NextRow()) {
        BankQuestion question;
        question.title = row->CellTextOrEmpty(1);
        question.options = ReadOptions(*row, 2, 2);
        question.answer = row->CellTextOrEmpty(4);
        m_questionRows.insert(RowKey(QStringLiteral("PDTEST"), row->CellInt(0)), question);
    }
    // TKTEST and JDTEST rows carry only a title and an answer, with no options.
    for (const QString &table : {QStringLiteral("TKTEST"), QStringLiteral("JDTEST")}) {
        for (auto row = m_db.Select(QStringLiteral("SELECT %1ID,Maintitle,Answer FROM %1").arg(table)); !row->AtEnd();
             row->NextRow()) {
            BankQuestion question;
            question.title = row->CellTextOrEmpty(1);
            question.answer = row->CellTextOrEmpty(2);
            m_questionRows.insert(RowKey(table, row->CellInt(0)), question);
        }
    }
}

void BankReader::ReadGroupItems()
{
    // A3TestItem columns: options at 4 to 18, Answer at 19, ItemNum at 20, Imgid at 21, EplID at
    // 22 and OrderID at 23. Items are grouped by A3TestID in the order the rows are read.
    for (auto row = m_db.Select(QStringLiteral("SELECT A3TestItemID,A3TestID,Maintitle,ItemOrder,%1,Answer,ItemNum,"
                                               "Imgid,EplID,OrderID FROM A3TestItem")
                                    .arg(OptionColumnList(15)));
         !row->AtEnd(); row->NextRow()) {
        BankItem item;
        item.id = int(row->CellInt(0));
        item.title = row->CellTextOrEmpty(2);
        item.itemOrder = int(row->CellInt(3));
        item.options = ReadOptions(*row, 4, 15);
        item.answer = row->CellTextOrEmpty(19);
        item.itemNum = int(row->CellInt(20));
        item.imgId = int(row->CellInt(21));
        item.explain = Explanation(row->CellInt(22));
        item.orderId = int(row->CellInt(23));
        // operator[] creates a group's list when its first item arrives.
        m_sharedStemItems[row->CellInt(1)].push_back(std::move(item));
    }
    // BTESTItem rows have no options of their own; the options are read from the BTEST row.
    for (auto row = m_db.Select(
             QStringLiteral("SELECT BTESTItemID,BTESTID,BTitle,ItemOrder,Answer,Imgid,EplID,OrderID FROM BTESTItem"));
         !row->AtEnd(); row->NextRow()) {
        BankItem item;
        item.id = int(row->CellInt(0));
        item.title = row->CellTextOrEmpty(2);
        item.itemOrder = int(row->CellInt(3));
        item.answer = row->CellTextOrEmpty(4);
        item.imgId = int(row->CellInt(5));
        item.explain = Explanation(row->CellInt(6));
        item.orderId = int(row->CellInt(7));
        m_sharedOptionItems[row->CellInt(1)].push_back(std::move(item));
    }
}

std::vector<BankChapter> BankReader::ReadChapters()
{
    std::vector<BankChapter> chapters;
    // Maps CptID to the chapter's position in chapters, so each AllTest row finds its chapter
    // without a search. A repeated CptID points at the later chapter.
    QHash<qint64, qsizetype> chapterIndex;
    for (auto row = m_db.Select(QStringLiteral("SELECT CptID,SrcID,SbjID,Chapter,Sortid FROM Chapter")); !row->AtEnd();
         row->NextRow()) {
        BankChapter chapter;
        chapter.id = int(row->CellInt(0));
        chapter.sourceId = int(row->CellInt(1));
        chapter.subjectId = int(row->CellInt(2));
        chapter.name = row->CellTextOrEmpty(3);
        chapter.sortId = int(row->CellInt(4));
        // The index is recorded before push_back, so it equals the position the chapter takes.
        chapterIndex.insert(chapter.id, qsizetype(chapters.size()));
        chapters.push_back(std::move(chapter));
    }
    for (auto row = m_db.Select(QStringLiteral(
             "SELECT AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID,EplID,ImgID,OrderID FROM AllTest"));
         !row->AtEnd(); row->NextRow()) {
        const qint64 questionId = row->CellInt(0);
        const auto index = chapterIndex.constFind(row->CellInt(4));
        if (index == chapterIndex.constEnd())
            throw BankError(
                QStringLiteral("AllTest %1: chapter %2 does not exist").arg(questionId).arg(row->CellInt(4)));
        BankChapter &chapter = chapters[size_t(*index)];
        // The source form places a question by its chapter alone.
        if (row->CellInt(5) != chapter.subjectId || row->CellInt(6) != chapter.sourceId)
            throw BankError(QStringLiteral("AllTest %1: subject %2 / source %3 differ from those of chapter %4")
                                .arg(questionId)
                                .arg(row->CellInt(5))
                                .arg(row->CellInt(6))
                                .arg(chapter.id));
        // Within a chapter, questions keep the order of the AllTest rows.
        chapter.questions.push_back(ReadQuestion(*row, chapter));
    }
    return chapters;
}

BankQuestion BankReader::ReadQuestion(const TSQLiteTable &row, const BankChapter &chapter)
{
    // Column 1 of AllTest holds the table name, which is stored as the question's type, and column
    // 2 holds the row id in that table.
    const int id = int(row.CellInt(0));
    const QString type = row.CellTextOrEmpty(1);
    const qint64 tableId = row.CellInt(2);
    const auto content = m_questionRows.constFind(RowKey(type, tableId));
    if (content == m_questionRows.constEnd())
        throw BankError(QStringLiteral("AllTest %1 (chapter %2): %3 row %4 does not exist")
                            .arg(id)
                            .arg(chapter.id)
                            .arg(type)
                            .arg(tableId));
    // The cached row is copied, so two AllTest rows naming the same table row give two separate
    // questions.
    BankQuestion question = *content;
    question.id = id;
    question.type = type;
    question.tableId = int(tableId);
    question.styleId = int(row.CellInt(3));
    // The explanation, picture and order come from AllTest, not from the question table.
    question.explain = Explanation(row.CellInt(7));
    question.imgId = int(row.CellInt(8));
    question.orderId = int(row.CellInt(9));
    // Only A3TEST and BTEST questions get items. value() gives an empty list for a group that has
    // no item rows.
    if (type == u"A3TEST")
        question.items = m_sharedStemItems.value(tableId);
    else if (type == u"BTEST")
        question.items = m_sharedOptionItems.value(tableId);
    return question;
}
