#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The content of a question bank as the bank tool sees it: what the source
// form describes and what a bank holds apart from the user's own data.
// Every record keeps the place it was read from, so the validator can name
// the file and the JSON path of a fault.

// Where a record came from: the file, the JSON path inside it and, once
// known, a label naming the record ("question 105").
struct BankPlace
{
    QString file;
    QString path;
    QString label;

    BankPlace Field(const QString &key) const { return {file, path.isEmpty() ? key : path + u'.' + key, label}; }
    BankPlace Element(qsizetype index) const { return {file, path + QStringLiteral("[%1]").arg(index), label}; }
    BankPlace Labelled(const QString &newLabel) const { return {file, path, newLabel}; }
    // "file: path (label)", leaving out what is empty.
    QString Text() const
    {
        QString text = file;
        if (!path.isEmpty())
            text += QStringLiteral(": ") + path;
        if (!label.isEmpty())
            text += QStringLiteral(" (") + label + u')';
        return text;
    }
};

struct BankAppInfo
{
    QString appName;
    QString appEName;
    QString appVersion;
    QString dbVersion;
    QString errInfoUrl;
    QString email;
    QString homePage;
    bool showMcTest = false;
    QString examName;  // empty: the program shows its default examination name
};

// A source or a subject: both are an id, a name and a sort key.
struct BankCatalogueEntry
{
    int id = 0;
    QString name;
    int sortId = 0;
    BankPlace place;
};

struct BankStyle
{
    int id = 0;
    QString name;
    double score = 1.0;
    QString explain;
    QString type;  // ATEST, XTEST, A3TEST, BTEST, PDTEST, TKTEST or JDTEST
    int sortId = 0;
    BankPlace place;
};

// A sub-question of a shared-stem (A3TestItem) or shared-option (BTESTItem) group.
struct BankItem
{
    int id = 0;
    QString title;        // Maintitle or BTitle
    QStringList options;  // shared-stem items only; A, B, ... in order
    QString answer;
    QString explain;
    int itemNum = 0;  // shared-stem items only
    int imgId = 0;
    int itemOrder = 0;
    int orderId = 0;
    BankPlace place;
};

// One row of AllTest with the content of its question table.
struct BankQuestion
{
    int id = 0;    // AllTestID
    QString type;  // the question table: ATEST ... JDTEST
    int styleId = 0;
    int tableId = 0;
    QString title;        // Maintitle, FrontTitle (A3TEST) or MainTitle (BTEST)
    QStringList options;  // choice, true/false and shared-option groups
    QString answer;       // single questions only
    QString explain;
    int itemNum = 0;  // choice questions and shared-option groups
    int imgId = 0;
    int orderId = 0;
    std::vector<BankItem> items;
    BankPlace place;
};

struct BankChapter
{
    int id = 0;
    int sourceId = 0;
    int subjectId = 0;
    QString name;
    int sortId = 0;
    std::vector<BankQuestion> questions;
    BankPlace place;
};

// A syllabus or study-material article (table TestInfo).
struct BankMaterial
{
    QString id;  // three characters per level: 001, 001001, ...
    QString title;
    QString content;
    BankPlace place;
};

struct BankContent
{
    BankAppInfo appInfo;
    QString testBgColor;
    std::vector<BankCatalogueEntry> sources;
    std::vector<BankCatalogueEntry> subjects;
    std::vector<BankStyle> styles;
    std::vector<BankChapter> chapters;
    std::vector<BankMaterial> materials;
};
