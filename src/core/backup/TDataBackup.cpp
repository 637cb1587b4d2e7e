#include "TDataBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "core/backup/TBackupFileCheck.h"
#include "core/backup/TBackupValueCheck.h"
#include "core/backup/TLanBs_DbBackUp.h"
#include "core/backup/TPartialFile.h"
#include "core/context/TGlobe.h"
#include "core/db/ESQLiteException.h"
#include "core/db/TLanBs_Main.h"
#include "core/util/DateUtils.h"
#include "core/util/ErrorExplanation.h"
#include "core/util/Messages.h"
#include "core/util/TextUtils.h"

namespace {

const QString kFileExists = QStringLiteral("文件%s已经存在，请换一个数据备份文件名。");
const QString kFolderNotWritable = QStringLiteral("不能在文件夹%s中写入数据备份文件，请检查！");
const QString kFileNotWritten = QStringLiteral("数据备份文件%s不能写入，请检查！");
const QString kFileMissing = QStringLiteral("文件%s不存在，请填写正确的数据备份文件。");
const QString kFileUnreadable = QStringLiteral("文件%s不是本软件的数据备份文件，或者已经损坏，不能还原。");
const QString kWorkCopyNotWritten = QStringLiteral(
    "磁盘空间已满，不能在文件夹%s中准备数据备份文件%s的还原，已保存的数据没有改变。请释放一些磁盘空间后再做一次。");

// The share of free pages from which a restore compacts the bank.
constexpr double kCompactWhenFree = 0.2;

// The keyed connection to a backup. A backup written without a key is read
// from an encrypted copy in work, so the user's file is never changed, even
// when it turns out to be no backup. A file that cannot be read either way is
// refused.
std::unique_ptr<TLanBs_DbBackUp> OpenBackup(const QString &file, const QTemporaryDir &work)
{
    try {
        return std::make_unique<TLanBs_DbBackUp>(file);
    } catch (const ESQLiteException &) {
    }
    // The copy is written to the disk: a full disk is said as such, not
    // blamed on the user's file.
    const QString copy = work.filePath(QStringLiteral("backup.bib"));
    const QString workFolder = QDir::toNativeSeparators(QFileInfo(copy).absolutePath());
    if (!work.isValid() || !QFile::copy(file, copy))
        MsgAbortFmt(kWorkCopyNotWritten, {workFolder, file});
    try {
        TLanBs_DbBackUp::EncryptPlainFile(copy);
        return std::make_unique<TLanBs_DbBackUp>(copy);
    } catch (const ESQLiteException &error) {
        if (IsDiskFull(error.message()))
            MsgAbortFmt(kWorkCopyNotWritten, {workFolder, file});
    }
    MsgAbortFmt(kFileUnreadable, {file});
}

void CheckBackup(TLanBs_DbBackUp &backup, const QString &file)
{
    QString problem;
    try {
        problem = TBackupFileCheck::Problem(backup.Database(), file);
        if (problem.isEmpty())
            problem = TBackupValueCheck::Problem(backup.Database(), file);
    } catch (const ESQLiteException &) {
        problem = FormatText(kFileUnreadable, {file});
    }
    if (!problem.isEmpty())
        MsgAbort(problem);
}

}  // namespace

TDataBackup::TDataBackup() : m_bankFile(Globe().DbFile)
{
}

TDataBackup::TDataBackup(QString bankFile) : m_bankFile(std::move(bankFile))
{
}

void TDataBackup::BackupTo(const QString &file)
{
    const QFileInfo target(file);
    if (target.exists())
        MsgAbortFmt(kFileExists, {file});
    TPartialFile partial(target.absoluteFilePath(), NotesFolder(m_bankFile));
    if (!partial.Reserved())
        MsgAbortFmt(kFolderNotWritable, {QDir::toNativeSeparators(target.absolutePath())});
    {
        // One transaction: one sync of the new file instead of one per table.
        TLanBs_DbBackUp backup(partial.Name());
        backup.AttachBank(m_bankFile);
        backup.InTransaction([&] {
            backup.CreateTables();
            backup.CopyFromBank();
        });
        backup.DetachBank();
    }
    if (!partial.RenameTo(target.absoluteFilePath()))
        MsgAbortFmt(kFileNotWritten, {file});
}

void TDataBackup::RestoreFrom(const QString &file)
{
    Restore(file, QString());
}

void TDataBackup::RestoreKeepingCurrent(const QString &file, const QString &safetyFile)
{
    Restore(file, safetyFile);
}

QString TDataBackup::NextSafetyFileName() const
{
    return SafetyFileName(m_bankFile);
}

void TDataBackup::Restore(const QString &file, const QString &safetyFile)
{
    if (!QFileInfo(file).isFile())
        MsgAbortFmt(kFileMissing, {file});
    {
        // Beside the bank, so the next start removes what a killed restore left.
        QDir().mkpath(NotesFolder(m_bankFile));
        const QTemporaryDir work(TPartialFile::WorkFolderTemplate(NotesFolder(m_bankFile)));
        const std::unique_ptr<TLanBs_DbBackUp> backup = OpenBackup(file, work);
        CheckBackup(*backup, file);
        if (!safetyFile.isEmpty())
            BackupTo(safetyFile);
        try {
            backup->AttachBank(m_bankFile);
            backup->RestoreIntoBank();
        } catch (...) {
            // Rolled back: the bank still holds what the safety backup holds.
            if (!safetyFile.isEmpty())
                QFile::remove(safetyFile);
            throw;
        }
        backup->DetachBank();
    }
    // A vacuum rewrites the whole bank through the cipher (seconds for a big
    // bank) and holds a copy of it in memory: worth it only when the restore
    // left a good part of the file free.
    TLanBs_Main bank(m_bankFile);
    if (bank.FreePageShare() >= kCompactWhenFree)
        bank.Vacuum();
}

void TDataBackup::RemoveLeftovers(const QString &bankFile)
{
    TPartialFile::RemoveLeftovers(NotesFolder(bankFile));
}

QString TDataBackup::NotesFolder(const QString &bankFile)
{
    return QFileInfo(bankFile).absolutePath() + QStringLiteral("/PartialBackups");
}

QString TDataBackup::DefaultFileName(const QDate &day)
{
    return DateToChineseText(day.startOfDay()) + QStringLiteral("数据备份.bib");
}

QString TDataBackup::SafetyFileName(const QString &bankFile, const QDate &day)
{
    const QString stem = QFileInfo(bankFile).absolutePath() + u'/' + DateToChineseText(day.startOfDay())
                         + QStringLiteral("还原前数据备份");
    QString name = stem + QStringLiteral(".bib");
    for (int number = 2; QFileInfo::exists(name); ++number)
        name = stem + QStringLiteral("(%1).bib").arg(number);
    return name;
}
