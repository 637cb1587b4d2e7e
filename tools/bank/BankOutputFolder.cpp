/*
 * Stages a source folder the same way the output file is staged. It builds "<folder>.part-<pid>",
 * renames it onto the final folder in Commit, and deletes it recursively in the destructor if
 * Commit never succeeded. The path is made absolute and cleaned first, so "out/" becomes ".../out"
 * and the suffix lands beside the folder rather than inside it.
 */
#include "BankOutputFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "core/util/Errors.h"

BankOutputFolder::BankOutputFolder(const QString &folder) : m_folder(QDir::cleanPath(QDir(folder).absolutePath()))
{
    const QDir final(m_folder);
    // Hidden and system entries count, so a folder holding only a dot-file is refused as well.
    if (final.exists() && !final.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        throw EInOutError(QStringLiteral("%1: the folder is not empty").arg(folder));
    m_temporaryName = m_folder + QStringLiteral(".part-%1").arg(QCoreApplication::applicationPid());
    // Clears any leftover temporary folder of the same name before creating it afresh.
    QDir(m_temporaryName).removeRecursively();
    if (!QDir().mkpath(m_temporaryName))
        throw EInOutError(QStringLiteral("%1: cannot create the folder").arg(folder));
}

BankOutputFolder::~BankOutputFolder()
{
    if (!m_committed)
        QDir(m_temporaryName).removeRecursively();
}

void BankOutputFolder::Commit()
{
    // rename(2) also takes the place of an empty folder, in one step.
    if (std::rename(QFile::encodeName(m_temporaryName).constData(), QFile::encodeName(m_folder).constData()) != 0)
        throw EInOutError(QStringLiteral("%1: cannot move the new folder into place").arg(m_folder));
    // Set only once the rename has succeeded.
    m_committed = true;
}
