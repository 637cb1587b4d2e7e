#pragma once

#include <QString>

// Where the program finds its own files and where it keeps the user's.
//
// A portable folder (the build's dist/ or any copy of it) holds everything
// side by side: the program, Menu/, help/ and Data/Maindb.db, all writable.
// An installed program reads its files from <prefix>/share/quizora/, which may
// be read-only; the bank and the style sheet are the user's and live in the
// user's data folder, and page files go to the user's cache folder.
struct TRuntimeFolders
{
    QString AppPath;    // Menu/ and help/; ends in "/"
    QString DbFile;     // the bank in use
    QString StylePath;  // holds css/main.css and the preview page; ends in "/"
    QString PagePath;   // where page files are written; ends in "/"
    bool Installed = false;

    // Everything inside appPath, as in a portable folder.
    static TRuntimeFolders Portable(const QString &appPath);
    // The folders of the program in programDir: portable when a Menu folder
    // sits beside it, installed when ../share/quizora/ holds one.
    static TRuntimeFolders ForProgram(const QString &programDir);
    // The display settings' preview page, beside the style sheet's folder.
    static QString PreviewPageName() { return QStringLiteral("Test_UserSetting.html"); }

    // An installed program's first start copies the shipped bank and style
    // sheet into the data folder; later starts keep the user's copies. Raises
    // QuizoraError when a folder cannot be made or a file not copied.
    void Prepare() const;

    // The shipped copies an installed program starts from.
    QString ShippedDbFile() const { return AppPath + QStringLiteral("Data/Maindb.db"); }
    QString MenuPath() const { return AppPath + QStringLiteral("Menu/"); }
};
