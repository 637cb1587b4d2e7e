#include "TPartialFile.h"

#include <QFile>
#include <QTemporaryFile>

TPartialFile::TPartialFile(const QString &target)
{
    QTemporaryFile reserve(target + QStringLiteral(".XXXXXX"));
    reserve.setAutoRemove(false);
    if (!reserve.open())
        return;
    m_name = reserve.fileName();
    // The reservation is created owner-only; the finished file is an ordinary one.
    reserve.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                           | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

TPartialFile::~TPartialFile()
{
    if (m_name.isEmpty())
        return;
    QFile::remove(m_name);
    QFile::remove(m_name + QStringLiteral("-journal"));
}

bool TPartialFile::RenameTo(const QString &target)
{
    // QFile::rename refuses an existing target instead of replacing it.
    if (!QFile::rename(m_name, target))
        return false;
    m_name.clear();
    return true;
}
