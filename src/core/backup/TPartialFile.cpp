#include "TPartialFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <csignal>

namespace {

const QString kJournalSuffix = QStringLiteral("-journal");
constexpr int SuffixLength = 6;
constexpr int NameTries = 100;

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

QString RandomSuffix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < SuffixLength; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return suffix;
}

// "<pid>.XXXXXX" in the folder, holding the partial file's name; empty when
// it cannot be written.
QString WriteNote(const QString &notesFolder, const QString &partialName)
{
    if (!QDir().mkpath(notesFolder))
        return QString();
    QTemporaryFile note(notesFolder + u'/' + QString::number(QCoreApplication::applicationPid())
                        + QStringLiteral(".XXXXXX"));
    note.setAutoRemove(false);
    const QByteArray text = partialName.toUtf8();
    if (note.open() && note.write(text) == text.size() && note.flush())
        return note.fileName();
    note.remove();
    return QString();
}

}  // namespace

TPartialFile::TPartialFile(const QString &target, const QString &notesFolder)
{
    for (int i = 0; i < NameTries; ++i) {
        const QString name = target + u'.' + RandomSuffix();
        // The note comes before the file, so a kill at any moment after the
        // file exists leaves it noted. Without a note the file is still
        // removed by this object; only a kill would leave it.
        m_note = WriteNote(notesFolder, name);
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_name = name;
            return;
        }
        if (!m_note.isEmpty())
            QFile::remove(m_note);
        m_note.clear();
        // Anything but a name already taken means the folder cannot be written.
        if (!QFileInfo::exists(name))
            return;
    }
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

QString TPartialFile::WorkFolderTemplate(const QString &notesFolder)
{
    return notesFolder + u'/' + QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".XXXXXX");
}

void TPartialFile::RemoveLeftovers(const QString &notesFolder)
{
    const QDir folder(notesFolder);
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const qint64 pid = entry.fileName().section(u'.', 0, 0).toLongLong(&isNumber);
        if (isNumber && ProcessRuns(pid))
            continue;
        if (entry.isDir()) {
            QDir(entry.filePath()).removeRecursively();
            continue;
        }
        QFile note(entry.filePath());
        if (note.open(QIODevice::ReadOnly)) {
            const QString partial = QString::fromUtf8(note.read(4096));
            if (IsPartialName(partial))
                RemoveWithJournal(partial);
        }
        note.close();
        note.remove();
    }
}
