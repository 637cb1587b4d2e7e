/*
 * Turns parsed bank content into rows of a keyed SQLite database. CreateBank opens the database
 * under BankOutputFile's temporary name, hands a BankWriter to a callback that fills it, commits
 * the transaction, and only then commits the output file; WriteBank's callback writes the
 * catalogue and then each chapter. Every row goes through Insert, which reuses one prepared
 * statement per table and column list. A question writes its AllTest row, its row in the table
 * named by its type, its group items and its SearchText row, while AddExplain numbers Explain rows
 * from a counter kept for the whole run.
 */
#include "BankWriter.h"

#include <unordered_map>

#include "BankOutputFile.h"
#include "BankRules.h"
#include "core/catalog/TSearchIndex.h"
#include "core/cipher/KeySettings.h"
#include "core/db/BankSchema.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteStatement.h"
#include "core/util/TextUtils.h"

namespace {

// ",A,B,...,": the option columns between two other column names.
QString OptionColumns(int count)
{
    // The leading and trailing commas let callers join it directly between two names: "Maintitle"
    // + OptionColumns(2) + "Answer" gives "Maintitle,A,B,Answer".
    QString columns(u',');
    for (int i = 0; i < count; ++i)
        columns += BankRules::OptionLetter(i) + QStringLiteral(",");
    return columns;
}

// Option texts as written; columns beyond the list stay NULL.
QVariantList OptionValues(const QStringList &options, int columns)
{
    // The list always has exactly `columns` entries, matching the placeholders; options past that
    // count are dropped, and 3 options in 6 columns give three texts and three NULLs.
    QVariantList values;
    for (int i = 0; i < columns; ++i)
        values.append(i < options.size() ? QVariant(options.at(i)) : QVariant());
    return values;
}

// The texts the keyword search reads for a question of its type: the title,
// options A to F (also where there are more; true/false: A and B), the answer
// of fill-in and short-answer questions, and every item's title and options.
QStringList SearchedTexts(const BankQuestion &question)
{
    // Fill-in and short-answer questions return early, so any options they carry are not indexed.
    // mid clamps to the list size, so an XTEST with 8 options adds the title plus its first six,
    // and one with 4 adds all four.
    constexpr int SearchedOptions = 6;
    QStringList texts{question.title};
    if (question.type == u"TKTEST" || question.type == u"JDTEST") {
        texts.append(question.answer);
        return texts;
    }
    texts += question.options.mid(0, question.type == u"PDTEST" ? 2 : SearchedOptions);
    for (const BankItem &item : question.items) {
        texts.append(item.title);
        texts += item.options.mid(0, SearchedOptions);
    }
    return texts;
}

}  // namespace

// One prepared INSERT per table and column list, kept for the whole run.
struct BankWriter::Statements
{
    // Owning the statements here lets Commit and the destructor finalize all of them with one
    // reset before the transaction ends.
    std::unordered_map<QString, std::unique_ptr<TSQLiteStatement>> byColumns;  // "table(columns"
};

void BankWriter::CreateBank(const QString &fileName, const std::function<void(BankWriter &)> &fill)
{
    // If fill throws, the writer's destructor rolls the transaction back and output.Commit is
    // never reached.
    BankOutputFile output(fileName);
    {
        // The inner scope destroys the writer and closes the database before the output file is
        // committed.
        TSQLiteDatabase db(output.TemporaryName(), KeySettings::DatabaseKey());
        BankWriter writer(db);
        fill(writer);
        writer.Commit();
    }
    output.Commit();
}

void BankWriter::WriteBank(const QString &fileName, const BankContent &content)
{
    CreateBank(fileName, [&content](BankWriter &writer) {
        writer.WriteCatalogue(content);
        for (const BankChapter &chapter : content.chapters)
            writer.WriteChapter(chapter);
    });
}

BankWriter::BankWriter(TSQLiteDatabase &db) : m_db(db), m_statements(std::make_unique<Statements>())
{
    // The schema and the search index are created before the transaction begins, each by its own
    // RunStatement.
    for (const QString &statement : BankSchema::AllStatements() + BankSchema::SearchIndex())
        m_db.RunStatement(statement);
    // The whole bank is written in one transaction: with the default cache its
    // indexes spill to the file and are read back (and deciphered) again and
    // again, which grows faster than the bank.
    m_db.RunStatement(QStringLiteral("PRAGMA cache_size=-65536"));
    m_db.BeginTrans();
}

