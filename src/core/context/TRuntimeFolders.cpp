/*
 * Works out where the program's shared files, the bank, the style sheet and the page files live,
 * and on an installed program's start makes the user's folders and copies the shipped files into
 * them. ForProgram picks either the portable layout, with everything under the program's folder,
 * or the installed one, with shared files under ../share/quizora and user files under the
 * platform's data and cache folders. Prepare acts only on the installed layout. Folder turns every
 * path into forward slashes with a trailing "/", so the members are joined by plain concatenation.
 */
#include "TRuntimeFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/util/Errors.h"
#include "core/util/TextUtils.h"

namespace {

const QString FolderName = QStringLiteral("quizora");
const QString StyleSheet = QStringLiteral("css/main.css");

QString Folder(const QString &path)
{
    // cleanPath drops "..", doubled and trailing slashes; for example "/opt/bin/../share/quizora"
    // becomes "/opt/share/quizora/" once the slash is added back.
    const QString clean = QDir::fromNativeSeparators(QDir::cleanPath(path));
    return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}

QString UserFolder(QStandardPaths::StandardLocation location)
{
    // The program's own subfolder under the platform location, for example "<data
    // location>/quizora/".
    return Folder(QStandardPaths::writableLocation(location) + QLatin1Char('/') + FolderName);
}

void MakeFolder(const QString &path)
{
    // mkpath also succeeds when the folder already exists, so every later start passes here.
    if (!QDir().mkpath(path))
        throw QuizoraError(
            FormatText(QStringLiteral("不能建立文件夹“%s”，请检查它的上级文件夹是否可以写入。"), {path}));
}

// Copied beside the target and renamed, so an interrupted first start never
// leaves half a bank; the copy is the user's to write whatever the shipped
// file's mode.
void CopyInto(const QString &source, const QString &target)
{
    const QString partial = target + QStringLiteral(".part");
    // A ".part" file left by an interrupted earlier copy is removed first, because QFile::copy
    // does not overwrite an existing file.
    QFile::remove(partial);
    const bool copied =
        QFile::copy(source, partial)
        && QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)
        && QFile::rename(partial, target);
    if (!copied) {
        QFile::remove(partial);
        throw QuizoraError(
            FormatText(QStringLiteral("不能把“%s”复制到“%s”，请检查磁盘空间和文件夹的写入权限。"), {source, target}));
    }
}

QByteArray Contents(const QString &file)
{
    QFile f(file);
    // A missing or unreadable file reads as empty, so two missing files compare equal.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TRuntimeFolders TRuntimeFolders::Portable(const QString &appPath)
{
    TRuntimeFolders folders;
    folders.AppPath = Folder(appPath);
    folders.DbFile = folders.ShippedDbFile();
    folders.StylePath = folders.MenuPath();
    folders.PagePath = folders.MenuPath();
    return folders;
}

TRuntimeFolders TRuntimeFolders::ForProgram(const QString &programDir)
{
    // For a program in "/usr/bin" this is "/usr/share/quizora/".
    const QString shared = Folder(programDir + QStringLiteral("/../share/") + FolderName);
    // A Menu folder beside the program wins, so a portable copy stays portable even when an
    // installed one exists. When neither place has a Menu folder, the portable layout is used too.
    if (QFileInfo(Folder(programDir) + QStringLiteral("Menu")).isDir()
        || !QFileInfo(shared + QStringLiteral("Menu")).isDir())
        return Portable(programDir);
    TRuntimeFolders folders;
    folders.Installed = true;
    folders.AppPath = shared;
    const QString data = UserFolder(QStandardPaths::GenericDataLocation);
    folders.DbFile = data + QStringLiteral("Data/Maindb.db");
    folders.StylePath = data;
    folders.PagePath = UserFolder(QStandardPaths::GenericCacheLocation);
    return folders;
}

void TRuntimeFolders::Prepare() const
{
    if (!Installed)
        return;
    // The folders come before the copies, because CopyInto does not create them.
    MakeFolder(QFileInfo(DbFile).absolutePath());
    MakeFolder(StylePath + QStringLiteral("css"));
    MakeFolder(PagePath);
    // An existing bank or style sheet is never replaced, so the user's answers and settings
    // survive every later start.
    if (!QFileInfo::exists(DbFile))
        CopyInto(ShippedDbFile(), DbFile);
    if (!QFileInfo::exists(StylePath + StyleSheet))
        CopyInto(MenuPath() + StyleSheet, StylePath + StyleSheet);
    // The preview page is the program's, not the user's: a newer one replaces it.
    const QString preview = StylePath + PreviewPageName();
    // The two files are compared byte for byte, and any difference makes the shipped page replace
    // the user's copy.
    if (Contents(preview) != Contents(MenuPath() + PreviewPageName())) {
        // QFile::rename does not overwrite, so the old page must go before CopyInto renames the
        // new one into place.
        QFile::remove(preview);
        CopyInto(MenuPath() + PreviewPageName(), preview);
    }
}
