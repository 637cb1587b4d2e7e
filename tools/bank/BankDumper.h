#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "BankPictures.h"
#include "BankRecords.h"

// Writes bank content as a source folder (bank.json, chapters/, syllabus.json
// with one HTML file per material under syllabus/, images/), leaving out every
// optional field whose value equals what the build would fill in, so a build of
// the folder gives the same bank. Pictures the questions refer to are copied
// from a pictures folder when one is given.
class BankDumper
{
public:
    BankDumper(BankContent content, QString outDir);
    // Writes the folder whole or not at all; the pictures referred to come from
    // picturesDir when one is given, and the outcome says which it could not
    // find there and which lead out of the folders. The folder must be empty or
    // not exist; raises EInOutError or BankError.
    BankPictures::CopyOutcome Write(const QString &picturesDir = QString());

private:
    void WriteBankFile() const;
    void WriteChapter(const BankChapter &chapter, int idWidth) const;
    void WriteSyllabus() const;
    static QJsonObject QuestionObject(const BankQuestion &question, int position);
    static QJsonObject ItemObject(const BankQuestion &question, const BankItem &item, int position);
    void WriteFile(const QString &relativeName, const QByteArray &data) const;

    BankContent m_content;
    QString m_outDir;
    QString m_writeDir;  // where the files go until the folder is whole
};
