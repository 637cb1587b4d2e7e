#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

#include "BankIssues.h"
#include "BankRecords.h"

class JsonFieldReader;

// Reads a bank's source folder (bank.json, chapters/*.json, syllabus.json) into
// records, fills the fields the source may leave out, and validates the whole.
// Any fault raises BankError listing every fault found, each with its file and
// place.
class BankSource
{
public:
    // Pictures are looked for in imagesDir, by default images/ of the source.
    static BankContent Read(const QString &sourceDir, const QString &imagesDir = {});
    static QString DefaultImagesDir(const QString &sourceDir);

    // The files of the source form, relative to the source folder.
    static QString BankFileName() { return QStringLiteral("bank.json"); }
    static QString ChaptersFolder() { return QStringLiteral("chapters"); }
    static QString SyllabusFileName() { return QStringLiteral("syllabus.json"); }
    static QString ImagesFolder() { return QStringLiteral("images"); }
    // Material files; a contentFile names one inside it.
    static QString SyllabusFolder() { return QStringLiteral("syllabus"); }

private:
    explicit BankSource(const QString &sourceDir);

    std::optional<QJsonObject> LoadObject(const QString &relativeName);
    void ReadBankFile(BankContent &content);
    void ReadAppInfo(const QJsonObject &object, const BankPlace &place, BankAppInfo &info);
    std::vector<BankCatalogueEntry> ReadCatalogue(const QJsonArray &array, const BankPlace &place);
    std::vector<BankStyle> ReadStyles(const QJsonArray &array, const BankPlace &place);
    void ReadChapters(BankContent &content);
    BankChapter ReadChapter(const QJsonObject &object, const BankPlace &place);
    BankQuestion ReadQuestion(const QJsonObject &object, const BankPlace &place, int position);
    void ReadQuestionBody(JsonFieldReader &fields, BankQuestion &question);
    std::vector<BankItem> ReadItems(JsonFieldReader &fields, const BankQuestion &question);
    BankItem ReadItem(const QJsonObject &object, const BankPlace &place, const BankQuestion &question, int position);
    void ReadSyllabus(BankContent &content);
    BankMaterial ReadMaterial(const QJsonObject &object, const BankPlace &place);

    QString PathOf(const QString &relativeName) const;
    // Reports an element of a list of records that is not a JSON object.
    bool IsObjectElement(const QJsonArray &array, qsizetype index, const BankPlace &place);

    QString m_dir;
    BankIssues m_issues;
};
