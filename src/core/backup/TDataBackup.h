#pragma once

#include <QDate>
#include <QString>

#include "core/util/TClock.h"

// Backup and restore of the user's own data: attempts, replies, notes, error
// reports, the marks on questions and chapters, the points per style and the
// colour setting. Each operation opens connections of its own and reads no
// context, so it may run on a worker thread; its messages go to the sink.
class TDataBackup
{
public:
    // Works on the bank of the application context.
    TDataBackup();
    explicit TDataBackup(QString bankFile);

    // Writes a new keyed backup file. The file is written under a temporary
    // name in the target folder and takes its name only when complete, so a
    // failure leaves nothing behind. An existing file is never overwritten
    // (the dialog deletes it after asking); a folder that cannot be written
    // or an existing file: message and EAbort.
    void BackupTo(const QString &file);

    // Brings the user data of a backup back into the bank, then compacts the
    // bank. The chosen file is only read: a backup written without a key is
    // read from an encrypted temporary copy. A file that is missing,
    // unreadable with the key, not shaped like a backup or holding a value
    // the program could not read back is refused
    // (message and EAbort) before the bank is touched; a failure during the
    // restore rolls the bank back.
    void RestoreFrom(const QString &file);

    // RestoreFrom that first writes the bank's current data into the new
    // backup safetyFile (NextSafetyFileName, named to the user before), so
    // that restoring the wrong file loses nothing. The chosen file is checked
    // before the safety backup is written; a restore that fails leaves the
    // bank as it was and takes its safety backup away again.
    void RestoreKeepingCurrent(const QString &file, const QString &safetyFile);

    // SafetyFileName of this bank today.
    QString NextSafetyFileName() const;

    // "yyyy年mm月dd日数据备份.bib"
    static QString DefaultFileName(const QDate &day = TClock::Today());

    // "yyyy年mm月dd日还原前数据备份.bib" in the bank's folder; a name already
    // taken gets a number: "…还原前数据备份(2).bib".
    static QString SafetyFileName(const QString &bankFile, const QDate &day = TClock::Today());

    // Removes the half-written backups that a killed run of the program left
    // beside their targets. Called at start.
    static void RemoveLeftovers(const QString &bankFile);

private:
    // Where the backups under construction are noted: beside the bank.
    static QString NotesFolder(const QString &bankFile);
    void Restore(const QString &file, const QString &safetyFile);

    QString m_bankFile;
};
