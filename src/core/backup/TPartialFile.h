#pragma once

#include <QString>

// A file under construction: a unique name beside its target, reserved at
// once (which also shows that the folder can be written), removed with any
// journal SQLite left beside it unless it was renamed to the target.
//
// A process killed half-way cannot remove it, so each reservation is also
// noted in a folder of notes (one small file per reservation, named after the
// process); the next start removes what dead processes left behind, and with
// it their work folders made from WorkFolderTemplate.
class TPartialFile
{
public:
    TPartialFile(const QString &target, const QString &notesFolder);
    ~TPartialFile();
    TPartialFile(const TPartialFile &) = delete;
    TPartialFile &operator=(const TPartialFile &) = delete;

    bool Reserved() const { return !m_name.isEmpty(); }
    const QString &Name() const { return m_name; }

    // Never replaces an existing target.
    bool RenameTo(const QString &target);

    // A QTemporaryDir template in notesFolder for a process's scratch files.
    static QString WorkFolderTemplate(const QString &notesFolder);
    // Removes the partial files noted in notesFolder by processes that are
    // no longer running, their notes and their work folders.
    static void RemoveLeftovers(const QString &notesFolder);

private:
    QString m_name;
    QString m_note;
};
