#pragma once

#include <QString>

class TSQLiteDatabase;

// The values of a backup whose tables passed TBackupFileCheck: every value
// the restore brings in must read back the way the program stores it (dates
// and times, whole numbers, numbers, TRUE/FALSE), and every reply must belong
// to an attempt and a question of the backup. One bad value would otherwise
// stop every later read of it, the save of the next attempt included.
class TBackupValueCheck
{
public:
    // The message that refuses the file, naming the table, the row and the
    // column of the first bad value; an empty text when all are sound.
    // fileName is for the message only.
    static QString Problem(TSQLiteDatabase &backup, const QString &fileName);
};
