#pragma once

#include <QString>
#include <memory>

#include "core/context/TAppInfoRec.h"
#include "core/context/THTMLSettingRec.h"

class TSQLiteDatabase;
class QSharedMemory;
struct TRuntimeFolders;

// The application context: file locations, the program's information and the
// display settings. Exactly one is built per program run and reached as Globe().
class TGlobe
{
public:
    // Builds the context for the runtime folder appPath (the executable's
    // folder) and makes it current. Raises QuizoraError with
    // MissingBankMessage for a missing bank, ESQLiteException for an unusable
    // one, QuizoraError for a wrong AppInfo row count, EAbort after the
    // message for a missing style sheet; nothing is left current then.
    static void Build(const QString &appPath);
    // The same for the folders of a portable or an installed program; an
    // installed program's first start copies the user's files first.
    static void Build(const TRuntimeFolders &folders);
    // The same for a bank and a Menu folder kept elsewhere (the bank tool's
    // paper export): AppPath is the Menu folder's parent, and the Menu folder
    // holds the style sheet and takes the page files.
    static void Build(const QString &dbFile, const QString &menuPath);
    static void Destroy();
    static bool IsBuilt();

    ~TGlobe();

    QString AppPath;    // ends in "/"
    QString DbFile;     // AppPath + "Data/Maindb.db", or the user's copy when installed
    QString MenuPath;   // AppPath + "Menu/"
    QString StylePath;  // css/main.css and the preview page: MenuPath, or the user's data folder when installed
    QString PagePath;   // page files: MenuPath, or the user's cache folder when installed
    TAppInfoRec AppInfo;
    QString TestImagesPath;  // MenuPath + "TestImages/"
    QString HelpFile;        // AppPath + "help/index.html"
    THTMLSettingRec DisplaySettings;

    // "找不到题库文件：" and the full path where the bank was looked for.
    static QString MissingBankMessage(const QString &dbFile);
    QString StyleSheetFile() const;  // StylePath + "css/main.css"
    // Whether a page of the program may be or load this local file: the
    // program's shared files, the user's style sheet and preview page, the
    // page files and the help; never the bank or anything else.
    bool IsPageFile(const QString &path) const;
    // Name of the per-version instance object: AppEName + AppVersion.
    QString InstanceName() const;
    // The program's version from its build, shown as AppInfo.AppVersion.
    static QString ProgramVersion();
    // The bank could be opened for reading only: nothing the user does is kept.
    bool BankReadOnly() const;

private:
    TGlobe() = default;
    static void MakeCurrent(std::unique_ptr<TGlobe> globe);
    void ReadAppInfo();
    void AddMissingIndexes();
    bool HasExamNameColumn();

    std::unique_ptr<TSQLiteDatabase> m_appInfoDb;
    std::unique_ptr<QSharedMemory> m_instance;
};

// The current context; raises QuizoraError when none is built.
TGlobe &Globe();
