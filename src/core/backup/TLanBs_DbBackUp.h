#pragma once

#include "core/db/TLanBs_Base.h"

// The business object of a backup file. Its connection has the backup file as
// the main database; the question bank is attached to it as MainDb.
class TLanBs_DbBackUp : public TLanBs_Base
{
public:
    // Opens (creating if missing) the backup file with the database key.
    explicit TLanBs_DbBackUp(const QString &backupFile);

    // A backup written without a key is encrypted in place with the database
    // key, so that it opens like any other. Best effort: a file that is not a
    // plain database is left as it is, and the keyed open that follows tells.
    static void EncryptPlainFile(const QString &backupFile);

    // The bank is attached with its key given explicitly: this SQLCipher
    // build cannot attach a keyed file with the connection's key.
    void AttachBank(const QString &bankFile);
    void DetachBank();

    // Backup: creates the eight tables, then copies the user data of the
    // attached bank into them.
    void CreateTables();
    void CopyFromBank();

    // Restore, in one transaction: replaces the bank's attempts, notes and
    // error reports, and writes the colour, the question marks, the chapter
    // counters and the style points back. Every value taken from the backup
    // is bound, never spliced into SQL.
    void RestoreIntoBank();

private:
    struct Unkeyed
    {
    };
    TLanBs_DbBackUp(const QString &backupFile, Unkeyed);

    void RestoreColour();
    void RestoreQuestionMarks();
    void RestoreChapterCounters();
    void RestoreStylePoints();
};
