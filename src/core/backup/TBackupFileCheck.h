#pragma once

#include <QString>

class TSQLiteDatabase;

// A backup file is outside input: before anything of it is restored, its
// eight tables must be there as ordinary tables with the columns a backup is
// created with (names, declared types, NOT NULL and key, in order), since the
// restore copies whole rows by position.
class TBackupFileCheck
{
public:
    // The message that refuses the file, or an empty text when the main
    // database of the connection is a usable backup. fileName is for the
    // message only.
    static QString Problem(TSQLiteDatabase &backup, const QString &fileName);
};
