#pragma once

#include <QString>

// The program's information: the one row of table AppInfo, deciphered.
struct TAppInfoRec
{
    QString AppName;
    QString AppEName;
    QString AppVersion;
    QString DbVersion;
    QString ErrInfoUrl;
    QString Email;
    QString HomePage;
    bool ShowMcTest = false;
    // The examination the computer-based exam imitates, shown on its entry
    // screens; DefaultExamName when the bank names none (banks written
    // before the column existed have no ExamName at all).
    QString ExamName;

    static QString DefaultExamName() { return QStringLiteral("卫生专业技术资格考试"); }
};
