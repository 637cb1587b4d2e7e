#pragma once

#include <QString>
#include <QStringList>

struct BankContent;

// The question pictures of a bank: which files the texts refer to, and where a
// runtime folder keeps them (Menu/TestImages beside Data/).
namespace BankPictures {

// Every picture name the questions and items refer to, sorted, each once.
QStringList NamesUsed(const BankContent &content);
// Menu/TestImages of the runtime folder a bank file sits in: the file's folder
// is named Data and has a sibling Menu/. Empty for a bank anywhere else.
QString RuntimeFolderOf(const QString &bankFile);
struct CopyOutcome
{
    QStringList missing;  // not found in fromDir
    QStringList outside;  // names or links that lead out of either folder, not copied
};
// Copies the named pictures from one folder to another (created when missing),
// replacing files of the same name. Raises EInOutError when a picture cannot
// be written.
CopyOutcome Copy(const QStringList &names, const QString &fromDir, const QString &toDir);

}  // namespace BankPictures
