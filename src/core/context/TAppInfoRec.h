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
};
