#include "TPartialFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <csignal>

namespace {

const QString kJournalSuffix = QStringLiteral("-journal");

void RemoveWithJournal(const QString &file)
{
    QFile::remove(file);
    QFile::remove(file + kJournalSuffix);
}

bool ProcessRuns(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Only names this class makes are removed: a note is data on the disk and
// must not be able to name any other file.
bool IsPartialName(const QString &file)
{
    static const QRegularExpression pattern(QStringLiteral("^/.+\\.[A-Za-z0-9]{6}$"));
    return pattern.match(file).hasMatch() && QDir::cleanPath(file) == file;
}

}  // namespace

TPartialFile::TPartialFile(const QString &target, const QString &notesFolder)
{
    QTemporaryFile reserve(target + QStringLiteral(".XXXXXX"));
    reserve.setAutoRemove(false);
    if (!reserve.open())
        return;
    m_name = reserve.fileName();
    // The reservation is created owner-only; the finished file is an ordinary one.
    reserve.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                           | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    // Without a note the file is still removed by this object; only a kill
    // would leave it, as before notes existed.
    if (!QDir().mkpath(notesFolder))
        return;
    QTemporaryFile note(notesFolder + u'/' + QString::number(QCoreApplication::applicationPid())
                        + QStringLiteral(".XXXXXX"));
    note.setAutoRemove(false);
    if (note.open() && note.write(m_name.toUtf8()) == m_name.toUtf8().size() && note.flush())
        m_note = note.fileName();
    else
        note.remove();
}

TPartialFile::~TPartialFile()
{
    if (!m_name.isEmpty())
        RemoveWithJournal(m_name);
    if (!m_note.isEmpty())
        QFile::remove(m_note);
}

bool TPartialFile::RenameTo(const QString &target)
{
    // QFile::rename refuses an existing target instead of replacing it.
    if (!QFile::rename(m_name, target))
        return false;
    m_name.clear();
    return true;
}

void TPartialFile::RemoveLeftovers(const QString &notesFolder)
{
    const QDir folder(notesFolder);
    for (const QString &entry : folder.entryList(QDir::Files)) {
        bool isNumber = false;
        const qint64 pid = entry.section(u'.', 0, 0).toLongLong(&isNumber);
        if (isNumber && ProcessRuns(pid))
            continue;
        QFile note(folder.filePath(entry));
        if (note.open(QIODevice::ReadOnly)) {
            const QString partial = QString::fromUtf8(note.read(4096));
            if (IsPartialName(partial))
                RemoveWithJournal(partial);
        }
        note.close();
        note.remove();
    }
}
