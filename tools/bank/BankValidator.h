#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "BankRecords.h"

class BankIssues;

// The checks across records: unique ids, references to sources, subjects and
// styles, question kinds that match their style, answers whose letters name
// options that exist, pictures present in the images folder, syllabus codes.
class BankValidator
{
public:
    BankValidator(const BankContent &content, QString imagesDir, BankIssues &issues);
    void Check();

private:
    void CheckCatalogue();
    void CheckChapter(const BankChapter &chapter);
    void CheckQuestion(const BankQuestion &question);
    void CheckQuestionIds(const BankQuestion &question);
    void CheckOptions(const BankPlace &place, const QStringList &options, int maxOptions);
    void CheckChoiceAnswer(const BankPlace &place, const QString &answer, const QStringList &options, bool single);
    void CheckItems(const BankQuestion &question);
    // Names the field holding a reference to a picture that is not there.
    void CheckPictures(const BankPlace &place, const QList<std::pair<QString, QString>> &fields,
                       const QStringList &options);
    void CheckPictures(const BankPlace &place, const QString &text);
    void CheckMaterials();

    // Reports an id seen before in the same table, naming the first place.
    void CheckUnique(const QString &table, const QString &id, const BankPlace &place);

    const BankContent &m_content;
    QString m_imagesDir;
    BankIssues &m_issues;
    QHash<QString, BankPlace> m_seenIds;  // "table/id" -> first place
    QHash<int, QString> m_styleTypes;
    QSet<int> m_sourceIds;
    QSet<int> m_subjectIds;
    QSet<QString> m_checkedPictures;
};
