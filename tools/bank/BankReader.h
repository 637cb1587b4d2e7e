#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "BankRecords.h"

class TSQLiteDatabase;
class TSQLiteTable;

// Reads the shipped content of a keyed bank into records (AppInfo deciphered):
// the reverse of BankWriter. The user's own data (attempts, notes, marks,
// counters, error reports) is not part of it. A row that refers to a missing
// row raises BankError.
class BankReader
{
public:
    static BankContent Read(const QString &fileName);

private:
    explicit BankReader(TSQLiteDatabase &db);
    BankContent ReadAll();

    BankAppInfo ReadAppInfo();
    QString ReadTestBgColor();
    std::vector<BankCatalogueEntry> ReadCatalogue(const QString &sql);
    std::vector<BankStyle> ReadStyles();
    std::vector<BankMaterial> ReadMaterials();
    void ReadExplanations();
    void ReadQuestionTables();
    void ReadGroupItems();
    std::vector<BankChapter> ReadChapters();
    BankQuestion ReadQuestion(const TSQLiteTable &row, const BankChapter &chapter);
    QString Explanation(qint64 explainId) const;

    TSQLiteDatabase &m_db;
    QHash<qint64, QString> m_explanations;
    QHash<QString, BankQuestion> m_questionRows;               // "ATEST/12" -> the content of that row
    QHash<qint64, std::vector<BankItem>> m_sharedStemItems;    // by A3TestID
    QHash<qint64, std::vector<BankItem>> m_sharedOptionItems;  // by BTESTID
};
