#include "BankOutputFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "core/util/Errors.h"

BankOutputFile::BankOutputFile(const QString &fileName) : m_fileName(fileName)
{
    // A missing parent folder or a target that is itself a folder is refused before anything is
    // written.
    const QFileInfo info(fileName);
    if (!info.absoluteDir().exists())
        throw EInOutError(QStringLiteral("%1: the folder does not exist").arg(info.absolutePath()));
    if (info.isDir())
        throw EInOutError(QStringLiteral("%1: is a folder").arg(fileName));
    // The process id in the name separates concurrent runs. A leftover temporary with the same
    // name is removed at once.
    m_temporaryName = info.absoluteFilePath() + QStringLiteral(".part-%1").arg(QCoreApplication::applicationPid());
    RemoveTemporary();
}

BankOutputFile::~BankOutputFile()
{
    if (!m_committed)
        RemoveTemporary();
}

void BankOutputFile::RemoveTemporary() const
{
    QFile::remove(m_temporaryName);
    QFile::remove(m_temporaryName + QStringLiteral("-journal"));
}

void BankOutputFile::Commit()
{
    // rename(2) replaces the target in one step; QFile::rename refuses to.
    if (std::rename(QFile::encodeName(m_temporaryName).constData(), QFile::encodeName(m_fileName).constData()) != 0)
        throw EInOutError(QStringLiteral("%1: cannot move the new bank into place").arg(m_fileName));
    // Set only after the rename succeeds, so a failed Commit still lets the destructor remove the
    // temporary file.
    m_committed = true;
}
