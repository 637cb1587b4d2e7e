#pragma once

#include <QString>
#include <memory>

#include "core/context/TAppInfoRec.h"
#include "core/context/THTMLSettingRec.h"

class TSQLiteDatabase;
class QSharedMemory;

// The application context: file locations, the program's information and the
// display settings. Exactly one is built per program run and reached as Globe().
class TGlobe
{
public:
    // Builds the context for the runtime folder appPath (the executable's
    // folder) and makes it current. Raises ESQLiteException for an unusable
    // bank, QuizoraError for a wrong AppInfo row count, EAbort after the
    // message for a missing style sheet; nothing is left current then.
    static void Build(const QString &appPath);
    // The same for a bank and a Menu folder kept elsewhere (the bank tool's
    // paper export): AppPath is the Menu folder's parent.
    static void Build(const QString &dbFile, const QString &menuPath);
    static void Destroy();
    static bool IsBuilt();

    ~TGlobe();

    QString AppPath;   // ends in "/"
    QString DbFile;    // AppPath + "Data/Maindb.db"
    QString MenuPath;  // AppPath + "Menu/"
    TAppInfoRec AppInfo;
    QString TestImagesPath;  // MenuPath + "TestImages/"
    QString HelpFile;        // AppPath + "help/index.html"
    THTMLSettingRec DisplaySettings;

    // Name of the per-version instance object: AppEName + AppVersion.
    QString InstanceName() const;
    // The bank could be opened for reading only: nothing the user does is kept.
    bool BankReadOnly() const;

private:
    TGlobe() = default;
    void ReadAppInfo();
    void AddMissingIndexes();
    bool HasExamNameColumn();

    std::unique_ptr<TSQLiteDatabase> m_appInfoDb;
    std::unique_ptr<QSharedMemory> m_instance;
};

// The current context; raises QuizoraError when none is built.
TGlobe &Globe();
