#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

#include "BankRecords.h"

class TSQLiteDatabase;
class TSQLiteStatement;

// Writes bank content into a new, empty database: the schema, then every row
// through prepared statements inside one transaction. Explanations become
// Explain rows with ids 1, 2, ... in the order the content is written. Every
// question also gets its row of the search index SearchText.
class BankWriter
{
public:
    // Creates a keyed bank at fileName through BankOutputFile: fill writes the
    // rows, and only when it returns is the transaction committed and the file
    // moved into place.
    static void CreateBank(const QString &fileName, const std::function<void(BankWriter &)> &fill);
    // The whole content: catalogue, chapters, syllabus.
    static void WriteBank(const QString &fileName, const BankContent &content);

    explicit BankWriter(TSQLiteDatabase &db);
    ~BankWriter();
    BankWriter(const BankWriter &) = delete;
    BankWriter &operator=(const BankWriter &) = delete;

    // AppInfo, UserSetting, sources, subjects, styles and syllabus materials.
    void WriteCatalogue(const BankContent &content);
    // The chapter, its questions, their group items, explanations and rows
    // of the search index.
    void WriteChapter(const BankChapter &chapter);
    // One row through a prepared statement kept for the whole run.
    // columns: the column names joined by commas, one value per column.
    void Insert(const QString &table, const QString &columns, const QVariantList &values);
    void Commit();

    TSQLiteDatabase &Database() { return m_db; }

private:
    void WriteAppInfo(const BankAppInfo &info);
    void WriteQuestion(const BankChapter &chapter, const BankQuestion &question);
    void WriteQuestionRow(const BankQuestion &question);
    void WriteItems(const BankQuestion &question);
    int AddExplain(const QString &text);  // -1 for no explanation
    TSQLiteStatement &Statement(const QString &table, const QString &columns, qsizetype count);

    TSQLiteDatabase &m_db;
    struct Statements;
    std::unique_ptr<Statements> m_statements;
    int m_nextExplainId = 1;
};