BankWriter::~BankWriter()
{
    // The prepared statements are finalized first so none is still open on the connection when the
    // rollback runs.
    m_statements.reset();
    // Only a transaction that Commit did not finish is rolled back; exceptions are swallowed
    // because a destructor must not throw.
    if (m_db.InTransaction()) {
        try {
            m_db.RollbackTrans();
        } catch (...) {
            // The connection's close rolls back what is left.
        }
    }
}

void BankWriter::Commit()
{
    // Statements are released before the commit, in the same order as in the destructor.
    m_statements.reset();
    m_db.CommitTrans();
}

TSQLiteStatement &BankWriter::Statement(const QString &table, const QString &columns, qsizetype count)
{
    // operator[] adds an empty pointer the first time a table and column list is seen, and the
    // statement is prepared only then; later calls reuse it, so count must stay the same for the
    // same key. Insert("Explain", "EplID,Explain", {id, text}) prepares "INSERT INTO Explain
    // (EplID,Explain) VALUES (?,?)".
    std::unique_ptr<TSQLiteStatement> &statement = m_statements->byColumns[table + u'(' + columns];
    if (!statement) {
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, columns, QStringList(count, QStringLiteral("?")).join(u','));
        statement = std::make_unique<TSQLiteStatement>(m_db.Handle(), sql);
    }
    return *statement;
}

void BankWriter::Insert(const QString &table, const QString &columns, const QVariantList &values)
{
    TSQLiteStatement &statement = Statement(table, columns, values.size());
    statement.BindAll(values);
    statement.Execute();
}

void BankWriter::WriteCatalogue(const BankContent &content)
{
    WriteAppInfo(content.appInfo);
    // A single settings row with id 1; LastCptID is -1.
    Insert(QStringLiteral("UserSetting"), QStringLiteral("UserSettingID,TestBgColor,LastCptID"),
           {1, content.testBgColor, -1});
    for (const BankCatalogueEntry &source : content.sources)
        Insert(QStringLiteral("Source"), QStringLiteral("SrcID,Source,Sortid"),
               {source.id, source.name, source.sortId});
    for (const BankCatalogueEntry &subject : content.subjects)
        Insert(QStringLiteral("Subject"), QStringLiteral("SbjID,Subject,SortID"),
               {subject.id, subject.name, subject.sortId});
    for (const BankStyle &style : content.styles)
        Insert(QStringLiteral("Style"), QStringLiteral("StyleID,Style,Score,Explain,Type,Sortid"),
               {style.id, style.name, style.score, style.explain, style.type, style.sortId});
    for (const BankMaterial &material : content.materials)
        Insert(QStringLiteral("TestInfo"), QStringLiteral("InfoID,Title,Content"),
               {material.id, material.title, material.content});
}

void BankWriter::WriteAppInfo(const BankAppInfo &info)
{
    QVariantList values;
    // The seven texts are enciphered in the order of the column list; ShowMcTest goes in as plain
    // text from BoolToText, and ExamName is enciphered after it.
    for (const QString &text :
         {info.appName, info.appEName, info.appVersion, info.dbVersion, info.errInfoUrl, info.email, info.homePage})
        values.append(KeySettings::EncipherAppText(text));
    values.append(BoolToText(info.showMcTest));
    values.append(KeySettings::EncipherAppText(info.examName));
    Insert(QStringLiteral("AppInfo"),
           QStringLiteral("AppName,AppEName,AppVersion,DbVersion,ErrInfoUrl,Email,HomePage,ShowMcTest,ExamName"),
           values);
}

void BankWriter::WriteChapter(const BankChapter &chapter)
{
    Insert(QStringLiteral("Chapter"), QStringLiteral("CptID,SrcID,SbjID,Chapter,Sortid"),
           {chapter.id, chapter.sourceId, chapter.subjectId, chapter.name, chapter.sortId});
    for (const BankQuestion &question : chapter.questions)
        WriteQuestion(chapter, question);
}

