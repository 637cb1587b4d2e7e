#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "BankRecords.h"

// Import of question lists that teachers keep in other formats (a spreadsheet
// table, Aiken, GIFT) into the bank's source form. The readers of the formats
// turn their files into ImportQuestion records and report what they reject;
// the builder gives the records the catalogue ids and stable question ids of
// the source form.

// A place in an imported file: a spreadsheet row and column, or a text line
// and column (1-based; 0 when not known).
struct ImportPlace
{
    QString file;
    int line = 0;
    int column = 0;
    bool spreadsheet = false;  // row and lettered column rather than line and column
    QString columnName;        // the column's header, for spreadsheets

    // "file: row 5, column D (答案)" or "file: line 12, column 3".
    QString Text() const;
    static QString ColumnLetters(int column);  // 1 -> A, 27 -> AA
};

// Everything rejected in one run, and what was accepted with a change.
class ImportProblems
{
public:
    void Reject(const ImportPlace &place, const QString &reason);
    void Warn(const ImportPlace &place, const QString &warning);
    bool HasRejections() const { return !m_rejections.isEmpty(); }
    const QStringList &Rejections() const { return m_rejections; }
    // The first hundred warnings and a count of the rest.
    QStringList Warnings() const;
    // Raises BankError listing the rejections (as many as the warnings) when
    // there is any.
    void ThrowIfRejected() const;

private:
    QStringList m_rejections;
    QStringList m_warnings;
};

struct ImportItem
{
    ImportPlace place;
    QString title;
    QStringList options;  // shared-stem items only
    QString answer;
    QString explain;
    int id = 0;  // 0: derived from the texts
    ImportPlace idPlace;
};

struct ImportQuestion
{
    ImportPlace place;
    QString subject;
    QString chapter;
    QString source;
    QString styleName;
    QString type;   // ATEST ... JDTEST
    QString title;  // the stem of a shared-stem group, the text under a shared-option list
    QStringList options;
    QString answer;
    QString explain;
    int id = 0;  // 0: derived from the texts
    ImportPlace idPlace;
    std::vector<ImportItem> items;
};

// The rules the format readers and writers share.
namespace ImportRules {

// Names that stand for the catalogue entries a format has no place for.
QString DefaultSource();   // 导入
QString DefaultSubject();  // 导入
// The question kind a 题型 text names: the seven Chinese kind names, a few
// names common in exam papers, or the kind codes. Empty when unknown.
QString KindOf(const QString &styleText);
// The Chinese name of a kind: 单选题 ... 简答题.
QString KindName(const QString &type);
QStringList KindNames();
// A choice answer as typed ("a, c", "CA", "A、C") in the bank's form ("AC").
// Returns an empty text and sets `problem` when it names no option, an empty
// option, or more than one where one is expected.
QString ChoiceAnswer(const QString &typed, const QStringList &options, bool single, QString &problem);
// A true/false answer: A/B, 正确/错误, 对/错, √/×, T/F, TRUE/FALSE, 是/否 or the
// text of one of the two options. Empty when it is none of them.
QString TrueFalseAnswer(const QString &typed, const QStringList &options);
// The most options a kind takes (6 for choice questions, 15 for groups).
int MaxOptions(const QString &type);

}  // namespace ImportRules

// Gives imported questions the ids of the source form. Sources, subjects,
// chapters (by subject, source and name) and styles get ids 1, 2, ... in the
// order their names are first seen. A question or item keeps an id given in
// the file; otherwise its id is derived from its subject, chapter, kind and
// texts, so importing the same file again after other edits gives the same
// ids. Ids taken already move on to the next free one, in file order.
class BankImportBuilder
{
public:
    explicit BankImportBuilder(ImportProblems &problems);
    void Add(ImportQuestion question);
    // The content with the given program information; duplicate ids given in
    // the files are reported to the problems.
    BankContent Finish(const BankAppInfo &appInfo);
    int QuestionCount() const { return int(m_questions.size()); }

    // The range of derived ids; ids below it are left to ids given in files.
    static constexpr int FirstDerivedId = 1000000;
    static constexpr int LastDerivedId = 999999999;
    static int DerivedId(const QString &key);

private:
    int CatalogueId(std::vector<BankCatalogueEntry> &entries, const QString &name);
    int StyleId(const QString &name, const QString &type);
    int ChapterId(const ImportQuestion &question);
    void AssignIds();
    static int Claim(QSet<int> &taken, int id);

    ImportProblems &m_problems;
    BankContent m_content;
    std::vector<ImportQuestion> m_questions;
    std::vector<int> m_chapterOf;  // per question: index into m_content.chapters
    QHash<QString, int> m_chapterIndex;
};

// The import command: reads the files of one format and writes them as a
// source folder. Nothing is written when anything is rejected.
namespace BankImport {

struct Result
{
    int questions = 0;
    QStringList warnings;
};

QStringList Formats();  // csv, aiken, gift
// Raises BankError with every rejection, EInOutError when the folder cannot be
// written.
Result Import(const QString &format, const QStringList &files, const QString &outDir, const BankAppInfo &appInfo);
// Program information for a bank made by import: the given name, or a default.
BankAppInfo DefaultAppInfo(const QString &name);
// Reads the files into the builder (used by Import and the tests).
void ReadFiles(const QString &format, const QStringList &files, BankImportBuilder &builder, ImportProblems &problems);

}  // namespace BankImport

// The export command: writes the questions of a source folder in a format,
// leaving out with a warning what the format cannot hold.
namespace BankExport {

// The file's bytes; `warnings` receives one line per question left out and one
// per kind of content dropped.
QByteArray Export(const QString &format, const BankContent &content, QStringList &warnings);
// Reads and checks the source folder, writes OUT_FILE; returns the warnings.
QStringList ExportFolder(const QString &format, const QString &sourceDir, const QString &outFile);

}  // namespace BankExport