void BankWriter::WriteQuestion(const BankChapter &chapter, const BankQuestion &question)
{
    // The Explain row is written first so that the AllTest row can hold its id, or -1 when the
    // text is empty. Subject and source come from the chapter, not from the question.
    const int explainId = AddExplain(question.explain);
    Insert(QStringLiteral("AllTest"),
           QStringLiteral("AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID,EplID,ImgID,OrderID"),
           {question.id, question.type, question.tableId, question.styleId, chapter.id, chapter.subjectId,
            chapter.sourceId, explainId, question.imgId, question.orderId});
    WriteQuestionRow(question);
    WriteItems(question);
    // The docid is the question id, which ties the search row to the AllTest row.
    Insert(QStringLiteral("SearchText"), QStringLiteral("docid,Body"),
           {question.id, TSearchIndex::BodyFor(SearchedTexts(question))});
}

void BankWriter::WriteQuestionRow(const BankQuestion &question)
{
    const QString &type = question.type;
    // ATEST and XTEST share one layout with six option columns; BTEST has 15, and A3TEST stores
    // only its front title because its options belong to its items.
    if (type == u"ATEST" || type == u"XTEST") {
        const QString key = type == u"ATEST" ? QStringLiteral("ATestID") : QStringLiteral("XTestID");
        Insert(type, key + QStringLiteral(",Maintitle") + OptionColumns(6) + QStringLiteral("Answer,ItemNum"),
               QVariantList{question.tableId, question.title} + OptionValues(question.options, 6)
                   + QVariantList{question.answer, question.itemNum});
    } else if (type == u"A3TEST") {
        Insert(type, QStringLiteral("A3TestID,FrontTitle"), {question.tableId, question.title});
    } else if (type == u"BTEST") {
        Insert(type, QStringLiteral("BTESTID,MainTitle") + OptionColumns(15) + QStringLiteral("ItemNum"),
               QVariantList{question.tableId, question.title} + OptionValues(question.options, 15)
                   + QVariantList{question.itemNum});
    } else if (type == u"PDTEST") {
        Insert(type, QStringLiteral("PDTestID,Maintitle,A,B,Answer"),
               QVariantList{question.tableId, question.title} + OptionValues(question.options, 2)
                   + QVariantList{question.answer});
    } else {
        // TKTEST and JDTEST: key column named after the table.
        Insert(type, type.left(2) + QStringLiteral("TestID,Maintitle,Answer"),
               {question.tableId, question.title, question.answer});
    }
}

void BankWriter::WriteItems(const BankQuestion &question)
{
    for (const BankItem &item : question.items) {
        const int explainId = AddExplain(item.explain);
        // Items of an A3TEST go to A3TestItem with 15 option columns; items of every other type go
        // to BTESTItem, which has no option columns.
        if (question.type == u"A3TEST")
            Insert(QStringLiteral("A3TestItem"),
                   QStringLiteral("A3TestItemID,A3TestID,Maintitle,ItemOrder") + OptionColumns(15)
                       + QStringLiteral("Answer,ItemNum,Imgid,EplID,OrderID"),
                   QVariantList{item.id, question.tableId, item.title, item.itemOrder} + OptionValues(item.options, 15)
                       + QVariantList{item.answer, item.itemNum, item.imgId, explainId, item.orderId});
        else
            Insert(QStringLiteral("BTESTItem"),
                   QStringLiteral("BTESTItemID,BTESTID,BTitle,ItemOrder,Answer,Imgid,EplID,OrderID"),
                   {item.id, question.tableId, item.title, item.itemOrder, item.answer, item.imgId, explainId,
                    item.orderId});
    }
}

int BankWriter::AddExplain(const QString &text)
{
    // An empty text does not advance the counter, so Explain ids stay contiguous even when some
    // questions have no explanation.
    if (text.isEmpty())
        return -1;
    const int id = m_nextExplainId++;
    Insert(QStringLiteral("Explain"), QStringLiteral("EplID,Explain"), {id, text});
    return id;
}
